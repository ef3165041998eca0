// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine's ceiling for the acknowledged transfer's pattern: one 1029-byte datagram out,
// its "RSOK:<seq>" acknowledgement back, then the next. Plain blocking sockets over loopback,
// one socket on each side for the whole run, between this process and a forked child.

#include <cstdint>
#include <string>

#include "ChildProcess.h"

// A forked child that answers every 1029-byte datagram with "RSOK:<seq>" and its NUL, the way
// an acknowledging appliance does, and ignores every other datagram. It ends by itself after
// `idleMs` without a datagram or `lifetimeSeconds` in all.
class AckResponder {
public:
    // Listens on `address`:`port` (0: a port of the system's choice). `replyPort` 0 answers
    // to the sender's own port, otherwise to that port of the sender's address.
    bool Start(const std::string& address, std::uint16_t port, std::uint16_t replyPort, int idleMs,
               unsigned lifetimeSeconds, std::string& error);
    void Stop();
    std::uint16_t Port() const { return m_port; }
    pid_t Pid() const { return m_child.Pid(); }

private:
    ChildProcess m_child;
    std::uint16_t m_port = 0;
};

struct LockStepRun {
    bool ok = false;
    std::string error;
    double seconds = 0;  // wall time of all exchanges
    double selfCpu = -1; // CPU time of this side and of the responder over them; -1 unknown
    double peerCpu = -1;
};

// Runs `exchanges` lock-step exchanges against a fresh responder on 127.0.0.1. Each wait for an
// acknowledgement is bounded (SO_RCVTIMEO); a lost one fails the run.
LockStepRun RunLockStep(int exchanges, int waitMs);
