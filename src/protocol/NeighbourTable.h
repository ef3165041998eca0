// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hardware addresses from the kernel's IPv4 neighbour table, which every user may read
// (/proc/net/arp). An appliance that answered has just resolved this computer's address, so
// the kernel has noted the appliance's own.

#include <map>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <utility>

// The complete entries of one reading of the table, for looking up many addresses at once.
class NeighbourTable {
public:
    // The table of the calling thread's network namespace.
    static NeighbourTable Read();
    // The entries of `table`, text in the format of /proc/net/arp.
    explicit NeighbourTable(std::string_view table);

    // The hardware address ("02:5e:aa:bb:cc:dd") of `address` on interface `device`; empty
    // when the table holds none that is complete.
    std::string HardwareAddress(in_addr_t address, std::string_view device) const;

private:
    // By the address (network order) and the device.
    std::map<std::pair<in_addr_t, std::string>, std::string> m_entries;
};
