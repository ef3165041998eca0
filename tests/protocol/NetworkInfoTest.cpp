// SPDX-License-Identifier: GPL-3.0-or-later
// What the kernel says about this computer's networks, read without root: the neighbour
// table's hardware addresses, and which interfaces a search goes out on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <string>
#include <vector>

#include "protocol/NeighbourTable.h"
#include "protocol/SearchPlan.h"
#include "support/TestInterface.h"

namespace {

TEST(NeighbourTable, OnlyACompleteEntryOfTheAddressOnThatInterfaceCounts)
{
    const std::string table =
        "IP address       HW type     Flags       HW address            Mask     Device\n"
        "10.77.0.11       0x1         0x2         02:5e:00:00:00:0b     *        eth0\n"
        "10.77.0.12       0x1         0x0         00:00:00:00:00:00     *        eth0\n"
        "10.77.0.13       0x1         0x6         02:5e:00:00:00:0d     *        eth1\n"
        "10.77.0.14       0x1         0x2\n"
        "10.77.0.15       0x1         zz          02:5e:00:00:00:0f     *        eth0\n";
    const struct {
        const char* address;
        const char* device;
        const char* hardware;
    } cases[] = {
        {"10.77.0.11", "eth0", "02:5e:00:00:00:0b"},
        {"10.77.0.11", "eth1", ""}, // the same address on another network is another host
        {"10.77.0.12", "eth0", ""}, // still being resolved
        {"10.77.0.13", "eth1", "02:5e:00:00:00:0d"}, // complete and permanent
        {"10.77.0.14", "eth0", ""},                  // a cut line
        {"10.77.0.15", "eth0", ""},                  // flags that are no number
        {"10.77.0.1", "eth0", ""},                   // a prefix of listed addresses
        {"10.77.0.111", "eth0", ""},
    };
    const NeighbourTable neighbours(table);
    for (const auto& c : cases) {
        EXPECT_EQ(neighbours.HardwareAddress(inet_addr(c.address), c.device), c.hardware)
            << c.address << " on " << c.device;
    }
    EXPECT_EQ(NeighbourTable("").HardwareAddress(inet_addr("10.77.0.11"), "eth0"), "");
}

std::vector<std::string> Names(const std::vector<NetInterface>& interfaces)
{
    // The order is kept, so the comparisons below also check the order of the interfaces in a
    // plan.
    std::vector<std::string> names;
    for (const NetInterface& i : interfaces)
        names.push_back(i.name);
    return names;
}

TEST(SearchPlan, EveryBroadcastInterfaceUnlessTheCommandLineSaysOtherwise)
{
    const std::vector<NetInterface> machine = {
        TestInterface(1, "lo", "127.0.0.1", true, true, false, true),
        TestInterface(2, "eth0", "192.168.1.23", true, true, true),
        TestInterface(3, "wlan0", "10.0.0.5", true, false, true), // up, no link yet: still tried
        TestInterface(4, "docker0", "172.17.0.1", false, false, true),
        TestInterface(5, "tun0", "10.8.0.2", true, true, false), // a VPN: point to point
    };
    const std::vector<NetInterface> loopbackOnly = {machine[0]};
    using Strings = std::vector<std::string>;
    const struct {
        const char* what;
        std::vector<NetInterface> all;
        Strings names;
        bool destinations;
        Strings via;
        Strings refused;
        bool routed;
    } cases[] = {
        {"default", machine, {}, false, {"eth0", "wlan0"}, {}, false},
        {"--broadcast: the routes choose", machine, {}, true, {}, {}, true},
        {"no interface can broadcast", loopbackOnly, {}, false, {}, {}, true},
        {"--interface", machine, {"wlan0"}, false, {"wlan0"}, {}, false},
        {"--interface with --broadcast", machine, {"eth0"}, true, {"eth0"}, {}, false},
        {"--interface, some unusable",
         machine,
         {"tun0", "eth0", "docker0", "lo", "kx20nosuch0"},
         false,
         {"eth0"},
         {"tun0: cannot broadcast", "docker0: is down", "lo: is the loopback interface",
          "kx20nosuch0: no such interface"},
         false},
        {"--interface, none usable",
         machine,
         {"tun0"},
         false,
         {},
         {"tun0: cannot broadcast"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SearchPlan plan = PlanSearch(c.all, c.names, c.destinations);
        EXPECT_EQ(Names(plan.via), c.via);
        EXPECT_EQ(plan.refused, c.refused);
        EXPECT_EQ(plan.routed, c.routed);
        EXPECT_EQ(plan.SendsNothing(), c.via.empty() && !c.routed);
        EXPECT_EQ(plan.all.size(), c.all.size());
    }

    // Once an appliance is chosen: its interface alone, or the routes.
    const SearchPlan plan = PlanSearch(machine, {}, false);
    EXPECT_EQ(Names(InterfaceOf(plan.via, 3)), Strings{"wlan0"});
    EXPECT_TRUE(InterfaceOf(plan.via, 1).empty()); // answered on loopback
    EXPECT_TRUE(InterfaceOf(plan.via, 0).empty()); // the system did not say
    EXPECT_TRUE(InterfaceOf({}, 2).empty());
    EXPECT_EQ(InterfaceName(machine, 5), "tun0");
    EXPECT_EQ(InterfaceName(machine, 0), "");
}

} // namespace
