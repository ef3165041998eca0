// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UdpRelay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/Endpoint.h"

namespace {

// The longest the thread sleeps between looks at its queues, and how long it lives at most.
constexpr int kMaxWaitMs = 50;
constexpr auto kLifetime = std::chrono::minutes(30);
// Datagrams read from one socket before the queues are looked at again.
constexpr int kMaxReadsPerWake = 256;
// Room for bursts of back-to-back chunks and their copies.
constexpr int kReceiveBuffer = 8 * 1024 * 1024;

// Returns -1 and sets error on failure. Port 0 lets the kernel pick a free port, as SocketFrom()
// relies on.
int BoundSocket(in_addr_t address, std::uint16_t port, std::string& error)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in at = Ipv4Endpoint(address, port);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        error = "relay: bind to port " + std::to_string(port) + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return -1;
    }
    const int bytes = kReceiveBuffer;
    // The forced variant may exceed the system's receive buffer limit but needs CAP_NET_ADMIN;
    // without it the plain option is used, which the kernel caps at that limit.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    return fd;
}

} // namespace

UdpRelay::UdpRelay(RelayPorts ports, unsigned seed) : m_ports(ports), m_random(seed) {}

// The thread must be joined before its descriptors are closed, or it could poll or send on numbers
// already reused.
UdpRelay::~UdpRelay()
{
    Stop();
    for (const int fd : {m_requests, m_relay, m_wake}) {
        if (fd >= 0)
            close(fd);
    }
    for (const auto& [address, fd] : m_senders)
        close(fd);
}

bool UdpRelay::Start(std::string& error)
{
    m_requests = BoundSocket(htonl(INADDR_ANY), m_ports.requests, error);
    if (m_requests < 0)
        return false;
    m_relay = BoundSocket(htonl(INADDR_LOOPBACK), m_ports.relay, error);
    if (m_relay < 0)
        return false;
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        error = std::string("relay: eventfd: ") + std::strerror(errno);
        return false;
    }
    // Starts last, so Run() finds every descriptor ready. After a failed Start() the sockets
    // opened so far stay until the destructor closes them.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void UdpRelay::Stop()
{
    if (!m_thread.joinable())
        return;
    // Set before the eventfd is written, so the thread sees it as soon as poll wakes. The
    // joinable() test above makes a repeated Stop() harmless.
    m_stop = true;
    const std::uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) < 0) {
        // The thread still sees m_stop within its longest wait.
    }
    m_thread.join();
}

// Datagrams already held or delayed keep the times they were given, but copies and drops are
// decided in Emit() and so follow the new settings.
void UdpRelay::SetFaults(const RelayFaults& toAppliance, const RelayFaults& toWizard)
{
    const std::lock_guard lock(m_mutex);
    m_toAppliance.faults = toAppliance;
    m_toWizard.faults = toWizard;
}

RelayCounts UdpRelay::ToAppliance() const
{
    const std::lock_guard lock(m_mutex);
    return m_toAppliance.counts;
}

RelayCounts UdpRelay::ToWizard() const
{
    const std::lock_guard lock(m_mutex);
    return m_toWizard.counts;
}

void UdpRelay::ResetCounts()
{
    const std::lock_guard lock(m_mutex);
    m_toAppliance.counts = {};
    m_toWizard.counts = {};
}

// Each round sends what is due, sleeps until the next due time or a datagram, then reads both
// sockets. The lock is released before poll, so callers that set faults or read counts do not wait
// out the sleep.
void UdpRelay::Run()
{
    const auto end = Clock::now() + kLifetime;
    while (!m_stop && Clock::now() < end) {
        int ms = 0;
        {
            const std::lock_guard lock(m_mutex);
            const auto now = Clock::now();
            SendDue(m_toAppliance, true, now);
            SendDue(m_toWizard, false, now);
            ms = WaitMs(now);
        }
        pollfd entries[] = {{m_requests, POLLIN, 0}, {m_relay, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (poll(entries, 3, ms) <= 0)
            continue;
        if ((entries[0].revents & POLLIN) != 0)
            Take(m_requests, true);
        if ((entries[1].revents & POLLIN) != 0)
            Take(m_relay, false);
    }
}

void UdpRelay::Take(int fd, bool toAppliance)
{
    // Larger than any IPv4 UDP payload (65507 bytes), so no datagram is cut short.
    std::vector<std::uint8_t> buffer(65536);
    for (int i = 0; i < kMaxReadsPerWake; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0)
            return;
        Datagram datagram{{buffer.begin(), buffer.begin() + n}, from};
        const std::lock_guard lock(m_mutex);
        if (toAppliance)
            m_wizard = from.sin_addr.s_addr;
        Arrive(toAppliance ? m_toAppliance : m_toWizard, std::move(datagram), toAppliance,
               Clock::now());
    }
}

void UdpRelay::Arrive(Direction& d, Datagram datagram, bool toAppliance, Clock::time_point now)
{
    ++d.counts.received;
    ++d.counts.receivedBySize[datagram.bytes.size()];
    PassLateCopies(d, toAppliance);
    if (d.faults.lateCopySize > 0 && datagram.bytes.size() == d.faults.lateCopySize)
        d.late.emplace_back(std::max(d.faults.lateCopyAfter, 1), datagram);
    // At random rather than every Nth: in a lock-step exchange the datagrams of each round come
    // in the same pattern, and the same two would be swapped every time.
    if (d.faults.holdOneIn > 0 && !d.holding &&
        static_cast<int>(m_random() % static_cast<unsigned>(d.faults.holdOneIn)) == 0) {
        ++d.counts.held;
        d.holding = true;
        d.held = std::move(datagram);
        d.heldUntil = now + std::chrono::milliseconds(d.faults.holdMaxMs);
        return;
    }
    Pass(d, datagram, toAppliance);
    if (d.holding) {
        // The one held back goes after the one that overtook it.
        ++d.counts.overtaken;
        d.holding = false;
        Pass(d, d.held, toAppliance);
    }
}

void UdpRelay::Pass(Direction& d, const Datagram& datagram, bool toAppliance)
{
    // A queue that is not empty takes the datagram even with no delay set, or it would overtake
    // those already waiting.
    if (d.faults.delayMs > 0 || !d.delayed.empty())
        d.delayed.emplace_back(Clock::now() + std::chrono::milliseconds(d.faults.delayMs),
                               datagram);
    else
        Emit(d, datagram, toAppliance);
}

void UdpRelay::PassLateCopies(Direction& d, bool toAppliance)
{
    for (auto it = d.late.begin(); it != d.late.end();) {
        if (--it->first > 0) {
            ++it;
            continue;
        }
        ++d.counts.lateCopies;
        Pass(d, it->second, toAppliance);
        it = d.late.erase(it);
    }
}

void UdpRelay::SendDue(Direction& d, bool toAppliance, Clock::time_point now)
{
    // Releases a held datagram that nothing followed, such as the last of an exchange, once
    // holdMaxMs has passed. It goes through Pass() and so still gets the delay.
    if (d.holding && now >= d.heldUntil) {
        d.holding = false;
        Pass(d, d.held, toAppliance);
    }
    // Only the front is tested, which keeps the order: after the delay is lowered, a later entry
    // with an earlier time still waits its turn.
    while (!d.delayed.empty() && d.delayed.front().first <= now) {
        Emit(d, d.delayed.front().second, toAppliance);
        d.delayed.pop_front();
    }
}

void UdpRelay::Emit(Direction& d, const Datagram& datagram, bool toAppliance)
{
    const sockaddr_in to = toAppliance ? Ipv4Endpoint(htonl(INADDR_LOOPBACK), m_ports.appliance)
                                       : Ipv4Endpoint(m_wizard, m_ports.answers);
    // Requests leave through m_relay, so replies to their source address come back to the socket
    // Run() reads for the other direction. Answers leave from the address the appliance sent from,
    // so the wizard sees that address as the sender.
    const int fd = toAppliance ? m_relay : SocketFrom(datagram.from.sin_addr.s_addr);
    for (int copy = 0; copy < std::max(d.faults.copies, 1); ++copy) {
        // Drawn for each copy: with dropPercent 30 the draws 0 to 29 drop it and 30 to 99 send it.
        // A failed send counts as dropped too, so sent plus dropped equals the copies attempted.
        if (d.faults.dropPercent > 0 && static_cast<int>(m_random() % 100) < d.faults.dropPercent) {
            ++d.counts.dropped;
            continue;
        }
        if (fd >= 0 && sendto(fd, datagram.bytes.data(), datagram.bytes.size(), 0,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
            ++d.counts.sent;
        else
            ++d.counts.dropped;
    }
}

int UdpRelay::WaitMs(Clock::time_point now) const
{
    Clock::time_point until = now + std::chrono::milliseconds(kMaxWaitMs);
    for (const Direction* d : {&m_toAppliance, &m_toWizard}) {
        if (d->holding)
            until = std::min(until, d->heldUntil);
        if (!d->delayed.empty())
            until = std::min(until, d->delayed.front().first);
    }
    // Rounded up, so 0.3 ms left becomes 1; rounding down would give 0 and make the thread spin
    // until the time came. Times already past are clamped to 0.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, kMaxWaitMs));
}

// One socket per source address, kept until the destructor. A failed bind is not remembered, so
// the next datagram from that address tries again.
int UdpRelay::SocketFrom(in_addr_t address)
{
    if (const auto it = m_senders.find(address); it != m_senders.end())
        return it->second;
    std::string error;
    const int fd = BoundSocket(address, 0, error);
    if (fd >= 0)
        m_senders[address] = fd;
    return fd;
}
