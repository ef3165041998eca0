// SPDX-License-Identifier: GPL-3.0-or-later
// Each service operation from the welcome page through the real pages to the finish page and
// a configured kx20-appliance: the record it receives carries the operation and the borrowed
// fields and nothing else changed, a package arrives byte-exact, the result message for the
// appliance's code appears, and Back from the finish page returns to the item's page.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"
#include "platform/DialogIds.h"
#include "support/EmulatorProcess.h"
#include "support/SelectionRadios.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kSuccessText = kSuccess.toStdString();

// A configured appliance, id 5 at 127.0.0.2, that answers `operation` with `code`.
json Appliance(std::int32_t operation, int code)
{
    json record = {{"rawHex", DistinctRecordHex(5)},
                   {"hostName", "fileserver"},
                   {"localIp", "127.0.0.2"},
                   {"subnetMask", "255.0.0.0"},
                   {"domainName", "kx20.lan"},
                   {"description", "the office file server"},
                   {"workgroup", "office"},
                   {"ispUser", "provider-user"},
                   {"ispPassword", "provider-pw"},
                   {"mirrorFlag", false},
                   {"cleanDiskFlag", true},
                   {"language", 850},
                   {"operation", 0},
                   {"adminPath", "admin"},
                   {"adminPassword", "kept-on-the-appliance"}};
    return {{"appliances",
             json::array({{{"serverId", 5},
                           {"address", "127.0.0.2"},
                           {"versionText", "SetupVersion-1"},
                           {"user", "admin"},
                           {"password", "kx20demo"},
                           {"record", record},
                           {"results",
                            {{std::to_string(operation), {{"code", code}, {"delayMs", 300}}}}}}})}};
}

struct Operation {
    int item;               // the radio item on the selection page
    std::int32_t operation; // the code the appliance receives
    int code;               // the appliance's result
    std::string message;    // the result's message box
    std::string caption;
    // Fills the item's page through its controls: the first time, and again after Back from
    // the finish page (the page shows what it keeps).
    std::function<void(bool again)> fill;
    // What the received record must hold beyond the login record and the operation code.
    std::function<void(ServerSettings&)> borrowed;
};

class ServiceAppliance : public ApplianceTest {
protected:
    CPropertyPage* Current() const { return sheet->GetActivePage(); }
    void Click(DlgItemId id) { QTest::mouseClick(Current()->GetDlgItem(id), Qt::LeftButton); }
    void Type(DlgItemId id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Current()->GetDlgItem(id));
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // From the welcome page through the server list and the real login dialog.
    void LogIn() { ApplianceTest::LogIn(true, "admin", "kx20demo"); }

    // The whole run of one operation; `package` is the file the appliance must receive.
    void Run(const Operation& op, const std::string* package = nullptr)
    {
        ASSERT_TRUE(m_emulator->Start(Appliance(op.operation, op.code).dump()));
        LogIn();
        if (HasFatalFailure())
            return;
        const ServerSettings loggedIn = theSettings;
        // The item's own page; the flash-card reset has none.
        constexpr ServicePage::Index kItemPages[] = {
            ServicePage::DiskMirror, ServicePage::Backup, ServicePage::Restore,
            ServicePage::FirmwareUpdate, ServicePage::Selection};
        const int itemPage = kItemPages[op.item];

        Click(kSelectionRadios[op.item]);
        sheet->PressNext();
        if (op.item != 4) {
            ASSERT_EQ(sheet->GetActiveIndex(), itemPage);
            op.fill(false);
            sheet->PressNext();
        }
        ASSERT_EQ(sheet->GetActivePage(), &Page()) << boxes.shown.size();
        const int finishStep = op.item == 4 ? 4 : 5;
        EXPECT_TRUE(Page()
                        .GetDlgItemText(IDC_FINISH_STEP)
                        .startsWith(QStringLiteral("Step%1 :").arg(finishStep)));

        // Back returns to the item's page (the selection after the flash-card reset).
        sheet->PressBack();
        ASSERT_EQ(sheet->GetActiveIndex(), itemPage);
        if (op.item != 4)
            op.fill(true);
        sheet->PressNext();
        ASSERT_EQ(sheet->GetActivePage(), &Page());
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.back().text.toStdString();

        sheet->PressFinish();
        // Disk work (these ratios divide the disk anew), a firmware update and a flash-card
        // reset are confirmed first.
        const bool asked = op.operation != kOpBackup && op.operation != kOpRestore;
        ASSERT_EQ(boxes.shown.size(), asked ? 2u : 1u);
        EXPECT_EQ(boxes.shown.back().text.toStdString(), op.message);
        EXPECT_EQ(boxes.shown.back().caption.toStdString(), op.caption);
        // An error keeps the wizard for another try.
        EXPECT_EQ(sheet->isVisible(), std::string(op.caption) == "Error");
        CloseWizard();
        StopEmulator();

        ServerSettings expected = loggedIn;
        expected.operation = op.operation;
        op.borrowed(expected);
        EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "received-5.bin"), BytesOf(expected));
        if (package != nullptr) {
            EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-5-1.bin"), *package);
        } else {
            EXPECT_FALSE(fs::exists(m_emulator->StateDir() / "pkg-5-1.bin"));
        }
    }

    // The shared folder of a backup or restore, typed with blanks the page removes and keeps.
    void FillShare(bool again)
    {
        if (again) {
            // The entries are still there.
            EXPECT_EQ(Current()->GetDlgItemText(IDC_SHARE_FOLDER), QStringLiteral("backups"));
            return;
        }
        Type(IDC_SHARE_COMPUTER, QStringLiteral("  winpc"));
        Type(IDC_SHARE_ADDRESS, QStringLiteral("127.0.0.9 "));
        Type(IDC_SHARE_FOLDER, QStringLiteral("backups"));
        Type(IDC_SHARE_USER, QStringLiteral("kim"));
        Type(IDC_SHARE_PASSWORD, QStringLiteral(" pass word"));
    }
    static void ShareFields(ServerSettings& s)
    {
        StoreText(s.hostName, "winpc");
        StoreText(s.localIp, "127.0.0.9 ");
        StoreText(s.workgroup, "backups");
        StoreText(s.ispUser, "kim");
        StoreText(s.ispPassword, " pass word");
    }
};

TEST_F(ServiceAppliance, DiskMirrorAndRatiosWithThePackage)
{
    const std::string package = WritePackage("setup.pkg", 2 * 1024 + 452);
    Run({0, kOpDiskService, 0, kSuccessText, "Information",
         [this](bool again) {
             if (!again) {
                 // The appliance's clean-disk flag checked its box; the mirror replaces it.
                 EXPECT_TRUE(Current()->IsDlgButtonChecked(IDC_DISK_CLEAN));
                 Click(IDC_DISK_CLEAN);
                 Click(IDC_DISK_MIRROR);
             } else {
                 // The mirror flag the first Next stored checks its box again.
                 EXPECT_TRUE(Current()->IsDlgButtonChecked(IDC_DISK_MIRROR));
                 EXPECT_FALSE(Current()->GetDlgItem(IDC_DISK_CLEAN)->isEnabled());
             }
             // The ratios are back at their defaults on every visit.
             EXPECT_EQ(Current()->GetDlgItemText(IDC_DISK_USERS), QStringLiteral("60"));
             Type(IDC_DISK_USERS, QStringLiteral("70"));
             Type(IDC_DISK_MAIL, QStringLiteral("10"));
             Type(IDC_DISK_WEB, QStringLiteral("20"));
         },
         [](ServerSettings& s) {
             StoreText(s.hostName, "0.70");
             StoreText(s.localIp, "0.10");
             StoreText(s.subnetMask, "0.20");
             StoreFlag(s.mirrorFlag, true);
             StoreFlag(s.cleanDiskFlag, false);
         }},
        &package);
}

TEST_F(ServiceAppliance, BackupToASharedFolder)
{
    Run({1, kOpBackup, 4, "Incorrect username and password !", "Error",
         [this](bool again) { FillShare(again); }, ShareFields});
}

TEST_F(ServiceAppliance, RestoreFromASharedFolder)
{
    Run({2, kOpRestore, 6, "Cannot backup files to a read-only shared folder !", "Error",
         [this](bool again) { FillShare(again); }, ShareFields});
}

TEST_F(ServiceAppliance, FirmwareUpdateSendsAPatchWhosePathIsTooLongForTheRecord)
{
    const fs::path folder =
        m_dir / "a folder whose name alone is longer than the record's description field";
    fs::create_directories(folder);
    const fs::path patch = folder / "KX20-4.2-5.pch";
    ASSERT_GT(patch.string().size(), 79u);
    const std::string bytes = WritePackage(patch, 3 * 1024 + 7);
    files.answers = {QString::fromStdString(patch.string())};
    Run({3, kOpFirmwareUpdate, 3, "Version Error !", "Error",
         [this](bool again) {
             // Chosen once; Next after Back takes the same file again.
             if (!again)
                 Click(IDC_UPDATE_BROWSE);
         },
         [](ServerSettings& s) {
             StoreText(s.description, "");
             StoreText(s.domainName, "KX20-4.2-5.pch");
         }},
        &bytes);
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].filter.toStdString(),
              "Patch Files (*.tgz;*.pch) |*.tgz;*.pch|All Files (*.*) |*.*||");
}

TEST_F(ServiceAppliance, APackagePickedForTheDiskServiceDoesNotReplaceTheLaterPatch)
{
    ASSERT_TRUE(m_emulator->Start(Appliance(kOpFirmwareUpdate, 6).dump()));
    WritePackage(m_dir / "disk.pkg", 1024);
    const std::string patch = WritePackage(m_dir / "KX20-4.2-6.pch", 2 * 1024 + 1);
    files.answers = {QString::fromStdString((m_dir / "disk.pkg").string()),
                     QString::fromStdString((m_dir / "KX20-4.2-6.pch").string())};
    LogIn();
    sheet->PressNext(); // item 0, the disk page
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    // No setup.pkg here: after the question about the appliance's clean-disk flag a package
    // is picked, and the page stays until the next Finish.
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 2u);
    ASSERT_TRUE(sheet->isVisible());

    // The user changes their mind: a firmware update instead.
    sheet->PressBack();
    sheet->PressBack();
    ASSERT_EQ(sheet->GetActiveIndex(), ServicePage::Selection);
    Click(IDC_SELECT_UPDATE);
    sheet->PressNext();
    Click(IDC_UPDATE_BROWSE);
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    boxes.shown.clear();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 2u); // the firmware question, then the result
    EXPECT_EQ(SuccessHead(boxes.shown[1].text), kSuccess);
    CloseWizard();
    StopEmulator();
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-5-1.bin"), patch);
}

TEST_F(ServiceAppliance, FlashCardResetStraightFromTheSelection)
{
    Run({4, kOpFlashReset, 1, "DOC reset password failure !", "Error", [](bool) {},
         [](ServerSettings&) {}});
}

} // namespace
