// SPDX-License-Identifier: GPL-3.0-or-later
// Port 7789 held by another program, and package files that cannot be sent as they are: each
// ends in a clear message in bounded time, nothing wrong reaches the appliance, and the wizard
// stays usable for the attempt that works.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <arpa/inet.h>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CSetupApp.h"
#include "faults/FaultFixture.h"
#include "protocol/CComm.h"
#include "protocol/PackageSender.h"
#include "protocol/TimeScale.h"
#include "support/PortHolder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The first line of each message: the text of the failure, before its cause and advice.
std::vector<QString> Texts(const std::vector<ShownMessage>& shown)
{
    std::vector<QString> texts;
    for (const ShownMessage& m : shown)
        texts.push_back(m.text.section(QLatin1Char('\n'), 0, 0));
    return texts;
}

class PortAndFiles : public FaultTest {};

TEST_F(PortAndFiles, ReplyPortHeldGivesBindErrorEveryWaitTimesOutAndNothingHangs)
{
    ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}}}));
    const std::string package = WritePackage("setup.pkg", 3 * 1024);
    OpenWizard(false);
    const QString bindError = QStringLiteral("Bind error");
    {
        // The login: the select request and the login block still leave; no answer can come.
        PortHolder holder;
        ASSERT_TRUE(holder.Bound());
        boxes.shown.clear();
        QElapsedTimer clock;
        clock.start();
        ChooseAndNext();
        EXPECT_LT(clock.elapsed(), ScaledTimeoutMs(1000) + 2000);
        EXPECT_EQ(Texts(boxes.shown),
                  (std::vector<QString>{bindError, bindError, QStringLiteral("No data receive")}));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
        EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
        EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    }
    boxes.shown.clear();
    ChooseAndNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    ASSERT_TRUE(boxes.shown.empty());
    ShowFinish();
    {
        // The transfer: the header and every try of the first chunk, then the bound.
        PortHolder holder;
        ASSERT_TRUE(holder.Bound());
        boxes.shown.clear();
        QElapsedTimer clock;
        clock.start();
        sheet->PressFinish();
        EXPECT_LT(clock.elapsed(), kChunkTries * ScaledTimeoutMs(kAckWaitMs) + 3000);
        std::vector<QString> expected(1 + kChunkTries, bindError);
        expected.push_back(QString::fromUtf8(kNoAcknowledgementText));
        EXPECT_EQ(Texts(boxes.shown), expected);
        EXPECT_EQ(sheet->GetActivePage(), &Page());
        EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
    }
    // The port free again: the same Finish goes through.
    FinishAndExpectPackage(package, 2);
}

TEST_F(PortAndFiles, UnusablePackagesAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* warning;
        int warnings; // the first check and one after each of the three dialogs
    };
    const std::vector<Case> cases = {
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary); },
         kInvalidPackageText, 4},
        // The header's size is a signed 32-bit value: 2 GiB is one byte too many. Sparse.
        {"2 GiB",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << '#';
             ASSERT_EQ(truncate(p.c_str(), off_t{1} << 31), 0);
         },
         kPackageTooLargeText, 1},
        // Opening a named pipe waits for no writer.
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         kInvalidPackageText, 4},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, kInvalidPackageText, 4},
    };
    ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}}}));
    LogIn(false);
    ShowFinish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("setup.pkg");
        c.make("setup.pkg");
        boxes.shown.clear();
        files.calls.clear();
        QElapsedTimer clock;
        clock.start();
        sheet->PressFinish();
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(Texts(boxes.shown), std::vector<QString>(static_cast<std::size_t>(c.warnings),
                                                           QString::fromUtf8(c.warning)));
        EXPECT_EQ(files.calls.size(), static_cast<std::size_t>(c.warnings - 1));
        EXPECT_EQ(sheet->GetActivePage(), &Page());
        EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
    }
    fs::remove_all("setup.pkg");
    EXPECT_TRUE(Received("package-header").empty());
    EXPECT_TRUE(Received("chunk").empty());

    const std::string package = WritePackage("setup.pkg", 1500);
    FinishAndExpectPackage(package, 1);
}

TEST_F(PortAndFiles, APackageThatChangesWhileItIsSentIsNeverAppliedOneRemovedIsSentWhole)
{
    const std::size_t size = 300 * 1024;
    struct Case {
        const char* name;
        std::function<void()> during; // done once the bar passed 30
        bool sent;
    };
    const std::vector<Case> cases = {
        // Cut short under the transfer: the read that comes up short finds the file changed,
        // and that is what the user is told.
        {"shrinks", [] { ASSERT_EQ(truncate("setup.pkg", 100 * 1024), 0); }, false},
        {"rewritten in place, same size",
         [] {
             const int fd = open("setup.pkg", O_WRONLY | O_CLOEXEC);
             ASSERT_EQ(pwrite(fd, "changed", 7, 200 * 1024), 7);
             close(fd);
         },
         false},
        {"grows", [] { std::ofstream("setup.pkg", std::ios::app) << "more"; }, false},
        // The open file goes on being read: what was opened is what arrives.
        {"removed", [] { fs::remove("setup.pkg"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}}, .faults = HoldAtAThird()}));
        const std::string package = WritePackage("setup.pkg", size);
        // Written a while ago, as a package usually is.
        const timespec dayAgo[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, "setup.pkg", dayAgo, 0), 0);
        LogIn(false);
        ShowFinish();
        const ProcessResources before = ProcessResources::Now();
        When([this] { return Page().m_progress.GetPos() >= 30; }, c.during);
        boxes.shown.clear();
        sheet->PressFinish();
        EXPECT_TRUE(Fired());
        ASSERT_EQ(boxes.shown.size(), 1u);
        if (c.sent) {
            EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
            StopEmulator();
            EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), package);
        } else {
            EXPECT_EQ(boxes.shown[0].text.toStdString(), kPackageChangedText);
            EXPECT_EQ(sheet->GetWizardButtons(),
                      static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
            // The file is closed; the appliance was never told to apply what it got.
            EXPECT_TRUE(ProcessResources::SettleAt(before));
            EXPECT_LE(Received("chunk").size(), size / 1024 + 1);
            EXPECT_TRUE(Received("settings-header").empty());
            EXPECT_TRUE(Received("record").empty());
            // Whole again, the next Finish sends it.
            WritePackage("setup.pkg", size);
            FinishAndExpectPackage(package, 2);
        }
        CloseWizard();
        fs::remove_all(m_emulator->StateDir());
        fs::remove(m_emulator->TracePath());
    }
}

} // namespace
