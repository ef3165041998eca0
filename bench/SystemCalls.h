// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counts the system calls one thread enters, from the kernel's raw_syscalls:sys_enter
// tracepoint (a perf counter; needs tracefs and the right to trace that thread). Counting adds
// a little to every system call, so the benchmark counts in an untimed run only.

#include <cstdint>
#include <optional>
#include <sys/types.h>

class SystemCallCount {
public:
    // Starts counting for thread `tid` (0: the calling thread); unknown when the system refuses.
    explicit SystemCallCount(pid_t tid);
    ~SystemCallCount();
    SystemCallCount(const SystemCallCount&) = delete;
    SystemCallCount& operator=(const SystemCallCount&) = delete;

    // The calls entered since the start; nothing when unknown.
    std::optional<std::uint64_t> Read() const;

private:
    int m_fd = -1;
};
