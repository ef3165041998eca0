// SPDX-License-Identifier: GPL-3.0-or-later
// The apply sequence against the emulated appliance, reached through the server list: a setup
// from the welcome page, each service operation, Cancel during a long wait, bounded resends,
// and the wait limit with time scaled down.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"
#include "finish/ApplyStatus.h"
#include "protocol/PackageSender.h"
#include "protocol/TimeScale.h"
#include "support/EmulatorProcess.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One new appliance, id 3 at 127.0.0.2, whose record names its LAN address and admin path.
json Appliance(json results, json versionText = "SetupVersion-1", json faults = json::object())
{
    // Seed 3 fixes the bytes beneath the named fields. `results` maps an operation number, written
    // as text, to the code the appliance reports and an optional delay; a null `versionText` makes
    // it a version-0 appliance.
    json record = SetupPagesRecord(3);
    record["workgroup"] = "";
    // json::array is spelled out so that the single appliance becomes a list of one.
    return {{"appliances", json::array({{{"serverId", 3},
                                         {"address", "127.0.0.2"},
                                         {"versionText", versionText},
                                         {"record", record},
                                         {"results", results},
                                         {"faults", faults}}})}};
}

class FinishAppliance : public ApplianceTest {
protected:
    // One size for each chunk datagram in the order of arrival, so a chunk sent again counts
    // again.
    std::vector<int> ChunkSizes()
    {
        std::vector<int> sizes;
        for (const json& j : Received("chunk"))
            sizes.push_back(j.value("size", 0));
        return sizes;
    }
};

TEST_F(FinishAppliance, SetupFromTheWelcomePageSendsPackageAndRecordAndOpensTheAdministrationPage)
{
    ASSERT_TRUE(Start(Appliance({{"0", {{"code", 0}}}})));
    const std::string package = WritePackage("setup.pkg", 2 * 1024 + 452);
    LogIn(false);
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    const std::string record = BytesOf(theSettings);
    ASSERT_EQ(static_cast<int>(theSettings.operation), kOpSetup);

    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(Page().m_progress.GetPos(), 390);
    // The sent copy keeps the description it had; theSettings now names the package.
    EXPECT_EQ(std::string(FieldText(theSettings.description)), "setup.pkg");

    EXPECT_EQ(urls.opened, std::vector<QString>{"http://127.0.0.2/admin/"});

    StopEmulator();
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), package);
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "received-3.bin"), record);
    EXPECT_EQ(ChunkSizes(), (std::vector<int>{1029, 1029, 1029}));
    EXPECT_EQ(Received("settings-header").size(), 1u);
}

TEST_F(FinishAppliance, TheStatusLineFollowsTheTransferAndTheWait)
{
    ASSERT_TRUE(Start(Appliance({{"0", {{"code", 0}, {"delayMs", 1500}}}})));
    WritePackage("setup.pkg", 600 * 1024);
    LogIn(false);
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    Page().m_bOpenAdminPage = false;
    auto* status = qobject_cast<QLabel*>(Page().GetDlgItem(IDC_FINISH_STATUS));
    ASSERT_NE(status, nullptr);
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.back() != status->text())
            seen << status->text();
    });
    poll.start(5);
    sheet->PressFinish();
    poll.stop();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    const auto any = [&](const QRegularExpression& pattern) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const QString& text) { return pattern.match(text).hasMatch(); });
    };
    const QString all = seen.join(QStringLiteral(" | "));
    EXPECT_TRUE(any(QRegularExpression(
        QStringLiteral(R"(^Sending the package: [1-9]\d? % \([\d.]+ KiB of 600\.00 KiB\))"))))
        << all.toStdString();
    // The wait counts its seconds.
    EXPECT_TRUE(any(QRegularExpression(
        QStringLiteral("^Waiting for the appliance: 0:01 of at most 13 minutes\\.\n"))))
        << all.toStdString();
}

// What the status line and the bar showed each time the line was painted: what the user saw.
class PaintedStatus : public QObject {
public:
    struct Shown {
        QString text;
        int bar;
    };
    PaintedStatus(QLabel* status, QProgressBar* bar) : m_status(status), m_bar(bar)
    {
        status->installEventFilter(this);
    }
    ~PaintedStatus() override { m_status->removeEventFilter(this); }
    PaintedStatus(const PaintedStatus&) = delete;
    PaintedStatus& operator=(const PaintedStatus&) = delete;

    // The states painted while the package was being sent, in order.
    std::vector<Shown> Sending() const
    {
        std::vector<Shown> sending;
        for (const Shown& s : m_shown) {
            if (s.text.startsWith(QStringLiteral("Sending the package:")))
                sending.push_back(s);
        }
        return sending;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            (m_shown.empty() || m_shown.back().text != m_status->text() ||
             m_shown.back().bar != m_bar->value()))
            m_shown.push_back({m_status->text(), m_bar->value()});
        return false;
    }

private:
    QLabel* m_status;
    QProgressBar* m_bar;
    std::vector<Shown> m_shown;
};

TEST_F(FinishAppliance, TheTransfersStartAndEndArePaintedOnTheStatusLineAndTheBar)
{
    ASSERT_TRUE(Start(Appliance({{"0", {{"code", 0}, {"delayMs", 300}}}})));
    // The last chunk holds 452 bytes: the end shows the share read before it.
    const std::int64_t size = 2 * 1024 * 1024 + 452;
    WritePackage("setup.pkg", static_cast<std::size_t>(size));
    LogIn(false);
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    Page().m_bOpenAdminPage = false;
    auto* label = qobject_cast<QLabel*>(Page().GetDlgItem(IDC_FINISH_STATUS));
    auto* bar = qobject_cast<QProgressBar*>(Page().GetDlgItem(IDC_FINISH_PROGRESS));
    ASSERT_TRUE(label != nullptr && bar != nullptr);
    const PaintedStatus painted(label, bar);
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);

    const std::vector<PaintedStatus::Shown> sending = painted.Sending();
    ASSERT_GE(sending.size(), 2u);
    EXPECT_EQ(sending.front().text, TransferStatus(0, size, std::nullopt));
    EXPECT_EQ(sending.front().bar, 0);
    // "99 % (2.00 MiB of 2.00 MiB)" and the bar at 90 times that share, as before the last
    // chunk; a time left may follow.
    const QString end = TransferStatus(size - 452, size, std::nullopt).chopped(1);
    EXPECT_TRUE(sending.back().text.startsWith(end))
        << sending.back().text.toStdString() << " does not begin with " << end.toStdString();
    EXPECT_EQ(sending.back().bar, static_cast<int>(90 * (size - 452) / size));
    EXPECT_EQ(Page().m_progress.GetPos(), 390);
}

TEST_F(FinishAppliance, CancelDuringATransferIsAnsweredWithinATenthOfASecond)
{
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(Start(Appliance({{"0", {{"code", 0}}}})));
    // Long enough to be under way when the click comes, whatever the machine's speed.
    const std::size_t size = 64 * 1024 * 1024;
    const std::size_t chunks = size / 1024;
    WritePackage("setup.pkg", size);
    LogIn(false);
    ShowFinish();
    QPushButton* cancel = sheet->CancelButton();
    const QPointF at = cancel->rect().center();
    const QPointF global = cancel->mapToGlobal(at);
    const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
    std::optional<Clock::time_point> asked;
    boxes.onShow = [&](const ShownMessage&) {
        if (!asked)
            asked = Clock::now();
    };
    // The user's click arrives from outside, like the window system's, while the page sends.
    Clock::time_point clickedAt;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(330));
        clickedAt = Clock::now();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                cancel,
                new QMouseEvent(type, at, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier, mouse));
    });
    sheet->PressFinish();
    user.join();
    ASSERT_TRUE(asked.has_value()) << "no box after the click";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Page().LoadString(IDS_CONFIRM_CANCEL));
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(*asked - clickedAt);
    EXPECT_LT(answered.count(), 100);
    EXPECT_FALSE(sheet->isVisible());
    CloseWizard();
    m_emulator->Stop(); // the package stays incomplete: the emulator notes it
    // The click came during the transfer, which then stopped.
    const std::size_t received = Received("chunk").size();
    EXPECT_GT(received, 0u);
    EXPECT_LT(received, chunks);
    EXPECT_TRUE(Received("settings-header").empty());
}

// Each case gets its own emulator and wizard, so that no state of one operation carries over into
// the next.
TEST_F(FinishAppliance, EveryServiceOperationReportsTheEmulatorsCode)
{
    struct Case {
        std::int32_t operation;
        int serviceItem;
        int code;
        bool acked;
        const char* text;
        const char* caption;
    };
    // The cases keep pointers into this string, so it has to outlive them.
    const std::string success = kSuccess.toStdString();
    const std::vector<Case> cases = {
        // A version-0 appliance: unacknowledged chunks, the bar advanced by 90 at once.
        {kOpDiskService, 0, 0, false, success.c_str(), "Information"},
        {kOpBackup, 1, 3, true, "Cannot find the backup/restore shared folder !", "Error"},
        {kOpRestore, 2, 25, true,
         " The backed up directory (/home1) mount error!\n The backed up files ( home1.tgz) "
         "cannot be found in the shared folder\n",
         "Error"},
        {kOpFirmwareUpdate, 3, 6, true, success.c_str(), "Information"},
        {kOpFlashReset, 4, 255, true, "DOC update failure with unknown reason !", "Error"},
    };
    const std::string package = WritePackage("setup.pkg", 3 * 1024);
    const fs::path patch = m_dir / "patch.pkg";
    const std::string patchBytes = WritePackage(patch, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation));
        // The delay of 600 ms leaves the wait still running when the bar is read at 300 ms.
        const json results = {{std::to_string(c.operation), {{"code", c.code}, {"delayMs", 600}}}};
        ASSERT_TRUE(Start(Appliance(results, c.acked ? json("SetupVersion-1") : json())));
        LogIn(true);
        theApp.m_nServiceItem = c.serviceItem;
        // A flash-card reset is chosen by service item 4 while the operation is still kOpSetup;
        // the page has to put in kOpFlashReset itself, which the check of the received record
        // shows.
        theSettings.operation = c.operation == kOpFlashReset ? kOpSetup : c.operation;
        if (c.operation == kOpFirmwareUpdate) {
            // A firmware update takes its package from the path in the description, not from
            // setup.pkg.
            ASSERT_TRUE(StoreText(theSettings.description, patch.string()));
        }
        ShowFinish();
        // Stays -1 if the timer never fired, which then fails the comparison with 90.
        int seenDuringWait = -1;
        QTimer::singleShot(300, sheet.get(), [&] { seenDuringWait = Page().m_progress.GetPos(); });
        boxes.shown.clear();
        sheet->PressFinish();
        // Disk work, a firmware update and a flash-card reset are confirmed first.
        const bool asked = c.operation != kOpBackup && c.operation != kOpRestore;
        // With a confirmation there are two messages, the question and then the result, so the
        // result is read from the back.
        ASSERT_EQ(boxes.shown.size(), asked ? 2u : 1u);
        EXPECT_EQ(boxes.shown.back().text.toStdString(), c.text);
        EXPECT_EQ(boxes.shown.back().caption.toStdString(), c.caption);
        // An error keeps the wizard for another try.
        EXPECT_EQ(sheet->isVisible(), std::string(c.caption) == "Error");
        if (!c.acked) {
            EXPECT_EQ(seenDuringWait, 90);
        }
        CloseWizard();
        StopEmulator();
        const auto records = Received("record");
        ASSERT_EQ(records.size(), 1u);
        // Disk work and a firmware update send a package; the other three operations must not even
        // send its header.
        if (c.operation == kOpDiskService || c.operation == kOpFirmwareUpdate) {
            EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"),
                      c.operation == kOpFirmwareUpdate ? patchBytes : package);
            // An acknowledged chunk is 1029 bytes long, an unacknowledged one 1025.
            EXPECT_EQ(ChunkSizes().front(), c.acked ? 1029 : 1025);
        } else {
            EXPECT_TRUE(Received("package-header").empty());
        }
        const std::string sent = ReadBytes(m_emulator->StateDir() / "received-3.bin");
        ASSERT_EQ(sent.size(), kServerSettingsSize);
        // Byte 456 of the received record holds the operation, so this checks what arrived and not
        // what theSettings says.
        EXPECT_EQ(static_cast<unsigned char>(sent[456]), c.operation);
        // The next case reads pkg-3-1.bin and the trace under the same names, so nothing of this
        // one may remain.
        fs::remove_all(m_emulator->StateDir());
        fs::remove(m_emulator->TracePath());
    }
}

TEST_F(FinishAppliance, CancelDuringALongWaitEndsCleanlyAndASecondFinishDoesNothing)
{
    ASSERT_TRUE(Start(Appliance({{"2", {{"code", 0}, {"delayMs", 60000}}}})));
    LogIn(true);
    theApp.m_nServiceItem = 1;
    theSettings.operation = kOpBackup;
    ShowFinish();
    bool buttonsDisabled = false;
    QTimer::singleShot(200, sheet.get(), [&] {
        buttonsDisabled = !sheet->FinishButton()->isEnabled() && !sheet->BackButton()->isEnabled();
        sheet->PressFinish();
        sheet->PressBack();
    });
    QTimer::singleShot(500, sheet.get(), [&] { sheet->PressCancel(); });
    QElapsedTimer clock;
    clock.start();
    sheet->PressFinish();
    EXPECT_LT(clock.elapsed(), 500 + ScaledTimeoutMs(5000));
    EXPECT_TRUE(buttonsDisabled);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The settings were sent: the question says that the appliance may be applying them.
    EXPECT_EQ(boxes.shown[0].text, CancelAfterSendingText());
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
    EXPECT_EQ(boxes.shown[0].type,
              static_cast<unsigned>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActivePage(), &Page());
    // Nothing more goes out, also not while the wizard is still there.
    QTest::qWait(300);
    CloseWizard();
    StopEmulator();
    EXPECT_EQ(Received("settings-header").size(), 1u);
    EXPECT_EQ(Received("record").size(), 1u);
}

TEST_F(FinishAppliance, AChunkNeverAcknowledgedEndsTheTransferWithAWarning)
{
    // `always` drops the answer to each try of chunk 2, not just to the first.
    const json faults = {
        {"chunks", json::array({{{"seq", 2}, {"reply", "drop"}, {"always", true}}})}};
    ASSERT_TRUE(Start(Appliance({{"0", {{"code", 0}}}}, "SetupVersion-1", faults)));
    WritePackage("setup.pkg", 3 * 1024);
    LogIn(false);
    ShowFinish();
    sheet->PressFinish();
    EXPECT_TRUE(boxes.OnlyWarning(kNoAcknowledgementText));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
    CloseWizard();
    // Stop is called directly because StopEmulator would fail on the violation; TearDown then
    // finds nothing running.
    m_emulator->Stop(); // the package stays incomplete: the emulator notes it
    // Chunk 1 arrives once and chunk 2 kChunkTries times; chunk 3 is never sent.
    EXPECT_EQ(ChunkSizes().size(), 1u + kChunkTries);
    EXPECT_TRUE(Received("settings-header").empty());
}

} // namespace

// Uses FakePeer in place of the emulator, so that a peer can stay silent and the sizes of what it
// received can be compared.
class FinishTimedWaits : public FinishTest {};

TEST_F(FinishTimedWaits, SetupGivesUpAfter161WaitsWithoutTheResult)
{
    // At full length 161 waits of 5000 ms would take 805 s; at a scale of 0.01 each is 50 ms and
    // the whole about 8 s.
    if (ScaledTimeoutMs(5000) > 50)
        GTEST_SKIP() << "needs KX20_TEST_TIME_SCALE of 0.01 or less";
    // 100 bytes fit into one chunk, which keeps the expected list of datagrams short.
    WritePackage("setup.pkg", 100);
    FakePeer silent("127.0.0.2", {});
    ASSERT_TRUE(silent.Listening());
    OpenPretended(false);
    ShowFinish();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The package transmission fail !"));
    EXPECT_TRUE(sheet->isVisible()); // for another Finish
    // Header, one chunk, settings header, record: nothing after giving up.
    EXPECT_EQ(silent.Received(), (std::vector<int>{100, 1025, 100, 592}));
}

// The real URL service: xdg-open started without a shell, its exit status read.
class FinishDesktopUrl : public FinishTest {
protected:
    // An xdg-open first on PATH that notes its arguments and ends with `status`, saying what the
    // real one says when it finds no browser.
    void InstallOpener(int status)
    {
        const fs::path bin = m_dir / "bin";
        fs::create_directories(bin);
        const fs::path opener = bin / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << m_opened.string()
                              << "'\n"
                              << (status != 0 ? "echo \"xdg-open: no method available for "
                                                "opening '$1'\" >&2\n"
                                              : "")
                              << "exit " << status << "\n";
        fs::permissions(opener, fs::perms::owner_all);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(QString::fromStdString(bin.string())) + ":" + m_oldPath);
    }
    void TearDown() override
    {
        if (!m_oldPath.isNull())
            qputenv("PATH", m_oldPath);
        Services::SetUrl(&urls);
        FinishTest::TearDown();
    }

    fs::path m_opened;
    QByteArray m_oldPath;
};

TEST_F(FinishDesktopUrl, TheBrowserIsAskedThroughXdgOpenAndItsFailureShowsTheAddress)
{
    for (int status : {0, 3}) {
        SCOPED_TRACE(status);
        m_opened = m_dir / ("opened-" + std::to_string(status) + ".txt");
        InstallOpener(status);
        Services::SetUrl(nullptr);
        WritePackage("setup.pkg", 100);
        FakePeer peer("127.0.0.2", {0, {}, "Daze_Zovaza_002:0"});
        ASSERT_TRUE(peer.Listening());
        OpenPretended(false);
        ASSERT_TRUE(StoreText(theSettings.localIp, "127.0.0.2 "));
        ASSERT_TRUE(StoreText(theSettings.adminPath, "admin"));
        ShowFinish();
        boxes.shown.clear();
        sheet->PressFinish();
        EXPECT_FALSE(sheet->isVisible());
        // xdg-open was given the address, once, and nothing else.
        EXPECT_EQ(ReadBytes(m_opened), "http://127.0.0.2/admin/\n");
        ASSERT_EQ(boxes.shown.size(), status == 0 ? 1u : 2u);
        EXPECT_TRUE(boxes.shown[0].text.endsWith(QStringLiteral("http://127.0.0.2/admin/")));
        if (status != 0) {
            // "No method available": the address is shown again, to open by hand.
            EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("No web browser")));
            EXPECT_TRUE(
                boxes.shown[1].text.endsWith(QStringLiteral("\n\nhttp://127.0.0.2/admin/")));
            EXPECT_EQ(boxes.shown[1].type, static_cast<unsigned>(MB_ICONINFORMATION));
        }
        CloseWizard();
        qputenv("PATH", m_oldPath);
    }
}
