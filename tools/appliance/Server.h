// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The socket loop: one listening socket on the request port (shared with other emulators
// through SO_REUSEADDR), one sending socket per appliance bound to its own address, and a
// queue of delayed replies. Each reply goes to the request's source address at the reply port;
// one without a delay leaves as soon as its request is handled. A sending socket stays
// connected to the last address it answered, so a run of answers to one wizard (a package's
// acknowledgements) leaves without a route lookup each.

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

    // Serves until `stop` becomes non-zero or `deadline` passes. A signal whose handler sets
    // `stop` ends the wait at once; one that comes just before a wait begins is seen when that
    // wait ends, within a quarter of a second. After a stop, what had already arrived is
    // handled before it returns.
    void Run(const volatile std::sig_atomic_t& stop,
             std::chrono::steady_clock::time_point deadline);

    int Violations() const { return m_violations; }
    // Datagrams sent whole since Open.
    std::uint64_t Sent() const { return m_sent; }
    std::size_t PendingReplies() const { return m_pending.size(); }

private:
    struct Pending {
        std::size_t appliance;
        Reply reply;
        sockaddr_in to;
    };

    // Waits up to `ms` (0: not at all) for one datagram and handles it; true when one came.
    bool ReceiveOne(int ms);
    void SetReceiveTimeout(int ms);
    void HandleDatagram(std::span<const std::uint8_t> datagram, const sockaddr_in& from);
    void SendDue();
    void SendNow(std::size_t appliance, const Reply& reply, const sockaddr_in& to);
    // "RSOK:<sequence>" with its NUL, built and sent without a Reply.
    void SendPlainAck(const Dispatcher::PlainAck& ack, const sockaddr_in& to);
    // Sends one datagram from `appliance`'s socket to `to`; the result of the send.
    ssize_t SendFrom(std::size_t appliance, const void* bytes, std::size_t size,
                     const sockaddr_in& to);
    // How long the next wait may last: up to the deadline or the next delayed reply.
    int WaitMs(std::chrono::steady_clock::time_point now,
               std::chrono::steady_clock::time_point deadline) const;

    ServerOptions m_options;
    Dispatcher& m_dispatcher;
    Trace& m_trace;
    int m_listen = -1;
    struct Sender {
        int fd = -1;
        sockaddr_in peer{}; // where the socket is connected to; all zero while it is not
    };
    std::vector<Sender> m_senders; // by appliance index
    int m_rcvbuf = 0;
    int m_timeoutMs = -1; // the listening socket's receive time-out, once set
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(65536); // any UDP datagram
    int m_violations = 0;
    std::uint64_t m_sent = 0;
    std::multimap<std::chrono::steady_clock::time_point, Pending> m_pending;
};
