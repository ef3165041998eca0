// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/NetInterfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "protocol/UserText.h"

// Takes a snapshot of the IPv4 interfaces and answers questions from it: which can broadcast, why
// a named one cannot, what an index is called. The kernel is asked again only for a name or index
// the snapshot lacks. Addresses stay in network byte order until they are turned into text.
std::vector<NetInterface> ListInterfaces()
{
    std::vector<NetInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs gives one entry per address, of whatever family, and a null address for an
        // interface without one.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const std::string name = entry->ifa_name;
        const bool known = std::any_of(interfaces.begin(), interfaces.end(),
                                       [&name](const NetInterface& i) { return i.name == name; });
        if (known)
            continue; // one request per interface, whatever number of addresses it has
        NetInterface i;
        i.index = if_nametoindex(entry->ifa_name);
        i.name = name;
        i.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        const unsigned flags = entry->ifa_flags;
        i.up = (flags & IFF_UP) != 0;
        i.running = (flags & IFF_RUNNING) != 0;
        i.canBroadcast = (flags & IFF_BROADCAST) != 0;
        i.loopback = (flags & IFF_LOOPBACK) != 0;
        // The broadcast address shares its storage with a point-to-point peer's address, so the
        // flag has to be tested before it is read.
        if (i.canBroadcast && entry->ifa_broadaddr != nullptr &&
            entry->ifa_broadaddr->sa_family == AF_INET)
            i.broadcast =
                reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr;
        // Index 0 means the name no longer resolved, as when the interface vanished after the
        // listing.
        if (i.index != 0)
            interfaces.push_back(std::move(i));
    }
    freeifaddrs(list);
    return interfaces;
}

// The running flag is not asked for, so an interface without a link is still returned.
std::vector<NetInterface> BroadcastInterfaces(const std::vector<NetInterface>& all)
{
    std::vector<NetInterface> usable;
    std::copy_if(all.begin(), all.end(), std::back_inserter(usable),
                 [](const NetInterface& i) { return i.up && i.canBroadcast && !i.loopback; });
    return usable;
}

std::string WhyNoBroadcast(const std::vector<NetInterface>& all, const std::string& name)
{
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&name](const NetInterface& i) { return i.name == name; });
    if (found == all.end())
        return if_nametoindex(name.c_str()) != 0 ? UserText("NetInterfaces", "has no IPv4 address")
                                                 : UserText("NetInterfaces", "no such interface");
    if (found->loopback)
        return UserText("NetInterfaces", "is the loopback interface");
    if (!found->up)
        return UserText("NetInterfaces", "is down");
    if (!found->canBroadcast)
        return UserText("NetInterfaces", "cannot broadcast");
    return {};
}

std::string DottedAddress(in_addr_t address)
{
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

std::string InterfaceName(const std::vector<NetInterface>& all, unsigned index)
{
    if (index == 0)
        return {};
    // The snapshot comes first, so an interface removed since then keeps its name.
    for (const NetInterface& i : all) {
        if (i.index == index)
            return i.name;
    }
    char name[IF_NAMESIZE] = {};
    return if_indextoname(index, name) != nullptr ? name : std::string();
}
