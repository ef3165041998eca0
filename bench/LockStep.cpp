// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockStep.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "CpuTime.h"
#include "protocol/Messages.h"

namespace {

std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool SetReceiveTimeout(int fd, int ms)
{
    // 1500 ms becomes 1 s and 500000 us. A value of 0 would mean waiting without limit.
    const timeval tv{ms / 1000, (ms % 1000) * 1000};
    return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

// A UDP socket bound to `address`:`port`; -1 and `error` set on failure.
int BoundSocket(const std::string& address, std::uint16_t port, std::string& error)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) {
        error = address + " is not an IPv4 address";
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = Errno("socket");
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // The message is built before close(), which could overwrite errno.
        error = Errno("bind " + address + ":" + std::to_string(port));
        close(fd);
        return -1;
    }
    return fd;
}

std::uint16_t LocalPort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

std::int32_t LittleEndianAt(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before shifting, so a high top byte does not shift into the
    // sign bit of an int. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                     std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
}

void PutLittleEndian(std::uint8_t* p, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// "RSOK:<seq>" and its NUL into `out`; the number of bytes.
int AckInto(char* out, std::size_t size, std::int32_t sequence)
{
    // snprintf leaves the NUL out of its count: "RSOK:12" is 7 characters, so 8 is returned.
    return std::snprintf(out, size, "RSOK:%d", static_cast<int>(sequence)) + 1;
}

// The child's loop. The idle time-out ends it once nobody sends any more.
int ServeAcks(int fd, std::uint16_t replyPort)
{
    // Larger than an acknowledged chunk on purpose: recvfrom cuts a datagram to the buffer size,
    // so with an exact fit an oversized one would pass the length check below.
    std::array<std::uint8_t, 2048> buffer{};
    char ack[32];
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The receive time-out arrives here as an error too, and the 0 becomes the child's
            // exit status.
            return 0;
        }
        if (static_cast<std::size_t>(n) != kAckedChunkSize)
            continue;
        const int len = AckInto(ack, sizeof ack, LittleEndianAt(&buffer[kAckedChunkSize - 4]));
        // recvfrom has filled in the sender's address, so only the port is replaced and the host
        // stays the same.
        if (replyPort != 0)
            from.sin_port = htons(replyPort);
        sendto(fd, ack, static_cast<std::size_t>(len), 0, reinterpret_cast<const sockaddr*>(&from),
               sizeof from);
    }
}

} // namespace

bool AckResponder::Start(const std::string& address, std::uint16_t port, std::uint16_t replyPort,
                         int idleMs, unsigned lifetimeSeconds, std::string& error)
{
    // Binding before the fork lets the parent learn the port, and lets datagrams queue on the
    // socket even before the child first runs.
    const int fd = BoundSocket(address, port, error);
    if (fd < 0)
        return false;
    if (!SetReceiveTimeout(fd, idleMs)) {
        error = Errno("SO_RCVTIMEO");
        close(fd);
        return false;
    }
    m_port = LocalPort(fd);
    const bool started = m_child.Fork([fd, replyPort, lifetimeSeconds] {
        // Set inside the child because a pending alarm is not inherited through fork.
        alarm(lifetimeSeconds); // the default action ends the child
        return ServeAcks(fd, replyPort);
    });
    close(fd); // the child holds its own copy
    if (!started)
        error = Errno("fork");
    return started;
}

void AckResponder::Stop()
{
    m_child.Stop(SIGKILL, 1000);
}

LockStepRun RunLockStep(int exchanges, int waitMs)
{
    LockStepRun run;
    AckResponder responder;
    // Port 0 lets the system choose, and reply port 0 sends answers back to this side's own
    // socket. The responder gives up after 5 s idle or 600 s in all.
    if (!responder.Start("127.0.0.1", 0, 0, 5000, 600, run.error))
        return run;
    const int fd = BoundSocket("127.0.0.1", 0, run.error);
    // Returning here still ends the responder, through the destructor of its ChildProcess.
    if (fd < 0)
        return run;
    SetReceiveTimeout(fd, waitMs);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(responder.Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    std::array<std::uint8_t, kAckedChunkSize> chunk{};
    // The value wraps at 256, so index 37 gives 259 - 256 = 3. Bytes between the payload and the
    // trailing sequence number stay zero.
    for (std::size_t i = 0; i < kChunkPayloadSize; ++i)
        chunk[i] = static_cast<std::uint8_t>(i * 7);
    char reply[64];
    char expected[32];

    CpuSplit cpu(responder.Pid());
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t seq = 1; seq <= exchanges; ++seq) {
        // Only the last four bytes change from one exchange to the next.
        PutLittleEndian(&chunk[kAckedChunkSize - 4], seq);
        if (sendto(fd, chunk.data(), chunk.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to) != static_cast<ssize_t>(chunk.size())) {
            run.error = Errno("sendto");
            break;
        }
        const ssize_t n = recv(fd, reply, sizeof reply, 0);
        const int want = AckInto(expected, sizeof expected, seq);
        // Comparing lengths first keeps memcmp within the bytes received, and also catches a
        // time-out, where n is -1. The NUL is part of the comparison, so "RSOK:1" cannot match
        // "RSOK:12".
        if (n != want || std::memcmp(reply, expected, static_cast<std::size_t>(want)) != 0) {
            run.error = n < 0 ? Errno("acknowledgement " + std::to_string(seq))
                              : "wrong acknowledgement for " + std::to_string(seq);
            break;
        }
    }
    // The clock is read before End(), so reading the /proc files does not count as exchange time.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Has to come before responder.Stop(), which reaps the child whose CPU time is read here.
    cpu.End();
    run.selfCpu = cpu.Self();
    run.peerCpu = cpu.Peer();
    close(fd);
    responder.Stop();
    run.ok = run.error.empty();
    return run;
}
