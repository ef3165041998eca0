// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/CComm.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/sock_diag.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "protocol/ConnectedSend.h"
#include "protocol/Endpoint.h"
#include "protocol/TimeScale.h"
#include "protocol/UserText.h"

namespace {

using Clock = std::chrono::steady_clock;

// A wait ends with poll() (exact to the millisecond) once less than this is left: a receive
// time-out counts in scheduler ticks and may end several milliseconds late.
constexpr auto kPreciseStretch = std::chrono::milliseconds(50);

int BindTo(int fd, in_addr_t address, std::uint16_t port)
{
    const sockaddr_in endpoint = Ipv4Endpoint(address, port);
    return bind(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint);
}

// Milliseconds from now until `until`, rounded up so that a poll never ends before it.
int MsUntil(Clock::time_point until)
{
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30));
}

// The interface a received datagram came in on, from its IP_PKTINFO; 0 without one.
unsigned ArrivalInterface(msghdr& message)
{
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO &&
            c->cmsg_len >= CMSG_LEN(sizeof(in_pktinfo))) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            return info.ipi_ifindex > 0 ? static_cast<unsigned>(info.ipi_ifindex) : 0;
        }
    }
    return 0;
}

} // namespace

CComm::CComm() : m_destinations{Ipv4Endpoint(INADDR_BROADCAST, kAppliancePort)} {}

CComm::~CComm()
{
    Close();
}

void CComm::Open()
{
    Close();
    m_lastSender = {};
    m_nLastLength = 0;
    m_nLastInterface = 0;
    // There is no socket library to start on this platform, so "%d is the err" cannot occur.
    m_broadcastSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A socket that could not be made fails these calls too, and is reported by them with the
    // cause of the socket call.
    const int made = m_broadcastSocket >= 0 ? 0 : errno;
    if (BindTo(m_broadcastSocket, htonl(INADDR_ANY), 0) == -1)
        Report({TransportFault::BroadcastSocket,
                USER_TEXT_NOOP("CComm", "Client binderror"),
                made != 0 ? made : errno,
                {}});
    const int on = 1;
    if (setsockopt(m_broadcastSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        Report({TransportFault::SocketOption,
                USER_TEXT_NOOP("CComm", "Set socket options fail"),
                made != 0 ? made : errno,
                {}});
}

void CComm::Broadcast(const void* data, std::size_t length)
{
    CloseReplySocket();
    OpenReplySocket();
    SendToDestinations(data, length);
}

void CComm::BroadcastInExchange(const void* data, std::size_t length)
{
    if (m_replySocket < 0)
        OpenReplySocket();
    SendToDestinations(data, length);
}

void CComm::OpenReplySocket()
{
    // No SO_REUSEADDR: another holder of port 7789 must make this bind fail, not share the port.
    // The socket exists before the request leaves, so an immediate answer is queued on it.
    m_replySocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_bReplyTimeoutSet = false;
    int error = m_replySocket >= 0 ? 0 : errno;
    if (m_replySocket >= 0) {
        // Room for a burst of answers, thousands of appliances answering at once. The system
        // caps SO_RCVBUF at net.core.rmem_max; SO_RCVBUFFORCE passes the cap where the process
        // may (it has CAP_NET_ADMIN, as root has).
        const int bytes = kReplySocketBuffer;
        setsockopt(m_replySocket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        int granted = 0;
        socklen_t grantedLength = sizeof granted;
        if (getsockopt(m_replySocket, SOL_SOCKET, SO_RCVBUF, &granted, &grantedLength) == 0 &&
            granted < 2 * bytes)
            setsockopt(m_replySocket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
        // Each datagram says which interface it came in on, but in a run.
        const int on = m_bRun ? 0 : 1;
        setsockopt(m_replySocket, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    }
    if (m_replySocket >= 0 && BindTo(m_replySocket, htonl(INADDR_ANY), kReplyPort) != 0) {
        error = errno;
        close(m_replySocket);
        m_replySocket = -1;
    }
    if (m_replySocket < 0)
        Report({TransportFault::ReplyBind, USER_TEXT_NOOP("CComm", "Bind error"), error, {}});
}

void CComm::SendToDestinations(const void* data, std::size_t length)
{
    ssize_t connected = 0;
    if (m_bConnected) {
        // A run's request: one send, and nothing more to do once it took the whole datagram.
        connected = SendConnected(m_broadcastSocket, data, length);
        if (connected >= 0 && static_cast<std::size_t>(connected) == length)
            return;
    }
    const int connectError = errno;
    TransportFailure failure{
        TransportFault::Send, USER_TEXT_NOOP("CComm", "Client sendto fail"), 0, {}};
    const auto note = [&failure, length](ssize_t n, int error, const sockaddr_in& destination,
                                         const NetInterface* via) {
        if (n >= 0 && static_cast<std::size_t>(n) == length)
            return;
        failure.sends.push_back({destination, via != nullptr ? via->name : std::string(),
                                 n < 0 ? error : 0, n < 0 ? 0 : static_cast<std::size_t>(n),
                                 length});
    };
    if (m_bConnected) {
        note(connected, connectError, m_destinations.front(),
             m_interfaces.empty() ? nullptr : &m_interfaces.front());
    } else {
        for (const sockaddr_in& destination : m_destinations) {
            if (m_interfaces.empty()) {
                const ssize_t n =
                    sendto(m_broadcastSocket, data, length, 0,
                           reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
                note(n, errno, destination, nullptr);
            }
            for (const NetInterface& via : m_interfaces) {
                const ssize_t n = SendVia(data, length, destination, via);
                note(n, errno, destination, &via);
            }
        }
    }
    if (!failure.sends.empty())
        Report(failure);
}

ssize_t CComm::SendVia(const void* data, std::size_t length, const sockaddr_in& destination,
                       const NetInterface& via) const
{
    // IP_PKTINFO names the outgoing interface of this one datagram; the source address is
    // that interface's. A limited broadcast then leaves there instead of by the default route.
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    iovec part{const_cast<void*>(data), length};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&destination);
    message.msg_namelen = sizeof destination;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    info.ipi_ifindex = static_cast<int>(via.index);
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    return sendmsg(m_broadcastSocket, &message, 0);
}

int CComm::WaitReply(void* buffer, int size, int timeoutMs)
{
    const auto wait = std::chrono::milliseconds(ScaledTimeoutMs(std::max(timeoutMs, 0)));
    const auto now = Clock::now();
    return WaitReplyUntil(buffer, size, now + wait, now);
}

int CComm::WaitReplyUntil(void* buffer, int size, Clock::time_point deadline)
{
    return WaitReplyUntil(buffer, size, deadline, Clock::now());
}

int CComm::WaitReplyUntil(void* buffer, int size, Clock::time_point deadline, Clock::time_point now)
{
    if (buffer == nullptr || size < 0)
        return -1;
    if (now - m_lastWaitEnd > kWaitStep)
        m_hookDue = now + kWaitStep;
    return Wait(buffer, size, deadline, now);
}

int CComm::Wait(void* buffer, int size, Clock::time_point deadline, Clock::time_point now)
{
    const std::uint64_t exchange = m_exchange;
    // The descriptor watched; -1 makes the wait a plain sleep.
    int fd = m_replySocket;
    bool looked = false; // the socket was read in this wait
    for (bool first = true;; first = false) {
        if (DeliverQueued(buffer, size))
            return 0;
        if (!first)
            now = Clock::now();
        // The last look at the clock is near enough the wait's end for the hook's rhythm.
        m_lastWaitEnd = now;
        if (m_waitHook && now >= m_hookDue) {
            // What came meanwhile is read first: the hook may take a while (painting).
            if (fd >= 0 && Receive(fd, false) == Receipt::Broken)
                fd = -1;
            // A copy, so that a hook that replaces itself is not destroyed while it runs.
            const std::function<void()> hook = m_waitHook;
            hook();
            if (m_exchange != exchange)
                return -1;
            m_hookDue = Clock::now() + kWaitStep;
            continue;
        }
        if (now >= deadline) {
            if (fd < 0 || looked)
                return -1;
            // A wait without time still takes what has already arrived.
            looked = true;
            if (Receive(fd, false) == Receipt::Broken)
                fd = -1;
            continue;
        }
        const auto wakeAt = m_waitHook ? std::min(deadline, m_hookDue) : deadline;
        looked = true;
        if (fd < 0) {
            std::this_thread::sleep_for(wakeAt - now);
        } else if (deadline - now > kPreciseStretch) {
            // The receive itself is the wait: a single system call when the answer comes.
            Receipt receipt = Receipt::Nothing;
            if (m_bRun && m_queue.empty()) {
                if (ReceiveAndDeliver(fd, buffer, size, receipt))
                    return 0;
            } else {
                receipt = Receive(fd, true);
            }
            if (receipt == Receipt::Broken)
                fd = -1;
        } else if (PollAndReceive(fd, wakeAt) == Receipt::Broken) {
            fd = -1;
        }
    }
}

CComm::Receipt CComm::PollAndReceive(int fd, Clock::time_point until)
{
    const int sliceMs = MsUntil(until);
    pollfd entry{fd, POLLIN, 0};
    const int ready = poll(&entry, 1, sliceMs);
    if (ready > 0) {
        if ((entry.revents & (POLLIN | POLLERR)) != 0)
            return Receive(fd, false); // a pending error is consumed by the read
        return Receipt::Broken;        // POLLNVAL or POLLHUP: nothing will come
    }
    if (ready < 0 && errno != EINTR)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(sliceMs, 10)));
    return Receipt::Nothing;
}

struct CComm::ReceiveHeaders {
    mmsghdr messages[kSlots];
    iovec parts[kSlots];
    sockaddr_in from[kSlots];
    alignas(cmsghdr) unsigned char control[kSlots][CMSG_SPACE(sizeof(in_pktinfo))];

    explicit ReceiveHeaders(std::uint8_t* slots)
    {
        for (unsigned i = 0; i < kSlots; ++i) {
            parts[i] = {slots + i * kSlotSize, kSlotSize};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &from[i];
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_control = control[i];
        }
    }
    // The lengths the system changes on every receive.
    void Reset(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            messages[i].msg_hdr.msg_namelen = sizeof from[i];
            messages[i].msg_hdr.msg_controllen = sizeof control[i];
        }
    }
};

bool CComm::PrepareReceive(int fd, bool block)
{
    if (!m_slots) {
        m_slots.reset(new std::uint8_t[kSlots * kSlotSize]);
        m_headers = std::make_unique<ReceiveHeaders>(m_slots.get());
    }
    if (block && !m_bReplyTimeoutSet) {
        // One hook interval; never 0, which would mean no time-out at all.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(kWaitStep);
        const timeval wait{0, static_cast<suseconds_t>(us.count())};
        m_bReplyTimeoutSet = setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0;
        block = m_bReplyTimeoutSet;
    }
    return block;
}

CComm::Receipt CComm::Receive(int fd, bool block)
{
    block = PrepareReceive(fd, block);
    if (m_bRun)
        return ReceiveOne(fd, block);
    Receipt receipt = Receipt::Nothing;
    // MSG_TRUNC gives each datagram's full length, so an oversize one is known as such.
    // MSG_WAITFORONE waits for the first datagram only and takes what else is there.
    int flags = MSG_TRUNC | (block ? MSG_WAITFORONE : MSG_DONTWAIT);
    while (m_queue.size() < kMaxQueued && m_queuedBytes < kMaxQueuedBytes) {
        const auto room =
            static_cast<unsigned>(std::min<std::size_t>(kSlots, kMaxQueued - m_queue.size()));
        m_headers->Reset(room);
        mmsghdr* const messages = m_headers->messages;
        const sockaddr_in* const from = m_headers->from;
        const int n = recvmmsg(fd, messages, room, flags, nullptr);
        if (n < 0)
            return ReceiveBroken() ? Receipt::Broken : receipt;
        for (unsigned i = 0; i < static_cast<unsigned>(n); ++i)
            Enqueue(m_slots.get() + i * kSlotSize, messages[i].msg_len, from[i],
                    ArrivalInterface(messages[i].msg_hdr));
        receipt = Receipt::Read;
        if (static_cast<unsigned>(n) < room)
            return receipt; // the socket is drained
        flags = MSG_TRUNC | MSG_DONTWAIT;
    }
    return receipt;
}

CComm::Receipt CComm::ReceiveOne(int fd, bool block)
{
    if (m_queue.size() >= kMaxQueued || m_queuedBytes >= kMaxQueuedBytes)
        return Receipt::Nothing;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = recvfrom(fd, m_slots.get(), kSlotSize, MSG_TRUNC | (block ? 0 : MSG_DONTWAIT),
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0)
        return ReceiveBroken() ? Receipt::Broken : Receipt::Nothing;
    Enqueue(m_slots.get(), static_cast<std::size_t>(n), from, 0);
    return Receipt::Read;
}

bool CComm::ReceiveAndDeliver(int fd, void* buffer, int size, Receipt& receipt)
{
    const bool block = PrepareReceive(fd, true);
    // Only what the wait admits is read; MSG_TRUNC still gives a longer datagram's length.
    const std::size_t room = std::min(static_cast<std::size_t>(size), kSlotSize);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n = recvfrom(fd, m_slots.get(), room, MSG_TRUNC | (block ? 0 : MSG_DONTWAIT),
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) {
        receipt = ReceiveBroken() ? Receipt::Broken : Receipt::Nothing;
        return false;
    }
    receipt = Receipt::Read;
    const auto length = static_cast<std::size_t>(n);
    if (!Admits(from) || length > room)
        return false;
    Deliver(buffer, m_slots.get(), length, from, 0);
    return true;
}

bool CComm::Admits(const sockaddr_in& from) const
{
    return m_peerFilter.empty() || std::find(m_peerFilter.begin(), m_peerFilter.end(),
                                             from.sin_addr.s_addr) != m_peerFilter.end();
}

void CComm::Deliver(void* buffer, const void* bytes, std::size_t length, const sockaddr_in& from,
                    unsigned interfaceIndex)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::copy_n(static_cast<const unsigned char*>(bytes), length, out);
    out[length] = 0;
    m_lastSender = from;
    m_nLastLength = static_cast<int>(length);
    m_nLastInterface = interfaceIndex;
}

bool CComm::ReceiveBroken()
{
    // EAGAIN: nothing (more) came in time; EINTR: a signal. A pending error is consumed.
    return errno == EBADF || errno == ENOTSOCK || errno == EFAULT || errno == EINVAL;
}

void CComm::Enqueue(const std::uint8_t* slot, std::size_t length, const sockaddr_in& from,
                    unsigned interfaceIndex)
{
    const std::size_t kept = std::min(length, kSlotSize);
    m_queue.push_back(
        {std::string(reinterpret_cast<const char*>(slot), kept), length, from, interfaceIndex});
    m_queuedBytes += kept;
}

bool CComm::DeliverQueued(void* buffer, int size)
{
    while (!m_queue.empty()) {
        const Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= next.bytes.size();
        if (!Admits(next.from) || next.length > static_cast<std::size_t>(size) ||
            next.length > next.bytes.size())
            continue;
        Deliver(buffer, next.bytes.data(), next.length, next.from, next.interfaceIndex);
        return true;
    }
    return false;
}

bool CComm::ReadAhead()
{
    if (m_queue.empty() && m_replySocket >= 0)
        Receive(m_replySocket, false);
    return !m_queue.empty();
}

std::optional<std::uint32_t> CComm::Dropped() const
{
    if (m_replySocket < 0)
        return std::nullopt;
    // The socket's own count of datagrams it dropped (Linux 4.12 and later).
    std::uint32_t info[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof info;
    if (getsockopt(m_replySocket, SOL_SOCKET, SO_MEMINFO, info, &length) != 0 ||
        length < (SK_MEMINFO_DROPS + 1) * sizeof info[0])
        return std::nullopt;
    return info[SK_MEMINFO_DROPS];
}

void CComm::BeginRun()
{
    if (m_bRun)
        return;
    m_bRun = true;
    if (m_replySocket >= 0) {
        const int off = 0;
        setsockopt(m_replySocket, IPPROTO_IP, IP_PKTINFO, &off, sizeof off);
    }
    ConnectToDestination();
}

void CComm::ConnectToDestination()
{
    if (m_broadcastSocket < 0 || m_destinations.size() != 1 || m_interfaces.size() > 1)
        return;
    const bool via = !m_interfaces.empty();
    if (via) {
        // The interface a connection's route leaves by; the system takes it at connect().
        const auto index = static_cast<int>(htonl(m_interfaces.front().index));
        if (setsockopt(m_broadcastSocket, IPPROTO_IP, IP_UNICAST_IF, &index, sizeof index) != 0)
            return;
    }
    m_bConnected = true; // from here on Disconnect undoes what was set
    const sockaddr_in& to = m_destinations.front();
    bool connected =
        connect(m_broadcastSocket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    if (connected && via) {
        // A system that routed the connection by another interface chose another source
        // address; the requests then go out as the first one did.
        sockaddr_in local{};
        socklen_t length = sizeof local;
        connected =
            getsockname(m_broadcastSocket, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_addr.s_addr == m_interfaces.front().address;
    }
    if (!connected)
        Disconnect();
}

void CComm::Disconnect()
{
    if (!m_bConnected)
        return;
    sockaddr none{};
    none.sa_family = AF_UNSPEC;
    connect(m_broadcastSocket, &none, sizeof none);
    if (!m_interfaces.empty()) {
        const int any = 0;
        setsockopt(m_broadcastSocket, IPPROTO_IP, IP_UNICAST_IF, &any, sizeof any);
    }
    m_bConnected = false;
}

void CComm::EndExchange()
{
    CloseReplySocket();
}

void CComm::Close()
{
    CloseReplySocket();
    if (m_broadcastSocket >= 0)
        close(m_broadcastSocket);
    m_broadcastSocket = -1;
}

void CComm::CloseReplySocket()
{
    if (m_replySocket >= 0)
        close(m_replySocket);
    m_replySocket = -1;
    m_queue.clear();
    m_queuedBytes = 0;
    ++m_exchange;
    m_bRun = false;
    Disconnect();
}

bool CComm::SetDestinations(std::vector<std::string> addresses)
{
    std::vector<sockaddr_in> destinations;
    for (const std::string& text : addresses) {
        in_addr address{};
        // inet_pton takes exactly four decimal parts, unlike inet_addr's shorter and octal forms.
        if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &address) != 1)
            return false;
        destinations.push_back(Ipv4Endpoint(address.s_addr, kAppliancePort));
    }
    if (destinations.empty())
        destinations.push_back(Ipv4Endpoint(INADDR_BROADCAST, kAppliancePort));
    Disconnect(); // a run goes on to the new destinations as any request does
    m_destinations = std::move(destinations);
    return true;
}

void CComm::SetPeerFilter(std::vector<in_addr_t> addresses)
{
    m_peerFilter = std::move(addresses);
}

void CComm::ClearPeerFilter()
{
    m_peerFilter.clear();
}

void CComm::SetFailureReporter(std::function<void(const TransportFailure&)> reporter)
{
    m_failureReporter = std::move(reporter);
}

void CComm::SetInterfaces(std::vector<NetInterface> interfaces)
{
    Disconnect();
    m_interfaces = std::move(interfaces);
}

void CComm::SetWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
}

void CComm::Report(const TransportFailure& failure) const
{
    if (m_failureReporter) {
        const auto reporter = m_failureReporter; // may replace itself while its box is open
        reporter(failure);
    }
}
