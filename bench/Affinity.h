// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CPUs the benchmark runs on. Children started afterwards (forked or executed) inherit
// the set, so a pinned measurement puts both ends of every exchange on one CPU.

#include <optional>
#include <sched.h>
#include <string>

class Affinity {
public:
    // The set the process may use now.
    static std::optional<Affinity> Current();
    // Only `cpu`; nothing when it is not in this set.
    std::optional<Affinity> Only(int cpu) const;
    int First() const;
    // Makes this the set of the calling process; false when the system refuses.
    bool Apply() const;
    // "N (a,b,c)".
    std::string Text() const;

private:
    cpu_set_t m_set{};
};
