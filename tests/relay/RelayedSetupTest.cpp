// SPDX-License-Identifier: GPL-3.0-or-later
// A whole apply sequence with a 2 MiB package in acknowledged mode, through a relay that
// duplicates, reorders and drops datagrams between the wizard and the emulated appliance, as
// Wi-Fi links, bridges and bonded links do. The wizard finds and logs in to the appliance
// through the relay with no fault; the faults hold from Finish on. A user presses Finish again
// after a warning, and starts again when the settings or their result were lost.
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "app/CSetupApp.h"
#include "faults/FaultFixture.h"
#include "protocol/Messages.h"
#include "support/UdpRelay.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPackageSize = 2 * 1024 * 1024;
constexpr int kChunks = kPackageSize / kChunkPayloadSize;

// What copies and reordering of correct datagrams make the emulator report: a settings
// header or record seen twice or in the other order, and chunks (or the package header) that
// come again late.
const char* const kNetworkMade[] = {
    "settings header not followed by its record",
    "settings record without a header",
    "out of order",
    "chunk without a package header",
    "chunk after the package was complete",
    "settings before the package was complete",
};

class RelayedSetup : public ApplianceTest {
protected:
    void SetUp() override
    {
        ApplianceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        ASSERT_TRUE(m_relay.Start(error)) << error;
    }

    // The emulator behind the relay. Configured, so that a round after settings whose result
    // was lost logs in as the first did.
    bool StartBehindRelay()
    {
        const FaultyAppliance appliance{
            .results = {{"0", {{"code", 0}}}}, .user = "admin", .password = "kx20demo"};
        return m_emulator->Start(
            FaultConfig(appliance).dump(),
            {"--port", "17788", "--reply-port", "17789", "--exit-after-seconds", "600"});
    }

    // The wizard on the finish page, logged in; Next again after a lost login, as a user does.
    void ReachFinish()
    {
        OpenWizard(false);
        ASSERT_FALSE(HasFatalFailure());
        for (int attempt = 0; attempt < 5 && sheet->GetActiveIndex() != SetupPage::Host;
             ++attempt) {
            boxes.shown.clear();
            ChooseAndNext("admin", "kx20demo");
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
        ShowFinish();
    }

    // Every violation the emulator saw is one the network made; what it stored is the
    // package and the record sent.
    void ExpectTheApplianceHolds(const std::string& package, const std::string& record)
    {
        const EmulatorExit exit = m_emulator->Stop();
        std::istringstream err(exit.err);
        for (std::string line; std::getline(err, line);) {
            if (line.find("violation:") == std::string::npos)
                continue;
            bool made = false;
            for (const char* kind : kNetworkMade)
                made = made || line.find(kind) != std::string::npos;
            EXPECT_TRUE(made) << line;
        }
        int newest = 0;
        for (const auto& entry : fs::directory_iterator(m_emulator->StateDir())) {
            int n = 0;
            const std::string name = entry.path().filename().string();
            if (std::sscanf(name.c_str(), "pkg-3-%d.bin", &n) == 1 && name.ends_with(".bin"))
                newest = std::max(newest, n);
        }
        const std::string stored =
            ReadBytes(m_emulator->StateDir() / ("pkg-3-" + std::to_string(newest) + ".bin"));
        EXPECT_TRUE(stored == package) << "package " << newest << ": " << stored.size();
        EXPECT_TRUE(ReadBytes(m_emulator->StateDir() / "record-3.bin") == record);
    }

    UdpRelay m_relay;
};

TEST_F(RelayedSetup, DuplicatesReorderingAndLossNeverEndTheTransferOrMultiplyIt)
{
    const RelayFaults twice{.copies = 2};
    // Held longer than a wait (20 ms here): the chunk or its acknowledgement comes after the
    // chunk was sent again, and the answer to that overtakes it.
    const RelayFaults reordered{.holdOneIn = 8, .holdMaxMs = 30};
    const RelayFaults both{.copies = 2, .holdOneIn = 8, .dropPercent = 10};
    const struct {
        const char* name;
        RelayFaults faults; // both ways
        double maxPerChunk; // chunks sent for each chunk of the package
    } cases[] = {
        // The late copy of each acknowledgement brings the next chunk again once, and so on:
        // once one answer is late, each chunk goes out about twice.
        {"every datagram twice", twice, 2.2},
        {"one datagram in eight held back", reordered, 2.2},
        {"both, and 10 % lost", both, 2.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartBehindRelay());
        const std::string package = WritePackage("setup.pkg", kPackageSize);
        std::string record;
        bool done = false;
        int rounds = 0;
        int presses = 0;
        int sent = 0;
        int overtaken = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (!done && rounds < 10 && std::chrono::steady_clock::now() < deadline) {
            ++rounds;
            m_relay.SetFaults({}, {});
            ReachFinish();
            ASSERT_FALSE(HasFatalFailure());
            record = BytesOf(theSettings);
            for (int press = 0; press < 4 && sheet->isVisible() && !done; ++press) {
                ++presses;
                m_relay.ResetCounts();
                m_relay.SetFaults(c.faults, c.faults);
                boxes.shown.clear();
                sheet->PressFinish();
                m_relay.SetFaults({}, {});
                sent = m_relay.ToAppliance().receivedBySize[kAckedChunkSize];
                overtaken = m_relay.ToAppliance().overtaken + m_relay.ToWizard().overtaken;
                done = !sheet->isVisible() && boxes.shown.size() == 1 &&
                       SuccessHead(boxes.shown[0].text) == kSuccess;
            }
            CloseWizard();
        }
        ASSERT_TRUE(done) << rounds << " rounds, " << presses << " presses";
        const double perChunk = static_cast<double>(sent) / kChunks;
        std::printf("%s: %.2f chunks sent per chunk (%d rounds, %d presses of Finish, %d "
                    "datagrams overtaken)\n",
                    c.name, perChunk, rounds, presses, overtaken);
        RecordProperty(c.name, std::to_string(perChunk));
        EXPECT_GE(perChunk, 1.0);
        EXPECT_LE(perChunk, c.maxPerChunk);
        ExpectTheApplianceHolds(package, record);
        fs::remove_all(m_emulator->StateDir());
        fs::remove(m_emulator->TracePath());
    }
}

} // namespace
