// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Many emulated appliances in one emulator, each at a loopback address of its own:
// 127.0.1.1 to 127.0.1.250, then 127.0.2.1 and on (10,000 reach 127.0.40.250).

#include <nlohmann/json.hpp>
#include <string>

// The address of appliance `i`, counted from 0.
inline std::string CrowdAddress(int i)
{
    return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
}

// The emulator's list of `count` configured appliances, serverIds from `firstId`, host names
// "nas-0" and on.
inline nlohmann::json ApplianceCrowd(int count, int firstId = 20000)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"serverId", firstId + i},
                        {"address", CrowdAddress(i)},
                        {"versionText", "SetupVersion-1"},
                        {"record", {{"hostName", "nas-" + std::to_string(i)}}}});
    return list;
}
