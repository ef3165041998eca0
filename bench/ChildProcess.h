// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Child processes of the benchmark: forked, killed when the benchmark dies (PR_SET_PDEATHSIG),
// and ended by their owner with a bounded wait. Only the owned pid (always > 0) is signalled.

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess(); // SIGKILL and reap, if still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Forks; the child runs `body` and exits with its result. The benchmark is single-threaded,
    // so the child may use the C++ library freely.
    bool Fork(const std::function<int()>& body);
    // Forks and executes `args[0]` with stdout and stderr sent to the given files.
    bool Spawn(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err);
    // Spawns an emulator and waits up to `waitMs` for "ready" in its output. On failure the
    // child is killed and `error` says why, with what it wrote on `err`.
    bool SpawnReady(const std::vector<std::string>& args, const std::filesystem::path& out,
                    const std::filesystem::path& err, int waitMs, std::string& error);

    // Sends `signal`, waits up to `graceMs` for the exit, then SIGKILL. The exit status, or -1
    // when it had to be killed or died of a signal.
    int Stop(int signal, int graceMs);
    // True while the child has not been reaped; reaps it when it has exited.
    bool Running();
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// Whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
