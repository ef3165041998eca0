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
        const fs::path config = dir / ("a" + std::to_string(i) + ".json");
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

} // namespace
