// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a measured span of the benchmark went: its wall time, the CPU time of the sending
// thread and of the answering process, and, when asked, the system calls of each. For the
// span the sending thread bears the measurement's name, so that a profiler's samples of it
// (perf report --comm NAME) are told apart from the rest of the benchmark.

#include <chrono>
#include <optional>
#include <sys/types.h>

#include "CpuTime.h"
#include "SystemCalls.h"
#include "TransferRun.h"

class SpanMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the span now, in the sending thread; `peer` is the answering process. `name`:
    // at most 15 characters.
    SpanMeter(const char* name, pid_t peer, bool countCalls);
    ~SpanMeter(); // the thread's name again
    SpanMeter(const SpanMeter&) = delete;
    SpanMeter& operator=(const SpanMeter&) = delete;
    // Ends it and fills in `run`; `end` when the span ended earlier than this call.
    void End(TransferRun& run, std::optional<Clock::time_point> end = std::nullopt);

private:
    char m_oldName[16] = {};
    std::optional<SystemCallCount> m_selfCalls;
    std::optional<SystemCallCount> m_peerCalls;
    CpuSplit m_cpu;
    Clock::time_point m_start;
};
