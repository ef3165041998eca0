// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a measured span of the benchmark went: its wall time, the CPU time of the sending
// thread and of the answering process, and, when asked, the system calls of each.

#include <chrono>
#include <optional>
#include <sys/types.h>

#include "CpuTime.h"
#include "SystemCalls.h"
#include "TransferRun.h"

class SpanMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the span now, in the sending thread; `peer` is the answering process.
    SpanMeter(pid_t peer, bool countCalls);
    // Ends it and fills in `run`; `end` when the span ended earlier than this call.
    void End(TransferRun& run, std::optional<Clock::time_point> end = std::nullopt);

private:
    std::optional<SystemCallCount> m_selfCalls;
    std::optional<SystemCallCount> m_peerCalls;
    CpuSplit m_cpu;
    Clock::time_point m_start;
};
