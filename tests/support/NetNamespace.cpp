// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/NetNamespace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives the test process its own network namespace with a working loopback interface and remembers
// whether that succeeded. EnterPrivateNetwork takes the steps in order and returns a text about
// the one that failed; g_private is set only at the end, so InPrivateNetwork stays false after a
// partial setup.
extern char** environ;

namespace {

bool g_private = false;

bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

std::string Errno(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Runs `ip` with these arguments (no shell) and waits for it.
bool RunIp(const char* const* args)
{
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ip", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string EnterPrivateNetwork()
{
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNET) != 0)
            return Errno("unshare(CLONE_NEWNET)");
    } else {
        // Without root a user namespace of our own grants the right to make one.
        const uid_t uid = geteuid();
        // Both ids are read before unshare, since in the new user namespace they have no mapping
        // until the maps below are written. Uid 1000 gives "0 1000 1", which makes it root inside.
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return Errno("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
        // Without root, the kernel refuses the gid_map write until setgroups is denied.
        WriteFile("/proc/self/setgroups", "deny");
        if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return Errno("writing the user namespace's id maps");
    }
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return Errno("socket");
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first so that IFF_UP is added to them and does not replace them.
    const bool up = ioctl(s, SIOCGIFFLAGS, &ifr) == 0 &&
                    (ifr.ifr_flags |= IFF_UP, ioctl(s, SIOCSIFFLAGS, &ifr) == 0);
    close(s);
    if (!up)
        return Errno("bringing lo up");
    const char* route[] = {"ip",  "route",     "add",  "255.255.255.255/32", "dev", "lo",
                           "src", "127.0.0.1", nullptr};
    // Comes after lo is up, as the kernel refuses a route over an interface that is down.
    if (!RunIp(route))
        return "ip route add 255.255.255.255/32 dev lo failed";
    g_private = true;
    return {};
}

bool InPrivateNetwork()
{
    return g_private;
}
