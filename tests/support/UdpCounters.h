// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The UDP counters of the calling thread's network namespace (/proc/net/snmp): in a namespace
// of the benchmark's own they count its datagrams alone.

#include <optional>

struct UdpCounters {
    long in = 0;      // datagrams delivered to a socket
    long dropped = 0; // datagrams a full receive buffer (or a memory shortage) turned away
    long out = 0;     // datagrams sent

    // Nothing when the system does not give them.
    static std::optional<UdpCounters> Now();
    UdpCounters operator-(const UdpCounters& earlier) const
    {
        return {in - earlier.in, dropped - earlier.dropped, out - earlier.out};
    }
};
