// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hardware addresses from the kernel's IPv4 neighbour table, which every user may read
// (/proc/net/arp). An appliance that answered has just resolved this computer's address, so
// the kernel has noted the appliance's own.

#include <netinet/in.h>
#include <string>
#include <string_view>

// The hardware address ("02:5e:aa:bb:cc:dd") that the table text `table` (in the format of
// /proc/net/arp) holds for `address` on interface `device`; empty when it holds none that is
// complete.
std::string HardwareAddressIn(std::string_view table, in_addr_t address, std::string_view device);

// The same from the neighbour table of the calling thread's network namespace.
std::string HardwareAddress(in_addr_t address, const std::string& device);
