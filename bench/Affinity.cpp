// SPDX-License-Identifier: GPL-3.0-or-later
#include "Affinity.h"

// Reads the CPUs the scheduler may use for the caller, cuts them down and puts a set in force.
// Current() asks the kernel, Only() derives a one-CPU set from a member of this one, and Apply()
// installs the object it is called on, so a copy kept from Current() can undo a pinning.
std::optional<Affinity> Affinity::Current()
{
    Affinity a;
    CPU_ZERO(&a.m_set);
    if (sched_getaffinity(0, sizeof a.m_set, &a.m_set) != 0)
        return std::nullopt;
    return a;
}

std::optional<Affinity> Affinity::Only(int cpu) const
{
    // The range test comes first, so CPU_ISSET sees only indexes the set can hold.
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &m_set))
        return std::nullopt;
    Affinity a;
    CPU_ZERO(&a.m_set);
    CPU_SET(cpu, &a.m_set);
    return a;
}

int Affinity::First() const
{
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &m_set))
            return cpu;
    }
    return -1;
}

bool Affinity::Apply() const
{
    return sched_setaffinity(0, sizeof m_set, &m_set) == 0;
}

std::string Affinity::Text() const
{
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &m_set))
            continue;
        if (!list.empty())
            list += ',';
        list += std::to_string(cpu);
    }
    return std::to_string(CPU_COUNT(&m_set)) + " (" + list + ")";
}
