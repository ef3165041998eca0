// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UdpCounters.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

std::optional<UdpCounters> UdpCounters::Now()
{
    // Two "Udp:" lines: the names of the counters, then their values.
    std::ifstream in("/proc/thread-self/net/snmp");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Udp: ", 0) != 0)
            continue;
        std::istringstream fields(line.substr(5));
        if (names.empty()) {
            for (std::string name; fields >> name;)
                names.push_back(name);
            continue;
        }
        UdpCounters c;
        bool complete = true;
        const auto take = [&](const std::string& wanted, long& to) {
            bool found = false;
            std::istringstream values(line.substr(5));
            long value = 0;
            for (const std::string& name : names) {
                if (!(values >> value))
                    break;
                if (name == wanted) {
                    to += value;
                    found = true;
                }
            }
            complete = complete && found;
        };
        take("InDatagrams", c.in);
        take("RcvbufErrors", c.dropped);
        take("MemErrors", c.dropped);
        take("OutDatagrams", c.out);
        if (complete)
            return c;
        return std::nullopt;
    }
    return std::nullopt;
}
