// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/Deadline.h"

#include <cstdio>

#include "protocol/CComm.h"

Deadline::Deadline(std::optional<double> seconds) : m_seconds(seconds)
{
    if (seconds)
        m_end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(*seconds));
}

bool Deadline::Expired() const
{
    return m_end && Clock::now() >= *m_end;
}

std::string Deadline::Limit() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", m_seconds.value_or(0));
    return text;
}

CtlFailure Deadline::RanOut(const std::string& what) const
{
    return {kExitNoAnswer, "the time ran out (--timeout " + Limit() + ") " + what, true};
}

void Deadline::Watch(CComm& comm) const
{
    if (!Bounded())
        return;
    // The hook runs about every 25 ms of a wait; ending the exchange ends the wait.
    comm.SetWaitHook([this, &comm] {
        if (Expired())
            comm.EndExchange();
    });
}
