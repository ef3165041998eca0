// SPDX-License-Identifier: GPL-3.0-or-later
// kx20ctl from the PC of the simulated LAN with its defaults: the search out of the PC's
// interface to 255.255.255.255, the interface and hardware address of each appliance, and a
// setup that goes out on that interface only.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ctl/CtlProcess.h"
#include "support/SimulatedLan.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

TEST(CtlOnTheLan, ListsEachApplianceWithItsInterfaceAndSetsOneUp)
{
    KX20_REQUIRE_LAN();
    SimulatedLan lan;
    ASSERT_TRUE(lan.Up(2)) << lan.LastError();
    const fs::path dir = fs::temp_directory_path() / ("kx20-ctllan-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<LanProcess> appliances;
    for (int i = 1; i <= 2; ++i) {
        const fs::path config = dir / (SimulatedLan::ApplianceHost(i) + ".json");
        std::ofstream(config) << json{{"appliances",
                                       {{{"serverId", 100 + i},
                                         {"address", SimulatedLan::ApplianceAddress(i)},
                                         {"versionText", "SetupVersion-1"},
                                         {"record", {{"hostName", ""}}}}}}}
                                     .dump();
        appliances.push_back(lan.Start(SimulatedLan::ApplianceHost(i), KX20_APPLIANCE_PATH,
                                       {"--config", config.string(), "--strict", "--state",
                                        (dir / ("state" + std::to_string(i))).string(),
                                        "--exit-after-seconds", "60"}));
        ASSERT_TRUE(lan.WaitForOutput(appliances.back(), "ready", 5000))
            << SimulatedLan::ReadFile(appliances.back().errPath);
    }
    const std::string scale = "KX20_TEST_TIME_SCALE=0.2";
    const LanRun list = lan.Run("pc", "env", {scale, KX20CTL_BIN, "list", "--json"}, 20000);
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(JsonSchemaProblem({"list", "--json"}, {list.status, list.out, list.err}), "");
    const json found = json::parse(list.out);
    ASSERT_EQ(found.size(), 2u) << list.out;
    for (const json& a : found) {
        EXPECT_EQ(a["interface"], "eth0") << a.dump();
        EXPECT_EQ(a["hardwareAddress"].get<std::string>().size(), 17u) << a.dump();
    }
    EXPECT_NE(list.err.find("searched on eth0"), std::string::npos) << list.err;

    std::ofstream(dir / "setup.pkg") << "#package\n" << std::string(2000, 'p');
    std::ofstream(dir / "office.json")
        << R"({"version": 1, "mode": "setup", "fields": {"domainName": "lan.example",
             "localIp": "10.77.0.11", "subnetMask": "255.255.255.0", "gateway": "10.77.0.1",
             "primaryDns": "10.77.0.1", "dhcpFlag": false, "fixedIpFlag": false,
             "adminPassword": "secret99"}})";
    const LanRun setup = lan.Run("pc", "env",
                                 {scale, KX20CTL_BIN, "setup", SimulatedLan::ApplianceAddress(1),
                                  "--settings", (dir / "office.json").string(), "--set",
                                  "hostName=lan-one", "--package", (dir / "setup.pkg").string()},
                                 30000);
    EXPECT_EQ(setup.status, 0) << setup.out << setup.err;
    EXPECT_NE(setup.out.find("Complete !!!"), std::string::npos) << setup.out << setup.err;
    // The other appliance heard the setup's broadcasts but took none of it.
    EXPECT_TRUE(fs::exists(dir / "state1" / "received-101.bin"));
    EXPECT_FALSE(fs::exists(dir / "state2" / "received-102.bin"));
    for (const LanProcess& p : appliances)
        EXPECT_EQ(lan.Stop(p), 0) << "violations: " << SimulatedLan::ReadFile(p.outPath);
    fs::remove_all(dir);
}

} // namespace
