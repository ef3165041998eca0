// SPDX-License-Identifier: GPL-3.0-or-later
// A whole setup from the PC of the simulated LAN, with nftables dropping datagrams on the
// bridge in both directions: the wizard runs in this process, moved into the PC's namespace,
// and broadcasts to 255.255.255.255 as on a real LAN; the emulated appliances run in theirs.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

#include "app/CSetupApp.h"
#include "lan/LanWizardTest.h"
#include "protocol/PackageSender.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kAppliances = 3;
constexpr std::size_t kPackageSize = 2 * 1024 * 1024;

int ServerId(int i)
{
    return 100 + i;
}

class LossySetup : public LanWizardTest {
protected:
    void SetUp() override
    {
        LanWizardTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_lan.Up(kAppliances)) << m_lan.LastError();
        for (int i = 1; i <= kAppliances; ++i) {
            const json record = {{"hostName", ""},
                                 {"localIp", SimulatedLan::ApplianceAddress(i)},
                                 {"subnetMask", "255.255.255.0"},
                                 {"gateway", SimulatedLan::kPcAddress},
                                 {"primaryDns", SimulatedLan::kPcAddress},
                                 {"domainName", "kx20.lan"},
                                 {"adminPath", "admin"}};
            const json config = {
                {"appliances", json::array({{{"serverId", ServerId(i)},
                                             {"address", SimulatedLan::ApplianceAddress(i)},
                                             {"versionText", "SetupVersion-1"},
                                             {"user", "admin"},
                                             {"password", "kx20demo"},
                                             {"record", record}}})}};
            ASSERT_NO_FATAL_FAILURE(StartEmulator(SimulatedLan::ApplianceHost(i),
                                                  m_dir / SimulatedLan::ApplianceHost(i), config));
        }
        EnterPc();
    }
    // Sets the loss on the bridge, from outside the LAN.
    bool Loss(int percent)
    {
        return OutsidePc([&] { return m_lan.SetLoss(percent); });
    }
    fs::path State(int i) const { return m_dir / SimulatedLan::ApplianceHost(i) / "s"; }

    // Discovers until appliance 1 is listed and logs in to it, each step tried again as a
    // user would after a lost datagram; ends on the host page. Records the serverIds listed.
    void ChooseApplianceOne(std::set<int>& listed)
    {
        OpenSheet(false, {}); // to 255.255.255.255, as on a real LAN
        CViewHostPage& page = sheet->m_viewHostPage;
        for (int attempt = 0; attempt < 40 && sheet->GetActiveIndex() != SetupPage::Host;
             ++attempt) {
            boxes.shown.clear();
            if (sheet->GetActiveIndex() == CommonPage::ServerList)
                sheet->PressBack();
            sheet->PressNext(); // a new discovery
            ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
            int row = -1;
            for (std::size_t r = 0; r < page.m_serverIds.size(); ++r) {
                listed.insert(page.m_serverIds[r]);
                if (page.m_serverIds[r] == ServerId(1))
                    row = static_cast<int>(r);
            }
            if (row < 0)
                continue;
            CListCtrl& list = page.m_list;
            list.EnsureVisible(row);
            QCoreApplication::processEvents();
            QTest::mouseClick(list.GetClientWindow(), Qt::LeftButton, {},
                              list.GetItemRect(row).center());
            // An earlier round may have configured it (only its result was lost): then the
            // login dialog opens.
            AnswerLoginDialog("admin", "kx20demo", nullptr, 1000);
            sheet->PressNext(); // "No data receive" when the login or its answer was lost
        }
        ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    }
    // Presses Finish until the wizard closes (at most `tries` times); counts the presses in
    // *presses. True when it closed with the success message; false when it closed after
    // "The package transmission fail !" (the settings or their result were lost) or stayed.
    bool FinishUntilClosed(int tries, int* presses)
    {
        for (int press = 1; press <= tries; ++press) {
            boxes.shown.clear();
            sheet->PressFinish();
            ++*presses;
            if (!sheet->isVisible()) {
                EXPECT_EQ(boxes.shown.size(), 1u);
                return !boxes.shown.empty() &&
                       boxes.shown[0].caption == QStringLiteral("Information");
            }
        }
        return false;
    }

    // Discovers until every appliance was listed at least once (at most 20 discoveries); each
    // list holds only appliances that exist. Returns the serverIds listed.
    std::set<int> DiscoverAll()
    {
        OpenSheet(false, {});
        std::set<int> listed;
        for (int attempt = 0; attempt < 20 && listed.size() < kAppliances; ++attempt) {
            if (sheet->GetActiveIndex() == CommonPage::ServerList)
                sheet->PressBack();
            sheet->PressNext();
            for (int id : sheet->m_viewHostPage.m_serverIds) {
                EXPECT_TRUE(id >= ServerId(1) && id <= ServerId(kAppliances)) << id;
                listed.insert(id);
            }
        }
        CloseWizard();
        return listed;
    }

    // A whole setup of appliance 1 with a 2 MiB package at `percent` loss, as a user does it:
    // Next again after a lost discovery or login, Finish again after the transfer's warning,
    // and the wizard started again (at most 60 times, while `budget` lasts) when it gave up
    // because the settings or their result were lost. Then checks what the appliance holds.
    void SetupCompletesAt(int percent, std::chrono::seconds budget)
    {
        const auto deadline = std::chrono::steady_clock::now() + budget;
        const std::string package = WritePackage("setup.pkg", kPackageSize);
        ASSERT_TRUE(Loss(percent)) << m_lan.LastError();
        std::set<int> listed;
        std::string record;
        int presses = 0;
        bool done = false;
        int round = 0;
        for (; round < 60 && !done && std::chrono::steady_clock::now() < deadline; ++round) {
            ChooseApplianceOne(listed);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(theApp.m_bAckedTransfer, 1);
            WalkSetupToFinish();
            ASSERT_FALSE(HasFatalFailure());
            record = BytesOf(theSettings);
            done = FinishUntilClosed(6, &presses);
            CloseWizard();
        }
        RecordProperty("finishPresses", presses);
        RecordProperty("rounds", round);
        ASSERT_TRUE(done)
            << (boxes.shown.empty() ? QString() : boxes.shown.back().text).toStdString();
        // Every appliance shows up in the list once an answer of it gets through.
        EXPECT_EQ(DiscoverAll().size(), static_cast<std::size_t>(kAppliances));
        for (int id : listed)
            EXPECT_TRUE(id >= ServerId(1) && id <= ServerId(kAppliances)) << id;
        ASSERT_TRUE(Loss(0)) << m_lan.LastError();
        EXPECT_EQ(m_lan.Stop(m_appliances[0]), 0);
        // The newest complete package is the one that went through; earlier attempts were cut
        // off (".part") or their settings lost. A header lost on the way is not counted by the
        // appliance, so the number need not equal the presses.
        std::string names;
        int newest = 0;
        for (const auto& entry : fs::directory_iterator(State(1))) {
            const std::string name = entry.path().filename().string();
            names += name + " ";
            int n = 0;
            if (std::sscanf(name.c_str(), "pkg-101-%d.bin", &n) == 1 && name.ends_with(".bin"))
                newest = std::max(newest, n);
        }
        const std::string received =
            ReadBytes(State(1) / ("pkg-101-" + std::to_string(newest) + ".bin"));
        EXPECT_TRUE(received == package) << received.size() << " bytes; state: " << names;
        EXPECT_TRUE(ReadBytes(State(1) / "record-101.bin") == record) << names;
    }
};

// A round fails when the settings header, the record or the result is lost: at 10 % about
// one round in four, at 30 % about two in three. Each round is a whole transfer: about 25 s at
// 30 % with the waits scaled by 0.01, so 900 s leave room for about 30 rounds (more are needed
// less than once in 20000 runs).
TEST_F(LossySetup, AcknowledgedSetupWithATwoMegabytePackageCompletesAtTenPercentLoss)
{
    SetupCompletesAt(10, std::chrono::seconds(300));
}

TEST_F(LossySetup, AcknowledgedSetupWithATwoMegabytePackageCompletesAtThirtyPercentLoss)
{
    SetupCompletesAt(30, std::chrono::seconds(900));
}

TEST_F(LossySetup, AllTrafficDroppedMidTransferEndsInTheWarningAndASecondFinishSucceeds)
{
    const std::string package = WritePackage("setup.pkg", kPackageSize);
    std::set<int> listed;
    ChooseApplianceOne(listed);
    ASSERT_FALSE(HasFatalFailure());
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());

    // The waits keep timers running: the LAN goes silent once the bar shows the transfer under
    // way, which it does a wait step after the start (the transfer stands still while the rule
    // is set: this is its thread).
    QTimer trigger;
    trigger.setInterval(1);
    bool silenced = false;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        const CProgressCtrl& bar = Page().m_progress;
        if (bar.GetPos() > bar.GetLower()) {
            trigger.stop();
            silenced = Loss(100);
        }
    });
    trigger.start();
    sheet->PressFinish();
    trigger.stop();
    ASSERT_TRUE(silenced) << "bar at " << Page().m_progress.GetPos() << ", " << m_lan.LastError()
                          << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
    EXPECT_TRUE(boxes.OnlyWarning(kNoAcknowledgementText));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActivePage(), &Page());

    ASSERT_TRUE(Loss(0)) << m_lan.LastError();
    // No loss left: one press does it.
    int presses = 0;
    EXPECT_TRUE(FinishUntilClosed(1, &presses))
        << (boxes.shown.empty() ? "no message" : boxes.shown.back().text.toStdString());
    EXPECT_EQ(m_lan.Stop(m_appliances[0]), 0);
    EXPECT_TRUE(ReadBytes(State(1) / "pkg-101-2.bin") == package);
}

} // namespace
