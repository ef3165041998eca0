// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CPU time as the scheduler counts it (in nanoseconds), to tell where the time of a pinned
// exchange goes: to this side, to the other side, or to neither.

#include <optional>
#include <sys/types.h>

// The CPU time, in seconds, that the calling thread has run so far; nothing where the system
// does not tell it.
std::optional<double> ThreadCpuSeconds();

// The CPU time of the calling thread and of one peer's main thread (the benchmark's peers are
// single-threaded) over a span of the benchmark.
class CpuSplit {
public:
    explicit CpuSplit(pid_t peer);
    // Ends the span; a figure stays unknown (negative) where the system does not tell it.
    void End();
    double Self() const { return m_self; }
    double Peer() const { return m_peer; }

private:
    pid_t m_peerPid;
    std::optional<double> m_selfStart;
    std::optional<double> m_peerStart;
    double m_self = -1;
    double m_peer = -1;
};
