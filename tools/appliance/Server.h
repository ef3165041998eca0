#pragma once

// The socket loop: one listening socket on the request port (shared with other emulators
// through SO_REUSEADDR), one sending socket per appliance bound to its own address, and a
// queue of delayed replies. Each reply goes to the request's source address at the reply port.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <map>
#include <netinet/in.h>
#include <string>
#include <vector>

#include "Dispatcher.h"
#include "Trace.h"

struct ServerOptions {
    std::string bindAddress = "0.0.0.0";
    std::uint16_t port = 7788;
    std::uint16_t replyPort = 7789;
};

class Server {
public:
    Server(ServerOptions options, Dispatcher& dispatcher, Trace& trace);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    // Opens every socket; on failure returns false with the reason in `error`.
    bool Open(std::string& error);
    // The listening socket's receive buffer as the kernel reports it (twice the size set).
    int ReceiveBufferBytes() const { return m_rcvbuf; }
    // The kernel granted less than was asked for.
    bool ReceiveBufferCapped() const;

    // Serves until `stop` becomes non-zero or `deadline` passes. SIGINT and SIGTERM must be
    // blocked by the caller: they are let through only while the loop waits, so a signal can
    // never slip in between the check of `stop` and the wait.
    void Run(const volatile std::sig_atomic_t& stop,
             std::chrono::steady_clock::time_point deadline);

    int Violations() const { return m_violations; }
    std::size_t PendingReplies() const { return m_pending.size(); }

private:
    struct Pending {
        std::size_t appliance;
        Reply reply;
        sockaddr_in to;
    };

    void ReceiveAvailable();
    void HandleDatagram(std::span<const std::uint8_t> datagram, const sockaddr_in& from);
    void SendDue();
    void SendNow(const Pending& p);
    int WaitMs(std::chrono::steady_clock::time_point deadline) const;

    ServerOptions m_options;
    Dispatcher& m_dispatcher;
    Trace& m_trace;
    int m_listen = -1;
    std::vector<int> m_send; // by appliance index
    int m_rcvbuf = 0;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(65536); // any UDP datagram
    int m_violations = 0;
    std::multimap<std::chrono::steady_clock::time_point, Pending> m_pending;
};
