// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for an appliance on the simulated LAN: listens on 0.0.0.0:7788 and answers each
// datagram with one datagram "peer:NAME" to the sender's address at port 7789.
//
// Prints "listening" once bound, then "answered ADDR" for every answer. Ends after --seconds
// (default 20) or --count answers (default 100), whichever comes first. Runs only inside a
// network namespace made by `ip netns` (other than the machine's), so it can only ever answer
// inside a test's namespaces.
//
// Options: --name NAME (default: the host name), --seconds N, --count N.

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NamedNamespace.h"

namespace {

constexpr int kListenPort = 7788;
constexpr int kReplyPort = 7789;

bool ParseCount(const char* text, long max, long* out)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > max)
        return false;
    *out = value;
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: lan_peer [--name NAME] [--seconds 1..3600] [--count 1..100000]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string name;
    long seconds = 20;
    long count = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--name")
            name = value;
        else if (arg == "--seconds")
            ok = ParseCount(value, 3600, &seconds);
        else if (arg == "--count")
            ok = ParseCount(value, 100000, &count);
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    if (name.empty()) {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        name = host;
    }
    if (!InNamedNamespace()) {
        std::fprintf(stderr,
                     "lan_peer: refusing to run outside a network namespace made by ip netns\n");
        return 1;
    }

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        std::perror("lan_peer: socket");
        return 1;
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kListenPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("lan_peer: bind 0.0.0.0:7788");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);

    const std::string answer = "peer:" + name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long answered = 0;
    while (answered < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        if (recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                     &fromLength) < 0)
            continue;
        from.sin_port = htons(kReplyPort);
        if (sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   sizeof from) < 0) {
            std::perror("lan_peer: sendto");
            continue;
        }
        ++answered;
        char address[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
        std::printf("answered %s\n", address);
        std::fflush(stdout);
    }
    close(fd);
    return 0;
}
