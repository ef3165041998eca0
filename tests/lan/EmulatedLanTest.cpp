// SPDX-License-Identifier: GPL-3.0-or-later
// Emulated appliances in namespaces of their own, found from the PC by a real broadcast to
// 255.255.255.255 through the wizard's transport.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include "support/SimulatedLan.h"

namespace {

namespace fs = std::filesystem;

TEST(EmulatedLan, ThreeAppliancesInTheirOwnNamespacesAreAllFound)
{
    KX20_REQUIRE_LAN();
    SimulatedLan lan;
    ASSERT_TRUE(lan.Up(3)) << lan.LastError();
    const fs::path dir = fs::temp_directory_path() / ("kx20-emulan-" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::vector<LanProcess> appliances;
    for (int i = 1; i <= 3; ++i) {
        const fs::path config = dir / (SimulatedLan::ApplianceHost(i) + ".json");
        std::ofstream(config)
            << R"({"appliances": [{"serverId": )" << 100 + i << R"(, "address": ")"
            << SimulatedLan::ApplianceAddress(i)
            << R"(", "versionText": "SetupVersion-1", "record": {"hostName": "nas)" << i
            << R"("}}]})";
        appliances.push_back(
            lan.Start(SimulatedLan::ApplianceHost(i), KX20_APPLIANCE_PATH,
                      {"--config", config.string(), "--strict", "--exit-after-seconds", "60"}));
        ASSERT_TRUE(lan.WaitForOutput(appliances.back(), "ready", 5000))
            << SimulatedLan::ReadFile(appliances.back().errPath);
    }

    const LanRun run = lan.Run("pc", KX20_LAN_DISCOVER_BIN, {"--wait-ms", "1500"}, 15000);
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        lines.insert(line);
    for (int i = 1; i <= 3; ++i) {
        const std::string expected = "reply " + std::to_string(100 + i) + " nas" +
                                     std::to_string(i) + " from " +
                                     SimulatedLan::ApplianceAddress(i);
        EXPECT_TRUE(lines.count(expected)) << "missing: " << expected << "\n" << run.out;
    }
    EXPECT_TRUE(lines.count("done 3")) << run.out;

    for (const LanProcess& p : appliances)
        EXPECT_EQ(lan.Stop(p), 0) << "violations: " << SimulatedLan::ReadFile(p.outPath);
    fs::remove_all(dir);
}

// 250 appliances answering one discovery at once: five namespaces of 50 addresses each on the
// bridge, one emulator in each (one appliance per address). Every answer reaches the PC.
TEST(EmulatedLan, TwoHundredFiftyAppliancesAnsweringAtOnceAreAllFound)
{
    KX20_REQUIRE_LAN();
    constexpr int kHosts = 5;
    constexpr int kPerHost = 50;
    SimulatedLan lan;
    ASSERT_TRUE(lan.Up(kHosts)) << lan.LastError();
    const fs::path dir = fs::temp_directory_path() / ("kx20-emulan-" + std::to_string(getpid()));
    fs::create_directories(dir);

    // Host i has 10.77.0.(10+i); the other addresses of the subnet, except the PC's, are
    // handed out in turn.
    std::vector<int> spare;
    // 2 to 254 without 11 to 15 leaves 248 addresses. The five hosts take 49 each, 245 in all, so
    // pop_back() never meets an empty vector. Raising kHosts or kPerHost needs this sum checked
    // again.
    for (int last = 2; last <= 254; ++last) {
        if (last < 11 || last > 10 + kHosts)
            spare.push_back(last);
    }
    std::vector<LanProcess> emulators;
    std::set<std::string> expected;
    for (int h = 1; h <= kHosts; ++h) {
        // The host's own address is on eth0 already, so it counts towards the 50 but stays out of
        // the batch.
        std::vector<std::string> addresses = {SimulatedLan::ApplianceAddress(h)};
        std::ostringstream batch;
        while (static_cast<int>(addresses.size()) < kPerHost) {
            const std::string address = "10.77.0." + std::to_string(spare.back());
            spare.pop_back();
            batch << "addr add " << address << "/24 dev eth0\n";
            addresses.push_back(address);
        }
        const fs::path batchFile = dir / ("addresses-" + std::to_string(h) + ".txt");
        std::ofstream(batchFile) << batch.str();
        // One ip process adds all 49 addresses. This has to happen before the emulator starts,
        // because its configuration names them.
        const LanRun added =
            lan.Run(SimulatedLan::ApplianceHost(h), "ip", {"-batch", batchFile.string()}, 15000);
        ASSERT_EQ(added.status, 0) << added.err;

        std::ostringstream config;
        config << R"({"appliances": [)";
        for (std::size_t k = 0; k < addresses.size(); ++k) {
            // Each host gets its own block of 50 ids: host 1 has 1000 to 1049, host 5 has 1200 to
            // 1249.
            const int id = 1000 + (h - 1) * kPerHost + static_cast<int>(k);
            config << (k == 0 ? "" : ",") << R"({"serverId": )" << id << R"(, "address": ")"
                   << addresses[k] << R"(", "versionText": "SetupVersion-1", "record": )"
                   << R"({"hostName": "nas)" << id << R"("}})";
            expected.insert("reply " + std::to_string(id) + " nas" + std::to_string(id) + " from " +
                            addresses[k]);
        }
        config << "]}";
        const fs::path configFile = dir / ("host-" + std::to_string(h) + ".json");
        std::ofstream(configFile) << config.str();
        emulators.push_back(
            lan.Start(SimulatedLan::ApplianceHost(h), KX20_APPLIANCE_PATH,
                      {"--config", configFile.string(), "--strict", "--exit-after-seconds", "60"}));
        ASSERT_TRUE(lan.WaitForOutput(emulators.back(), "ready", 5000))
            << SimulatedLan::ReadFile(emulators.back().errPath);
    }
    // A set drops duplicates, so a size of 250 proves that no two appliances share the same
    // expected line.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kHosts * kPerHost));

    const LanRun run =
        lan.Run("pc", KX20_LAN_DISCOVER_BIN, {"--wait-ms", "1500", "--max", "1000"}, 20000);
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> replies;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        // Only lines that begin with "reply " are kept; the closing "done" line would otherwise
        // break the exact comparison below.
        if (line.rfind("reply ", 0) == 0)
            replies.insert(line);
    }
    // Equality fails on a missing appliance as well as on a reply nobody configured.
    EXPECT_EQ(replies, expected);
    // The newline ends the number, so a count such as 2500 does not match.
    EXPECT_NE(run.out.find("done 250\n"), std::string::npos) << run.out;

    for (const LanProcess& p : emulators)
        EXPECT_EQ(lan.Stop(p), 0) << "violations: " << SimulatedLan::ReadFile(p.outPath);
    fs::remove_all(dir);
}

} // namespace
