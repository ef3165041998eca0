// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine's ceiling for the acknowledged transfer's pattern: one 1029-byte datagram out,
// its "RSOK:<seq>" acknowledgement back, then the next, over sockets set up as the transport's
// and the emulator's are, between this process and a forked child.

#include <cstdint>
#include <string>

#include "ChildProcess.h"
#include "TransferRun.h"

// A forked child that answers every 1029-byte datagram with "RSOK:<seq>" and its NUL, the way
// an acknowledging appliance does, and ignores every other datagram. Its sockets are
// kx20-appliance's: it listens on one (SO_REUSEADDR, a large receive buffer) and answers from
// another, bound to 127.0.0.1 and connected to the sender it answers. It ends by itself after
// `idleMs` without a datagram or `lifetimeSeconds` in all.
class AckResponder {
public:
    // Listens on `address`:`port`. `replyPort` 0 answers to the sender's own port, otherwise to
    // that port of the sender's address.
    bool Start(const std::string& address, std::uint16_t port, std::uint16_t replyPort, int idleMs,
               unsigned lifetimeSeconds, std::string& error);
    void Stop();
    pid_t Pid() const { return m_child.Pid(); }

private:
    ChildProcess m_child;
};

// Runs `exchanges` lock-step exchanges against a fresh responder on the transport's ports, set
// up as CComm sets up a run of chunks: a sending socket with SO_BROADCAST connected to
// `destination`:7788 (send), and a reply socket bound to port 7789 with the transport's
// receive buffer (recv). Each wait for an acknowledgement is bounded (SO_RCVTIMEO); a lost one
// fails the run. `countCalls`: the system calls of both sides are counted too.
TransferRun RunLockStep(int exchanges, const std::string& destination, int waitMs, bool countCalls);
