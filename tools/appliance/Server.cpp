// SPDX-License-Identifier: GPL-3.0-or-later
#include "Server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/ConnectedSend.h"
#include "protocol/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Back-to-back unacknowledged chunks overflow a default-sized buffer (about 90 datagrams).
constexpr int kWantedReceiveBuffer = 8 * 1024 * 1024;
// The longest single wait, so the deadline, the reply queue and a stop signal that came just
// before the wait began are looked at regularly.
constexpr int kMaxWaitMs = 250;
// Datagrams that had already arrived when a stop came are still handled, up to this many.
constexpr int kMaxAfterStop = 4096;

std::string AddressText(const sockaddr_in& a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return text;
}

std::string PeerText(const sockaddr_in& a)
{
    return AddressText(a) + ":" + std::to_string(ntohs(a.sin_port));
}

bool MakeAddress(const std::string& text, std::uint16_t port, sockaddr_in& out)
{
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

std::string Errno()
{
    return std::strerror(errno);
}

int GrantedReceiveBuffer(int fd)
{
    int granted = 0;
    socklen_t len = sizeof granted;
    getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &len);
    return granted;
}

// Asks for a large receive buffer. The kernel caps SO_RCVBUF at net.core.rmem_max, which
// SO_RCVBUFFORCE passes when the process has CAP_NET_ADMIN. Linux reports twice the size set
// (it counts its bookkeeping), so the buffer is whole when it reports twice the request.
int EnlargeReceiveBuffer(int fd)
{
    const int wanted = kWantedReceiveBuffer;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
    if (GrantedReceiveBuffer(fd) < 2 * wanted)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted);
    return GrantedReceiveBuffer(fd);
}

// One sending socket per appliance: raises the soft limit of open files up to the hard one when
// the appliances need more (a configuration of thousands). The soft limit after it.
rlim_t RoomForSockets(std::size_t sockets)
{
    constexpr rlim_t kSpare = 64; // the listening socket, the trace, the state folder, stdio
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const rlim_t wanted = static_cast<rlim_t>(sockets) + kSpare;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

} // namespace

Server::Server(ServerOptions options, Dispatcher& dispatcher, Trace& trace)
    : m_options(std::move(options)), m_dispatcher(dispatcher), m_trace(trace)
{
}

Server::~Server()
{
    if (m_listen >= 0)
        close(m_listen);
    for (const Sender& sender : m_senders) {
        if (sender.fd >= 0)
            close(sender.fd);
    }
}

bool Server::Open(std::string& error)
{
    sockaddr_in bindTo{};
    if (!MakeAddress(m_options.bindAddress, m_options.port, bindTo)) {
        error = "--bind " + m_options.bindAddress + " is not an IPv4 address";
        return false;
    }
    m_listen = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_listen < 0 || setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(m_listen, reinterpret_cast<const sockaddr*>(&bindTo), sizeof bindTo) != 0) {
        error = "cannot listen on " + PeerText(bindTo) + ": " + Errno();
        return false;
    }
    m_rcvbuf = EnlargeReceiveBuffer(m_listen);
    const rlim_t openFiles = RoomForSockets(m_dispatcher.Count());
    for (std::size_t i = 0; i < m_dispatcher.Count(); ++i) {
        const std::string& address = m_dispatcher.At(i).Address();
        sockaddr_in from{};
        MakeAddress(address, 0, from); // checked with the configuration
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_senders.push_back({fd, {}});
        if (fd < 0 && errno == EMFILE) {
            error = "appliance " + std::to_string(m_dispatcher.At(i).ServerId()) +
                    ": no socket to send from: " + Errno() + " (" +
                    std::to_string(m_dispatcher.Count()) + " appliances, at most " +
                    std::to_string(openFiles) + " open files: raise the limit with ulimit -n)";
            return false;
        }
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            error = "appliance " + std::to_string(m_dispatcher.At(i).ServerId()) +
                    ": cannot send from " + address + ": " + Errno() +
                    " (is the address on an interface of this machine or namespace?)";
            return false;
        }
    }
    return true;
}

bool Server::ReceiveBufferCapped() const
{
    return m_rcvbuf < 2 * kWantedReceiveBuffer;
}

int Server::WaitMs(Clock::time_point now, Clock::time_point deadline) const
{
    Clock::time_point until = deadline;
    if (!m_pending.empty())
        until = std::min(until, m_pending.begin()->first);
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, kMaxWaitMs));
}

void Server::Run(const volatile std::sig_atomic_t& stop, Clock::time_point deadline)
{
    for (Clock::time_point now = Clock::now(); stop == 0 && now < deadline; now = Clock::now()) {
        ReceiveOne(WaitMs(now, deadline));
        SendDue();
    }
    if (stop != 0) {
        for (int i = 0; i < kMaxAfterStop && ReceiveOne(0); ++i)
            SendDue();
    }
}

void Server::SetReceiveTimeout(int ms)
{
    if (ms == m_timeoutMs)
        return;
    const timeval wait{ms / 1000, (ms % 1000) * 1000};
    if (setsockopt(m_listen, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0)
        m_timeoutMs = ms;
}

bool Server::ReceiveOne(int ms)
{
    // The wait is the receive itself: one system call for each datagram, as for a plain
    // responder. A receive with a time-out is never restarted after a signal handler, so a stop
    // signal ends the wait at once.
    int flags = 0;
    if (ms > 0)
        SetReceiveTimeout(ms); // a time-out of 0 would mean none at all
    else
        flags = MSG_DONTWAIT;
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    const ssize_t n = recvfrom(m_listen, m_buffer.data(), m_buffer.size(), flags,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (n < 0)
        return false; // the wait ended, a signal came, or an error the next receive shows again
    HandleDatagram(std::span(m_buffer).first(static_cast<std::size_t>(n)), from);
    return true;
}

void Server::HandleDatagram(std::span<const std::uint8_t> datagram, const sockaddr_in& from)
{
    // Most datagrams of a transfer are chunks that need nothing but storing and their answer:
    // taken as a plain responder would, unless an earlier answer is still due.
    if (m_pending.empty()) {
        if (const std::optional<Dispatcher::PlainAck> ack = m_dispatcher.TakePlainChunk(datagram)) {
            SendPlainAck(*ack, from);
            return;
        }
    }
    Handling h = m_dispatcher.Handle(datagram);
    if (m_trace.IsOpen()) {
        h.line["peer"] = PeerText(from);
        m_trace.Write(std::move(h.line));
    }
    for (const std::string& e : h.errors)
        std::fprintf(stderr, "kx20-appliance: %s\n", e.c_str());
    for (const std::string& v : h.violations) {
        ++m_violations;
        std::string who;
        if (h.appliance)
            who = "appliance " + std::to_string(*h.appliance) + ": ";
        std::fprintf(stderr, "kx20-appliance: violation: %s%s (%s, %zu bytes from %s)\n",
                     who.c_str(), v.c_str(), h.kind, datagram.size(), PeerText(from).c_str());
    }
    if (h.out.empty())
        return;
    sockaddr_in to = from;
    to.sin_port = htons(m_options.replyPort);
    // Whatever was due before now goes first; an answer without a delay then leaves at once,
    // the others wait in the queue (equal times keep their order: a stray datagram stays
    // before its answer).
    SendDue();
    for (Outgoing& o : h.out) {
        if (o.reply.delayMs <= 0 && m_pending.empty())
            SendNow(o.appliance, o.reply, to);
        else
            m_pending.emplace(Clock::now() + std::chrono::milliseconds(o.reply.delayMs),
                              Pending{o.appliance, std::move(o.reply), to});
    }
}

void Server::SendDue()
{
    if (m_pending.empty())
        return;
    const Clock::time_point now = Clock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        const Pending& p = m_pending.begin()->second;
        SendNow(p.appliance, p.reply, p.to);
        m_pending.erase(m_pending.begin());
    }
}

void Server::SendPlainAck(const Dispatcher::PlainAck& ack, const sockaddr_in& from)
{
    const AckOkText text = AckOkFor(ack.sequence);
    const std::size_t size = text.size + 1; // with its NUL
    sockaddr_in to = from;
    to.sin_port = htons(m_options.replyPort);
    if (SendFrom(ack.appliance, text.bytes.data(), size, to) == static_cast<ssize_t>(size))
        return;
    std::fprintf(stderr, "kx20-appliance: appliance %d: sending ack to %s failed: %s\n",
                 m_dispatcher.At(ack.appliance).ServerId(), PeerText(to).c_str(), Errno().c_str());
}

ssize_t Server::SendFrom(std::size_t appliance, const void* bytes, std::size_t size,
                         const sockaddr_in& to)
{
    Sender& sender = m_senders[appliance];
    sockaddr_in& peer = sender.peer;
    if (peer.sin_addr.s_addr != to.sin_addr.s_addr || peer.sin_port != to.sin_port ||
        peer.sin_family != to.sin_family) {
        peer = {};
        if (connect(sender.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
            peer = to;
    }
    const ssize_t sent =
        peer.sin_family == 0
            ? sendto(sender.fd, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to)
            : SendConnected(sender.fd, bytes, size);
    if (sent == static_cast<ssize_t>(size))
        ++m_sent;
    return sent;
}

void Server::SendNow(std::size_t appliance, const Reply& reply, const sockaddr_in& to)
{
    const ssize_t sent = SendFrom(appliance, reply.bytes.data(), reply.bytes.size(), to);
    const bool failed = sent != static_cast<ssize_t>(reply.bytes.size());
    if (!failed && !m_trace.IsOpen())
        return; // nothing to record
    const Appliance& a = m_dispatcher.At(appliance);
    nlohmann::json line = {{"dir", "out"},          {"from", a.Address()},
                           {"peer", PeerText(to)},  {"size", reply.bytes.size()},
                           {"kind", reply.kind},    {"appliance", a.ServerId()},
                           {"fields", reply.fields}};
    if (failed) {
        line["error"] = Errno();
        std::fprintf(stderr, "kx20-appliance: appliance %d: sending %s to %s failed: %s\n",
                     a.ServerId(), reply.kind.c_str(), PeerText(to).c_str(), Errno().c_str());
    }
    m_trace.Write(std::move(line));
}
