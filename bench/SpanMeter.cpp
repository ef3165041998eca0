// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpanMeter.h"

#include <sys/prctl.h>

SpanMeter::SpanMeter(const char* name, pid_t peer, bool countCalls) : m_cpu(peer)
{
    prctl(PR_GET_NAME, m_oldName);
    prctl(PR_SET_NAME, name);
    if (countCalls) {
        m_selfCalls.emplace(0);
        m_peerCalls.emplace(peer);
    }
    m_start = Clock::now();
}

SpanMeter::~SpanMeter()
{
    prctl(PR_SET_NAME, m_oldName);
}

void SpanMeter::End(TransferRun& run, std::optional<Clock::time_point> end)
{
    const Clock::time_point now = Clock::now();
    m_cpu.End();
    if (m_selfCalls)
        run.selfCalls = m_selfCalls->Read();
    if (m_peerCalls)
        run.peerCalls = m_peerCalls->Read();
    run.seconds = std::chrono::duration<double>(end.value_or(now) - m_start).count();
    run.selfCpu = m_cpu.Self();
    run.peerCpu = m_cpu.Peer();
}
