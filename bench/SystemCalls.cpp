// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCalls.h"

#include <cstring>
#include <fstream>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The tracepoint's id, from tracefs where it is mounted; nothing without one.
std::optional<std::uint64_t> SysEnterId()
{
    for (const char* path : {"/sys/kernel/tracing/events/raw_syscalls/sys_enter/id",
                             "/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id"}) {
        std::ifstream in(path);
        std::uint64_t id = 0;
        if (in >> id)
            return id;
    }
    return std::nullopt;
}

} // namespace

SystemCallCount::SystemCallCount(pid_t tid)
{
    const std::optional<std::uint64_t> id = SysEnterId();
    if (!id)
        return;
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.config = *id;
    const long fd = syscall(SYS_perf_event_open, &attr, tid, -1, -1, PERF_FLAG_FD_CLOEXEC);
    m_fd = fd >= 0 ? static_cast<int>(fd) : -1;
}

SystemCallCount::~SystemCallCount()
{
    if (m_fd >= 0)
        close(m_fd);
}

std::optional<std::uint64_t> SystemCallCount::Read() const
{
    std::uint64_t count = 0;
    if (m_fd < 0 || read(m_fd, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return std::nullopt;
    return count;
}
