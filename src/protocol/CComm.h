// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The UDP transport: every request leaves as a broadcast datagram to port 7788, every answer is
// received on a socket bound to local port 7789. One exchange is one Broadcast, any number of
// further requests (BroadcastInExchange) and WaitReply calls, and one EndExchange; each exchange
// has a reply socket of its own.
//
// Single-threaded by design: every member, the wait hook and the reporter run in the caller's
// thread. A wait sleeps in the exchange's socket itself (a receive with a time-out, and poll()
// for the last stretch before the deadline), so there is no receive thread to cancel, and a
// lost reply cannot leave port 7789 held.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "protocol/NetInterfaces.h"
#include "protocol/TransportFailure.h"

class CComm {
public:
    static constexpr std::uint16_t kAppliancePort = 7788; // destination of every request
    static constexpr std::uint16_t kReplyPort = 7789;     // local port of every reply socket

    CComm();
    ~CComm(); // closes
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // Creates the broadcast socket (any address, a port of the system's choice, broadcasting
    // permitted). Failures are reported ("Client binderror", "Set socket options fail") and the
    // transport goes on; its sends then fail. Opening an open transport closes it first.
    void Open();

    // Starts an exchange: closes a reply socket left open by an unended exchange, creates a
    // fresh one bound to 0.0.0.0:7789 ("Bind error" when the port is held; the exchange then
    // receives nothing), and sends `length` bytes as one datagram to every destination
    // ("Client sendto fail", once, when a destination does not take them all).
    void Broadcast(const void* data, std::size_t length);

    // Sends `length` bytes as one more request of the current exchange: its reply socket and
    // what that has received stay, so answers to earlier requests of the exchange are still
    // read (and told apart by the caller). Without a reply socket (none yet, or its bind
    // failed) one is made first, as Broadcast makes it.
    void BroadcastInExchange(const void* data, std::size_t length);

    // Waits for one datagram of at most `size` bytes on the exchange's reply socket, for
    // `timeoutMs` scaled by ScaledTimeoutMs. 0: the datagram is in `buffer`, followed by a zero
    // byte, so `buffer` holds `size` + 1 bytes. -1: none came in time; `buffer` is untouched.
    // A datagram longer than `size`, or from an address the peer filter excludes, is discarded
    // and the wait goes on. Datagrams queued between waits come in order of arrival. Without a
    // reply socket the wait sleeps out its time-out. If the wait hook ends the exchange (or
    // starts another, or closes), the wait returns -1 at once. A null buffer or a negative size
    // returns -1 at once.
    int WaitReply(void* buffer, int size, int timeoutMs);
    // The same wait, up to a point in time the caller has already scaled.
    int WaitReplyUntil(void* buffer, int size, std::chrono::steady_clock::time_point deadline);
    // The same, with `now` the caller's own reading of the clock, taken just before: a wait
    // once a chunk then reads the clock once.
    int WaitReplyUntil(void* buffer, int size, std::chrono::steady_clock::time_point deadline,
                       std::chrono::steady_clock::time_point now);

    // Turns the current exchange into a run of requests to its one destination whose answers
    // need not say their interface (a package's chunks): the broadcast socket is connected to
    // that destination, out of the one interface if one is set, so a request leaves without a
    // route lookup of its own, and a wait reads one datagram at a time without its arrival
    // interface (LastInterface is then 0). The datagrams are the same. With more than one
    // destination or interface, or after SetDestinations or SetInterfaces, requests leave as
    // outside a run. The end of the exchange (EndExchange, Broadcast, Close) ends the run.
    void BeginRun();

    // True when datagrams are read ahead for the next waits: ones read before, or else what
    // the exchange's reply socket holds now, moved there without waiting (within the bounds
    // below). Called before other work during an exchange, so that a burst of answers finds
    // room while that work runs.
    bool ReadAhead();

    // Datagrams the system turned away from the exchange's reply socket since it was made,
    // mostly for want of room in its receive buffer: answers that no wait will see. Nothing
    // without a reply socket, or when the system does not say.
    std::optional<std::uint32_t> Dropped() const;

    // Closes the exchange's reply socket, dropping whatever it still holds (also what was read
    // ahead). Harmless without one.
    void EndExchange();

    // Closes both sockets. Idempotent. Destinations, peer filter, hook and reporter stay.
    void Close();

    // Receives each transport failure with the cause the system gave; the operation goes on
    // after it returns. Default: none.
    void SetFailureReporter(std::function<void(const TransportFailure&)> reporter);

    // Every request leaves once through each of these interfaces, to every destination (the
    // interface is chosen per datagram, so no root is needed), for example the limited
    // broadcast out of every network of the computer. Empty (the default): the system's
    // routes choose one interface per destination.
    void SetInterfaces(std::vector<NetInterface> interfaces);

    // Every request goes to each of these IPv4 addresses (dotted, four decimal parts) at port
    // 7788 instead of 255.255.255.255. An empty list restores the default. false, and the
    // destinations unchanged, when any text is not such an address.
    bool SetDestinations(std::vector<std::string> addresses);

    // Once set, only datagrams whose source address (network byte order) is in the list are
    // delivered; others are discarded. An empty list is the same as ClearPeerFilter.
    void SetPeerFilter(std::vector<in_addr_t> addresses);
    void ClearPeerFilter();

    // Source address and port of the last datagram delivered since Open; all zero before one.
    sockaddr_in LastSender() const { return m_lastSender; }
    // Number of bytes of the last datagram delivered since Open (its length is never part of
    // the reply itself: a short reply is told apart by it).
    int LastReplyLength() const { return m_nLastLength; }
    // Index of the interface the last datagram delivered since Open came in on; 0 before one.
    unsigned LastInterface() const { return m_nLastInterface; }

    // Called about every kWaitStep while a wait runs (so a window can keep painting); waits
    // that follow each other closely keep one rhythm, so answers that each end a wait at once
    // cannot hold the hook off. Without a hook the wait sleeps until its deadline.
    void SetWaitHook(std::function<void()> hook);
    // The rhythm of the wait hook, and of whatever a caller keeps in step with it.
    static constexpr std::chrono::milliseconds kWaitStep{25};

    // Bounds of the datagrams read ahead from the reply socket and not yet delivered: room for
    // a search's 10000 answers.
    static constexpr std::size_t kMaxQueued = 16384;
    static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;
    // The receive buffer asked for each reply socket. The system counts each datagram with its
    // bookkeeping (about 1.3 KiB for an answer of 224 bytes on loopback) against twice this.
    static constexpr int kReplySocketBuffer = 8 * 1024 * 1024;

private:
    using Clock = std::chrono::steady_clock;
    struct Queued {
        // The bytes as a string: one as short as an acknowledgement needs no allocation.
        std::string bytes;
        std::size_t length; // the datagram's full length (more than bytes when it was cut)
        sockaddr_in from;
        unsigned interfaceIndex; // where it came in; 0 when the system did not say
    };
    enum class Receipt { Read, Nothing, Broken };
    // Moves what the socket holds into the queue, within its bounds, so that a burst of
    // answers (hundreds of appliances at once) is not lost in the socket's own small buffer
    // while the caller handles the earlier ones. `block`: first waits for one datagram, up to
    // the socket's receive time-out (one hook interval).
    Receipt Receive(int fd, bool block);
    // Waits for the socket until `until` with poll(), then reads what came.
    Receipt PollAndReceive(int fd, Clock::time_point until);
    int Wait(void* buffer, int size, Clock::time_point deadline, Clock::time_point now);
    // Delivers the oldest queued datagram the filter and `size` admit; the ones before it that
    // they do not admit are discarded. False when none is left.
    bool DeliverQueued(void* buffer, int size);
    void Report(const TransportFailure& failure) const;
    // Sends one datagram out of interface `via`; the result of sendmsg.
    ssize_t SendVia(const void* data, std::size_t length, const sockaddr_in& destination,
                    const NetInterface& via) const;
    void OpenReplySocket();
    // Connects the broadcast socket to the only destination, out of the only interface if one
    // is set; when that is not possible the socket stays as it was.
    void ConnectToDestination();
    // Undoes ConnectToDestination; to be called before m_interfaces changes.
    void Disconnect();
    // Allocates the slots and sets the receive time-out a blocking receive needs; false when
    // the receive cannot block.
    bool PrepareReceive(int fd, bool block);
    // Receives one datagram into the queue, as Receive does for a run.
    Receipt ReceiveOne(int fd, bool block);
    // In a run with nothing queued: receives one datagram and delivers it at once, as
    // DeliverQueued would have; true when it was delivered into `buffer`. A datagram the
    // filter or `size` does not admit is discarded. `receipt`: how the receive ended.
    bool ReceiveAndDeliver(int fd, void* buffer, int size, Receipt& receipt);
    // Whether the peer filter lets a datagram from `from` through.
    bool Admits(const sockaddr_in& from) const;
    // Hands over one datagram: its bytes and a NUL into `buffer`, and what the Last* say.
    void Deliver(void* buffer, const void* bytes, std::size_t length, const sockaddr_in& from,
                 unsigned interfaceIndex);
    // After a failed receive: true when no receive on that socket can succeed.
    static bool ReceiveBroken();
    // Queues a datagram of `length` bytes received into `slot`.
    void Enqueue(const std::uint8_t* slot, std::size_t length, const sockaddr_in& from,
                 unsigned interfaceIndex);
    void SendToDestinations(const void* data, std::size_t length);
    void CloseReplySocket();

    int m_broadcastSocket = -1;
    int m_replySocket = -1;
    bool m_bReplyTimeoutSet = false; // the reply socket's receive time-out is set
    bool m_bRun = false;             // the exchange is a run (BeginRun)
    // The broadcast socket is connected to m_destinations[0], out of m_interfaces[0] if any
    // (IP_UNICAST_IF).
    bool m_bConnected = false;
    // Changes whenever the reply socket is replaced or closed, so a wait can tell that its hook
    // ended the exchange even if a new socket got the same descriptor number.
    std::uint64_t m_exchange = 0;
    std::vector<sockaddr_in> m_destinations;
    std::vector<in_addr_t> m_peerFilter; // empty: any sender
    // Datagrams are read here first, several with one call; each slot takes the largest UDP
    // payload. Made on first use, and left uninitialised: only what arrives is written.
    static constexpr unsigned kSlots = 32;
    static constexpr std::size_t kSlotSize = 65536;
    std::unique_ptr<std::uint8_t[]> m_slots;
    // What one call of recvmmsg fills: its headers point at the slots once, so a wait for one
    // acknowledgement sets two lengths a slot instead of building every header anew.
    struct ReceiveHeaders;
    std::unique_ptr<ReceiveHeaders> m_headers;
    // Datagrams of this exchange read from its socket, in order of arrival.
    std::deque<Queued> m_queue;
    std::size_t m_queuedBytes = 0;
    sockaddr_in m_lastSender{};
    int m_nLastLength = 0;
    unsigned m_nLastInterface = 0;
    std::vector<NetInterface> m_interfaces; // empty: the system's routes choose
    std::function<void(const TransportFailure&)> m_failureReporter;
    std::function<void()> m_waitHook;
    Clock::time_point m_hookDue{};     // when the hook is to run next
    Clock::time_point m_lastWaitEnd{}; // when the last wait returned
};
