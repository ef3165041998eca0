#include "protocol/CComm.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "protocol/TimeScale.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kHookInterval = std::chrono::milliseconds(25);

sockaddr_in Endpoint(in_addr_t address, std::uint16_t port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_addr.s_addr = address;
    endpoint.sin_port = htons(port);
    return endpoint;
}

int BindTo(int fd, in_addr_t address, std::uint16_t port)
{
    const sockaddr_in endpoint = Endpoint(address, port);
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

} // namespace

CComm::CComm() : m_destinations{Endpoint(INADDR_BROADCAST, kAppliancePort)} {}

CComm::~CComm()
{
    Close();
}

void CComm::Open()
{
    Close();
    m_lastSender = {};
    m_nLastLength = 0;
    // There is no socket library to start on this platform, so "%d is the err" cannot occur.
    m_broadcastSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // A socket that could not be made fails these calls too, and is reported by them.
    if (BindTo(m_broadcastSocket, htonl(INADDR_ANY), 0) == -1)
        Report("Client binderror");
    const int on = 1;
    if (setsockopt(m_broadcastSocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        Report("Set socket options fail");
}

void CComm::Broadcast(const void* data, std::size_t length)
{
    CloseReplySocket();
    // No SO_REUSEADDR: another holder of port 7789 must make this bind fail, not share the port.
    // The socket exists before the request leaves, so an immediate answer is queued on it.
    m_replySocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_replySocket >= 0) {
        // Room for a burst of answers (best effort: the system caps it at net.core.rmem_max).
        const int bytes = kReplySocketBuffer;
        setsockopt(m_replySocket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    if (m_replySocket >= 0 && BindTo(m_replySocket, htonl(INADDR_ANY), kReplyPort) != 0) {
        close(m_replySocket);
        m_replySocket = -1;
    }
    if (m_replySocket < 0)
        Report("Bind error");

    bool sent = true;
    for (const sockaddr_in& destination : m_destinations) {
        const ssize_t n =
            sendto(m_broadcastSocket, data, length, 0,
                   reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
        if (n < 0 || static_cast<std::size_t>(n) != length)
            sent = false;
    }
    if (!sent)
        Report("Client sendto fail");
}

int CComm::WaitReply(void* buffer, int size, int timeoutMs)
{
    if (buffer == nullptr || size < 0)
        return -1;
    const auto start = Clock::now();
    const auto deadline =
        start + std::chrono::milliseconds(ScaledTimeoutMs(std::max(timeoutMs, 0)));
    auto nextHook = start + kHookInterval;
    const std::uint64_t exchange = m_exchange;
    // The descriptor watched; -1 (which poll ignores) makes the wait a plain sleep.
    int fd = m_replySocket;

    // A reply that is already queued needs no poll.
    if (DeliverQueued(buffer, size))
        return 0;
    if (fd >= 0) {
        if (!Drain(fd))
            fd = -1;
        if (DeliverQueued(buffer, size))
            return 0;
    }

    for (;;) {
        const auto wakeAt = m_waitHook ? std::min(deadline, nextHook) : deadline;
        const int sliceMs = MsUntil(wakeAt);
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, sliceMs);
        if (ready > 0) {
            if ((entry.revents & POLLIN) != 0) {
                if (!Drain(fd))
                    fd = -1;
                if (DeliverQueued(buffer, size))
                    return 0;
            } else if ((entry.revents & POLLERR) != 0) {
                // Reading the pending error clears it.
                int error = 0;
                socklen_t len = sizeof error;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
                    fd = -1;
            } else {
                fd = -1; // POLLNVAL or POLLHUP: nothing will come; sleep out the wait
            }
        } else if (ready < 0 && errno != EINTR) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(sliceMs, 10)));
        }

        auto now = Clock::now();
        if (m_waitHook && now >= nextHook) {
            // What came meanwhile is read first: the hook may take a while (painting).
            if (fd >= 0 && !Drain(fd))
                fd = -1;
            // A copy, so that a hook that replaces itself is not destroyed while it runs.
            const std::function<void()> hook = m_waitHook;
            hook();
            if (m_exchange != exchange)
                return -1;
            now = Clock::now();
            nextHook = now + kHookInterval;
        }
        if (now >= deadline)
            return -1;
    }
}

bool CComm::Drain(int fd)
{
    while (m_queue.size() < kMaxQueued && m_queuedBytes < kMaxQueuedBytes) {
        // MSG_TRUNC gives the datagram's full length, so an oversize one is known as such.
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t length =
            recvfrom(fd, m_scratch.data(), m_scratch.size(), MSG_TRUNC | MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (length < 0) {
            if (errno == EINTR)
                continue;
            // EAGAIN: drained. A pending error is consumed by the failed call.
            return !(errno == EBADF || errno == ENOTSOCK || errno == EFAULT || errno == EINVAL);
        }
        const auto kept = std::min(static_cast<std::size_t>(length), m_scratch.size());
        m_queue.push_back(
            {std::vector<std::uint8_t>(m_scratch.begin(),
                                       m_scratch.begin() + static_cast<std::ptrdiff_t>(kept)),
             static_cast<std::size_t>(length), from});
        m_queuedBytes += kept;
    }
    return true;
}

bool CComm::DeliverQueued(void* buffer, int size)
{
    while (!m_queue.empty()) {
        const Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= next.bytes.size();
        const bool unwanted =
            !m_peerFilter.empty() && std::find(m_peerFilter.begin(), m_peerFilter.end(),
                                               next.from.sin_addr.s_addr) == m_peerFilter.end();
        if (unwanted || next.length > static_cast<std::size_t>(size) ||
            next.length > next.bytes.size())
            continue;
        auto* out = static_cast<unsigned char*>(buffer);
        std::copy_n(next.bytes.data(), next.length, out);
        out[next.length] = 0;
        m_lastSender = next.from;
        m_nLastLength = static_cast<int>(next.length);
        return true;
    }
    return false;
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
}

void CComm::SetReporter(std::function<void(const std::string&)> reporter)
{
    m_reporter = std::move(reporter);
}

bool CComm::SetDestinations(std::vector<std::string> addresses)
{
    std::vector<sockaddr_in> destinations;
    for (const std::string& text : addresses) {
        in_addr address{};
        // inet_pton takes exactly four decimal parts, unlike inet_addr's shorter and octal forms.
        if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &address) != 1)
            return false;
        destinations.push_back(Endpoint(address.s_addr, kAppliancePort));
    }
    if (destinations.empty())
        destinations.push_back(Endpoint(INADDR_BROADCAST, kAppliancePort));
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

void CComm::SetWaitHook(std::function<void()> hook)
{
    m_waitHook = std::move(hook);
}

void CComm::Report(const char* text) const
{
    if (m_reporter) {
        const auto reporter = m_reporter; // may replace itself while its message box is open
        reporter(text);
    }
}
