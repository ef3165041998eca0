// SPDX-License-Identifier: GPL-3.0-or-later
// The appliance gone (its emulator killed by its pid) during the login wait, the transfer and
// the result wait: each ends in its message or in a clean Cancel, in bounded time, and leaves
// no descriptor, socket or thread behind.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include "app/CSetupApp.h"
#include "faults/FaultFixture.h"
#include "finish/ApplyStatus.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/PackageSender.h"
#include "protocol/TimeScale.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class ApplianceGone : public FaultTest {
protected:
    bool FinishEnabled() const { return sheet->FinishButton()->isEnabled(); }
    // True once the emulator's trace shows a datagram of this kind received.
    std::function<bool()> Arrived(const std::string& kind)
    {
        return [this, kind] { return !Received(kind).empty(); };
    }
    std::function<void()> KillAppliance()
    {
        return [this] { m_emulator->Kill(); };
    }
};

TEST_F(ApplianceGone, DuringTheLoginWaitNoDataReceiveAndTheWizardFindsItAgain)
{
    ASSERT_TRUE(Start({.faults = {{"silent", {"login"}}}}));
    OpenWizard(false);
    const ProcessResources before = ProcessResources::Now();
    When(Arrived("login-block"), KillAppliance());
    boxes.shown.clear();
    QElapsedTimer clock;
    clock.start();
    ChooseAndNext();
    EXPECT_TRUE(Fired());
    EXPECT_LT(clock.elapsed(), ScaledTimeoutMs(1000) + 2000);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No data receive"));
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    // Gone for good: the next attempt ends the same way.
    ChooseAndNext();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("No data receive"));
    EXPECT_TRUE(ProcessResources::SettleAt(before));

    // Back again: Back and Next discover it anew, and the login goes through.
    ASSERT_TRUE(Start({}));
    sheet->PressBack();
    boxes.shown.clear();
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    ChooseAndNext();
    EXPECT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ApplianceGone, DuringTheTransferTheBoundedResendsEndInTheirWarning)
{
    ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}}, .faults = HoldAtAThird()}));
    const std::string package = WritePackage("setup.pkg", 300 * 1024);
    LogIn(false);
    ShowFinish();
    const ProcessResources before = ProcessResources::Now();
    When([this] { return Page().m_progress.GetPos() >= 30; }, KillAppliance());
    QElapsedTimer clock;
    clock.start();
    sheet->PressFinish();
    EXPECT_TRUE(Fired());
    EXPECT_TRUE(boxes.OnlyWarning(kNoAcknowledgementText));
    // The page stays usable, the file is closed, nothing else is left open.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActivePage(), &Page());
    EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
    EXPECT_TRUE(ProcessResources::SettleAt(before));
    const std::vector<json> chunks = Received("chunk");
    ASSERT_FALSE(chunks.empty());
    EXPECT_LT(chunks.size(), 300u);
    EXPECT_TRUE(Received("settings-header").empty());

    // The appliance back: found and logged in again, the second Finish sends the package whole.
    fs::remove(m_emulator->TracePath());
    ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}}}));
    ASSERT_TRUE(sheet->SetActivePage(CommonPage::ServerList));
    boxes.shown.clear();
    ChooseAndNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    ShowFinish();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    EXPECT_FALSE(sheet->isVisible());
    StopEmulator();
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-2.bin"), package);
}

TEST_F(ApplianceGone, DuringAnUnboundedResultWaitCancelEndsItCleanly)
{
    ASSERT_TRUE(Start({.results = {{"2", {{"code", 0}, {"delayMs", 60000}}}}}));
    LogIn(true);
    theApp.m_nServiceItem = 1;
    theSettings.operation = kOpBackup;
    ShowFinish();
    const ProcessResources before = ProcessResources::Now();
    // Gone once the record arrived; Cancel two result waits later.
    When(Arrived("record"), [this] {
        m_emulator->Kill();
        QTimer::singleShot(2 * ScaledTimeoutMs(5000), sheet.get(),
                           [this] { sheet->PressCancel(); });
    });
    QElapsedTimer clock;
    clock.start();
    sheet->PressFinish();
    EXPECT_TRUE(Fired());
    EXPECT_LT(clock.elapsed(), 4 * ScaledTimeoutMs(5000) + 2000);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CancelAfterSendingText()); // the cancel confirmation
    EXPECT_FALSE(sheet->isVisible());
    // The transport is closed: only its socket is gone.
    ProcessResources expected = before;
    expected.descriptors -= 1;
    expected.sockets -= 1;
    EXPECT_TRUE(ProcessResources::SettleAt(expected));
}

} // namespace

// With the protocol's waits scaled far down (a process of its own): the wait limit of a setup.
class ApplianceGoneTimed : public FaultTest {};

TEST_F(ApplianceGoneTimed, DuringTheResultWaitOfASetupTheLimitEndsInItsWarning)
{
    if (ScaledTimeoutMs(5000) > 50)
        GTEST_SKIP() << "needs KX20_TEST_TIME_SCALE of 0.01 or less";
    // A version-0 appliance: the transfer has no acknowledgements to wait for at this scale.
    ASSERT_TRUE(
        Start({.versionText = nullptr, .results = {{"0", {{"code", 0}, {"delayMs", 60000}}}}}));
    WritePackage("setup.pkg", 4 * 1024);
    OpenPretended(false);
    theApp.m_nServerTag = 0;
    SelectAppliance(3);
    ShowFinish();
    const ProcessResources before = ProcessResources::Now();
    When([this] { return !Received("record").empty(); }, [this] { m_emulator->Kill(); });
    sheet->PressFinish();
    EXPECT_TRUE(Fired());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The package transmission fail !"));
    // The page stays for another Finish, its transport open as before the first one.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
    EXPECT_TRUE(ProcessResources::SettleAt(before));
}
