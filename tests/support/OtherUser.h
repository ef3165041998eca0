// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Another local user for the tests of files and folders that must belong to the user who runs
// the program: root forks a child that takes the user id of "nobody" and sets the trap there,
// so what it makes is really owned by someone else.

#include <cstdlib>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t kOtherUid = 65534;
inline constexpr gid_t kOtherGid = 65534;

// Runs `action` (plain system calls only: the child of a threaded process) as kOtherUid in a
// forked child; true when it returned true there.
template <typename Action> bool AsOtherUser(Action action)
{
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kOtherGid) != 0 || setuid(kOtherUid) != 0)
            _exit(2);
        _exit(action() ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// For tests that need root (a second user id, a mount namespace): skipped with a message
// elsewhere, failed under CI=true, where they must run.
#define KX20_REQUIRE_ROOT()                                                                        \
    do {                                                                                           \
        if (geteuid() != 0) {                                                                      \
            if (std::getenv("CI") != nullptr)                                                      \
                FAIL() << "needs root (a second user id, a mount namespace)";                      \
            GTEST_SKIP() << "needs root (a second user id, a mount namespace)";                    \
        }                                                                                          \
    } while (false)
