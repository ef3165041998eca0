// SPDX-License-Identifier: GPL-3.0-or-later
// Finds whatever answers on the simulated LAN: binds 0.0.0.0:7789, broadcasts one datagram
// "probe" to 255.255.255.255:7788, and prints "ADDR TEXT" for every reply until 1 s passes
// without one (at most 10 s and 1000 replies in all). Runs only inside a network
// namespace made by `ip netns` (other than the machine's), so the broadcast can only ever
// reach a test's namespaces.

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NamedNamespace.h"

namespace {

constexpr int kAppliancePort = 7788;
constexpr int kReplyPort = 7789;
constexpr int kQuietMs = 1000;
constexpr auto kLongest = std::chrono::seconds(10);
constexpr int kMostReplies = 1000;

} // namespace

int main(int argc, char**)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: lan_probe\n");
        return 2;
    }
    if (!InNamedNamespace()) {
        std::fprintf(
            stderr,
            "lan_probe: refusing to broadcast outside a network namespace made by ip netns\n");
        return 1;
    }

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        std::perror("lan_probe: socket");
        return 1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kReplyPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("lan_probe: bind 0.0.0.0:7789");
        return 1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kAppliancePort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    static const char kProbe[] = "probe";
    if (sendto(fd, kProbe, sizeof kProbe - 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(sizeof kProbe - 1)) {
        std::perror("lan_probe: sendto 255.255.255.255:7788");
        return 1;
    }

    const auto end = std::chrono::steady_clock::now() + kLongest;
    for (int replies = 0; replies < kMostReplies;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left < kQuietMs ? left : kQuietMs));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0)
            continue;
        ++replies;
        char address[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
        std::printf("%s %s\n", address, std::string(buffer, static_cast<size_t>(n)).c_str());
        std::fflush(stdout);
    }
    close(fd);
    return 0;
}
