// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmulatedFleet.h"

#include <csignal>
#include <fstream>
#include <unistd.h>

#include "support/ApplianceCrowd.h"

EmulatedFleet::EmulatedFleet(std::string program, std::filesystem::path dir, int count)
    : m_program(std::move(program)), m_dir(std::move(dir)), m_count(count)
{
}

bool EmulatedFleet::Start(int lifetimeSeconds, std::string& error)
{
    if (m_count < 1 || m_count > kMostAppliances) {
        error = "from 1 to " + std::to_string(kMostAppliances) + " appliances";
        return false;
    }
    std::filesystem::create_directories(m_dir);
    if (!std::filesystem::exists(Config())) {
        // Configured appliances with names of the width a site would use.
        std::ofstream config(Config());
        config << R"({"appliances": [)";
        for (int i = 0; i < m_count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "nas-%05d", i + 1);
            config << (i == 0 ? "" : ",") << R"({"serverId": )" << 1000 + i << R"(, "address": ")"
                   << CrowdAddress(i)
                   << R"(", "versionText": "SetupVersion-1", "record": {"hostName": ")" << name
                   << R"(", "description": "file server of floor )" << i / 100 + 1 << R"("}})";
        }
        config << "]}\n";
        if (!config) {
            error = "cannot write " + Config().string();
            return false;
        }
    }
    const std::vector<std::string> args = {m_program,
                                           "--config",
                                           Config().string(),
                                           "--strict",
                                           "--exit-after-seconds",
                                           std::to_string(lifetimeSeconds)};
    return m_child.SpawnReady(args, Out(), Err(), 20000, error);
}

std::optional<long> EmulatedFleet::Stop(std::string& error)
{
    const int status = m_child.Stop(SIGTERM, 5000);
    const std::string out = ReadWholeFile(Out());
    const std::size_t at = out.find("\nsent: ");
    if (status != 0 || at == std::string::npos) {
        error = "kx20-appliance ended with status " + std::to_string(status) + ": " +
                ReadWholeFile(Err());
        return std::nullopt;
    }
    return std::stol(out.substr(at + 7));
}
