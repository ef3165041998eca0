// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockStep.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "SpanMeter.h"
#include "protocol/CComm.h"
#include "protocol/ConnectedSend.h"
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

// A UDP socket bound to `address`:`port`, sharing the port (SO_REUSEADDR) when `shared`; -1
// and `error` set on failure.
int BoundSocket(const std::string& address, std::uint16_t port, bool shared, std::string& error)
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
    const int on = 1;
    if (shared && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        error = Errno("SO_REUSEADDR");
        close(fd);
        return -1;
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        error = Errno("bind " + address + ":" + std::to_string(port));
        close(fd);
        return -1;
    }
    return fd;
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

// "RSOK:<seq>" and its NUL into `out`; the number of bytes. Made as the emulator makes it, not
// with snprintf, whose formatting would add a tenth of a microsecond to each side of a chunk
// and so lower the ceiling.
int AckInto(char* out, std::size_t size, std::int32_t sequence)
{
    const AckOkText ack = AckOkFor(sequence);
    std::memcpy(out, ack.bytes.data(), std::min(size, ack.size + 1));
    return static_cast<int>(ack.size + 1);
}

// The child's loop: the emulator's receive (recvfrom on the listening socket, which tells the
// sender) and its answer (send on a socket connected to that sender, connected anew only when
// the sender changes). The idle time-out ends it once nobody sends any more.
int ServeAcks(int listen, int answer, std::uint16_t replyPort)
{
    std::array<std::uint8_t, 2048> buffer{};
    char ack[32];
    sockaddr_in peer{};
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(listen, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (static_cast<std::size_t>(n) != kAckedChunkSize)
            continue;
        if (replyPort != 0)
            from.sin_port = htons(replyPort);
        if (from.sin_addr.s_addr != peer.sin_addr.s_addr || from.sin_port != peer.sin_port) {
            if (connect(answer, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0)
                return 1;
            peer = from;
        }
        const int len = AckInto(ack, sizeof ack, LittleEndianAt(&buffer[kAckedChunkSize - 4]));
        SendConnected(answer, ack, static_cast<std::size_t>(len));
    }
}

} // namespace

bool AckResponder::Start(const std::string& address, std::uint16_t port, std::uint16_t replyPort,
                         int idleMs, unsigned lifetimeSeconds, std::string& error)
{
    const int listen = BoundSocket(address, port, true, error);
    if (listen < 0)
        return false;
    const int answer = BoundSocket("127.0.0.1", 0, false, error);
    if (answer < 0) {
        close(listen);
        return false;
    }
    // As large as kx20-appliance asks for; the system may grant less, as it does the emulator.
    const int buffer = 8 * 1024 * 1024;
    setsockopt(listen, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    if (!SetReceiveTimeout(listen, idleMs)) {
        error = Errno("SO_RCVTIMEO");
        close(listen);
        close(answer);
        return false;
    }
    const bool started = m_child.Fork([listen, answer, replyPort, lifetimeSeconds] {
        alarm(lifetimeSeconds); // the default action ends the child
        return ServeAcks(listen, answer, replyPort);
    });
    close(listen); // the child holds its own copies
    close(answer);
    if (!started)
        error = Errno("fork");
    return started;
}

void AckResponder::Stop()
{
    m_child.Stop(SIGKILL, 1000);
}

TransferRun RunLockStep(int exchanges, const std::string& destination, int waitMs, bool countCalls)
{
    TransferRun run;
    AckResponder responder;
    if (!responder.Start("0.0.0.0", CComm::kAppliancePort, CComm::kReplyPort, 5000, 600, run.error))
        return run;
    const int out = BoundSocket("0.0.0.0", 0, false, run.error);
    if (out < 0)
        return run;
    const int in = BoundSocket("0.0.0.0", CComm::kReplyPort, false, run.error);
    if (in < 0) {
        close(out);
        return run;
    }
    const int on = 1;
    setsockopt(out, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const int buffer = CComm::kReplySocketBuffer;
    setsockopt(in, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    SetReceiveTimeout(in, waitMs);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(CComm::kAppliancePort);
    if (inet_pton(AF_INET, destination.c_str(), &to.sin_addr) != 1 ||
        connect(out, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        run.error = Errno("connect to " + destination);
        close(out);
        close(in);
        return run;
    }

    std::array<std::uint8_t, kAckedChunkSize> chunk{};
    for (std::size_t i = 0; i < kChunkPayloadSize; ++i)
        chunk[i] = static_cast<std::uint8_t>(i * 7);
    char reply[64];
    char expected[32];

    SpanMeter span("ceiling", responder.Pid(), countCalls);
    for (std::int32_t seq = 1; seq <= exchanges; ++seq) {
        PutLittleEndian(&chunk[kAckedChunkSize - 4], seq);
        if (SendConnected(out, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) {
            run.error = Errno("send");
            break;
        }
        const ssize_t n = recv(in, reply, sizeof reply, 0);
        const int want = AckInto(expected, sizeof expected, seq);
        if (n != want || std::memcmp(reply, expected, static_cast<std::size_t>(want)) != 0) {
            run.error = n < 0 ? Errno("acknowledgement " + std::to_string(seq))
                              : "wrong acknowledgement for " + std::to_string(seq);
            break;
        }
    }
    span.End(run);
    close(out);
    close(in);
    responder.Stop();
    run.ok = run.error.empty();
    return run;
}
