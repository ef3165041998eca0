// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests of the wizard on the simulated LAN: the wizard runs in this process, whose thread is
// moved into the PC's namespace, and the emulated appliances run in theirs. The test's SetUp
// builds the LAN, starts the appliances and then enters the PC.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "finish/ApplianceTest.h"
#include "support/NetworkNamespaceScope.h"
#include "support/SimulatedLan.h"

class LanWizardTest : public ApplianceTest {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_LAN();
        ApplianceTest::SetUp();
    }
    void TearDown() override
    {
        CloseWizard();
        m_pc.reset();
        for (const LanProcess& p : m_appliances)
            m_lan.Stop(p);
        m_lan.Down();
        ApplianceTest::TearDown();
    }

    // Writes `config` into `folder` and starts an emulator in `host` with it, its state in
    // folder/s and its trace in folder/trace.jsonl; waits until it is ready.
    void StartEmulator(const std::string& host, const std::filesystem::path& folder,
                       const nlohmann::json& config, const std::vector<std::string>& more = {})
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / "config.json";
        std::ofstream(file) << config.dump();
        std::vector<std::string> args = {"--config",
                                         file.string(),
                                         "--state",
                                         (folder / "s").string(),
                                         "--trace",
                                         (folder / "trace.jsonl").string(),
                                         "--exit-after-seconds",
                                         "600"};
        args.insert(args.end(), more.begin(), more.end());
        m_appliances.push_back(m_lan.Start(host, KX20_APPLIANCE_PATH, args));
        ASSERT_TRUE(m_lan.WaitForOutput(m_appliances.back(), "ready", 5000))
            << SimulatedLan::ReadFile(m_appliances.back().errPath);
    }

    void EnterPc()
    {
        m_pc.emplace(m_lan.Prefix() + "-pc");
        ASSERT_TRUE(m_pc->Entered());
    }
    // Runs `work` with this thread outside the LAN (lan.sh refuses to touch the namespace it
    // runs in), then back in the PC; the wizard's sockets stay in the PC's namespace.
    template <typename Work> auto OutsidePc(Work work)
    {
        m_pc.reset();
        auto result = work();
        m_pc.emplace(m_lan.Prefix() + "-pc");
        EXPECT_TRUE(m_pc->Entered());
        return result;
    }

    SimulatedLan m_lan;
    std::vector<LanProcess> m_appliances;
    std::optional<NetworkNamespaceScope> m_pc;
};
