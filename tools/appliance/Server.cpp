#include "Server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Back-to-back unacknowledged chunks overflow a default-sized buffer (about 90 datagrams).
constexpr int kWantedReceiveBuffer = 8 * 1024 * 1024;
// Datagrams handled per wake-up before due replies are sent, so neither starves.
constexpr int kMaxDatagramsPerWake = 256;
// The longest single wait, so the deadline and the reply queue are looked at regularly.
constexpr int kMaxWaitMs = 1000;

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

} // namespace

Server::Server(ServerOptions options, Dispatcher& dispatcher, Trace& trace)
    : m_options(std::move(options)), m_dispatcher(dispatcher), m_trace(trace)
{
}

Server::~Server()
{
    if (m_listen >= 0)
        close(m_listen);
    for (const int fd : m_send) {
        if (fd >= 0)
            close(fd);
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
    for (std::size_t i = 0; i < m_dispatcher.Count(); ++i) {
        const std::string& address = m_dispatcher.At(i).Address();
        sockaddr_in from{};
        MakeAddress(address, 0, from); // checked with the configuration
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_send.push_back(fd);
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

int Server::WaitMs(Clock::time_point deadline) const
{
    Clock::time_point until = deadline;
    if (!m_pending.empty())
        until = std::min(until, m_pending.begin()->first);
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, kMaxWaitMs));
}

void Server::Run(const volatile std::sig_atomic_t& stop, Clock::time_point deadline)
{
    sigset_t waitMask;
    sigprocmask(SIG_SETMASK, nullptr, &waitMask);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
    while (stop == 0 && Clock::now() < deadline) {
        pollfd p{m_listen, POLLIN, 0};
        const int ms = WaitMs(deadline);
        const timespec wait{ms / 1000, (ms % 1000) * 1000000L};
        const int ready = ppoll(&p, 1, &wait, &waitMask);
        if (ready > 0 && (p.revents & POLLIN) != 0)
            ReceiveAvailable();
        SendDue();
    }
}

void Server::ReceiveAvailable()
{
    for (int i = 0; i < kMaxDatagramsPerWake; ++i) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = recvfrom(m_listen, m_buffer.data(), m_buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
            return; // drained (or an error the next wake-up will show again)
        HandleDatagram(std::span(m_buffer).first(static_cast<std::size_t>(n)), from);
        SendDue();
    }
}

void Server::HandleDatagram(std::span<const std::uint8_t> datagram, const sockaddr_in& from)
{
    Handling h = m_dispatcher.Handle(datagram);
    h.line["peer"] = PeerText(from);
    m_trace.Write(h.line);
    for (const std::string& v : h.violations) {
        ++m_violations;
        std::string who;
        if (h.line.contains("appliance"))
            who = "appliance " + std::to_string(h.line["appliance"].get<std::int32_t>()) + ": ";
        std::fprintf(stderr, "kx20-appliance: violation: %s%s (%s, %zu bytes from %s)\n",
                     who.c_str(), v.c_str(), h.line["kind"].get<std::string>().c_str(),
                     datagram.size(), PeerText(from).c_str());
    }
    sockaddr_in to = from;
    to.sin_port = htons(m_options.replyPort);
    const Clock::time_point now = Clock::now();
    for (Outgoing& o : h.out) {
        const Clock::time_point due = now + std::chrono::milliseconds(o.reply.delayMs);
        // Equal keys keep their order of insertion: a stray datagram stays before its answer.
        m_pending.emplace(due, Pending{o.appliance, std::move(o.reply), to});
    }
}

void Server::SendDue()
{
    const Clock::time_point now = Clock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        SendNow(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
    }
}

void Server::SendNow(const Pending& p)
{
    const Appliance& a = m_dispatcher.At(p.appliance);
    const ssize_t sent = sendto(m_send[p.appliance], p.reply.bytes.data(), p.reply.bytes.size(), 0,
                                reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to);
    const bool failed = sent != static_cast<ssize_t>(p.reply.bytes.size());
    if (!failed && !m_trace.IsOpen())
        return; // nothing to record
    nlohmann::json line = {{"dir", "out"},
                           {"from", a.Address()},
                           {"peer", PeerText(p.to)},
                           {"size", p.reply.bytes.size()},
                           {"kind", p.reply.kind},
                           {"appliance", a.ServerId()},
                           {"fields", p.reply.fields}};
    if (failed) {
        line["error"] = Errno();
        std::fprintf(stderr, "kx20-appliance: appliance %d: sending %s to %s failed: %s\n",
                     a.ServerId(), p.reply.kind.c_str(), PeerText(p.to).c_str(), Errno().c_str());
    }
    m_trace.Write(line);
}
