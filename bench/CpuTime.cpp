// SPDX-License-Identifier: GPL-3.0-or-later
#include "CpuTime.h"

#include <fstream>
#include <string>

namespace {

// The first field of a schedstat file: nanoseconds on a CPU.
std::optional<double> ScheduledSeconds(const std::string& path)
{
    std::ifstream in(path);
    unsigned long long ns = 0;
    if (!(in >> ns))
        return std::nullopt;
    return static_cast<double>(ns) / 1e9;
}

std::optional<double> ProcessCpuSeconds(pid_t pid)
{
    return ScheduledSeconds("/proc/" + std::to_string(pid) + "/schedstat");
}

} // namespace

std::optional<double> ThreadCpuSeconds()
{
    // thread-self means whichever thread reads it, so the constructor and End() have to run on the
    // same thread for the difference to mean anything.
    return ScheduledSeconds("/proc/thread-self/schedstat");
}

CpuSplit::CpuSplit(pid_t peer)
    : m_peerPid(peer), m_selfStart(ThreadCpuSeconds()), m_peerStart(ProcessCpuSeconds(peer))
{
}

// Call this while the peer still exists, since its /proc entry goes away once it is reaped. A
// figure needs both its start and end reading; otherwise it stays at -1.
void CpuSplit::End()
{
    const std::optional<double> self = ThreadCpuSeconds();
    const std::optional<double> peer = ProcessCpuSeconds(m_peerPid);
    if (self && m_selfStart)
        m_self = *self - *m_selfStart;
    if (peer && m_peerStart)
        m_peer = *peer - *m_peerStart;
}
