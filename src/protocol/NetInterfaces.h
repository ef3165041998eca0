// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The computer's network interfaces as the kernel lists them (getifaddrs): which of them can
// carry a discovery request, and why one that was asked for cannot.

#include <netinet/in.h>
#include <string>
#include <string_view>
#include <vector>

// An interface with an IPv4 address.
struct NetInterface {
    unsigned index = 0; // the kernel's interface index
    std::string name;
    in_addr_t address = 0;   // its first IPv4 address (network byte order)
    in_addr_t broadcast = 0; // that address's broadcast address; 0 when it has none
    bool up = false;
    bool running = false; // the link is there (cable, association, peer)
    bool canBroadcast = false;
    bool loopback = false;
};

// A name the kernel could give an interface: 1 to 15 bytes, no slash, blank, tab or colon.
inline bool IsInterfaceName(std::string_view name)
{
    return !name.empty() && name.size() <= 15 && name.find_first_of("/ \t:") == name.npos;
}

// Every interface that has an IPv4 address, once each (its first address), in the kernel's
// order. Empty when the list cannot be read.
std::vector<NetInterface> ListInterfaces();

// Those of `all` a discovery request goes out on: up, able to broadcast, not loopback.
std::vector<NetInterface> BroadcastInterfaces(const std::vector<NetInterface>& all);

// Why the interface named `name` carries no request, for the user ("no such interface", "is
// down", ...), or an empty text when it is one of BroadcastInterfaces(all).
std::string WhyNoBroadcast(const std::vector<NetInterface>& all, const std::string& name);

// "192.168.1.23"
std::string DottedAddress(in_addr_t address);

// The name of the interface with index `index`: from `all`, else as the kernel names it now;
// empty for index 0 or an interface that is gone.
std::string InterfaceName(const std::vector<NetInterface>& all, unsigned index);
