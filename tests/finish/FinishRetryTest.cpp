// SPDX-License-Identifier: GPL-3.0-or-later
// What the finish page does for a user when something goes wrong or cannot be undone: an
// error keeps the page for another Finish, destructive work is confirmed first, a browser
// that does not open leaves the address, and the status line says what is happening.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "app/CSetupApp.h"
#include "finish/ApplyStatus.h"
#include "finish/FinishFixture.h"
#include "platform/DialogIds.h"
#include "protocol/ResultText.h"

namespace {

namespace fs = std::filesystem;

std::string Result(int code)
{
    return "Daze_Zovaza_002:" + std::to_string(code);
}

class FinishRetry : public FinishTest {
protected:
    QString Status() { return qobject_cast<QLabel*>(Page().GetDlgItem(IDC_FINISH_STATUS))->text(); }
    // The finish page of an operation that needs nothing to be confirmed or typed.
    void ShowFinishFor(std::int32_t operation, int serviceItem)
    {
        OpenPretended(operation != kOpSetup);
        theApp.m_nServiceItem = serviceItem;
        theSettings.operation = operation;
        ASSERT_TRUE(StoreText(theSettings.adminPath, "admin"));
        if (operation == kOpFirmwareUpdate) {
            // As the firmware update page leaves them.
            theApp.m_packageChoice = {(m_dir / "patch.pkg").string(), false, kOpFirmwareUpdate};
            ASSERT_TRUE(StoreText(theSettings.domainName, "patch.pkg"));
        }
        ShowFinish();
        Page().m_bOpenAdminPage = false;
    }
};

TEST_F(FinishRetry, AnErrorKeepsThePageAndTheNextFinishSendsEverythingAgain)
{
    struct Case {
        std::int32_t operation;
        int serviceItem;
        int code;
    };
    const std::vector<Case> cases = {
        {kOpSetup, 0, 3},   {kOpDiskService, 0, 9},    {kOpBackup, 1, 4},
        {kOpRestore, 2, 1}, {kOpFirmwareUpdate, 3, 3}, {kOpFlashReset, 4, 255},
    };
    WritePackage("setup.pkg", 3000);
    WritePackage(m_dir / "patch.pkg", 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation));
        FakePeer peer("127.0.0.2", {0, {}, Result(c.code), {Result(0)}});
        ASSERT_TRUE(peer.Listening());
        ShowFinishFor(c.operation, c.serviceItem);
        // The firmware update and the flash-card reset ask first (and are confirmed).
        const std::size_t asked =
            c.operation == kOpFirmwareUpdate || c.operation == kOpFlashReset ? 1 : 0;

        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_EQ(boxes.shown.size(), asked + 1);
        EXPECT_EQ(boxes.shown.back().type, static_cast<unsigned>(MB_ICONSTOP));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->GetActivePage(), &Page());
        EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
        EXPECT_EQ(Status(), RetryStatus());

        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_EQ(boxes.shown.size(), asked + 1);
        EXPECT_EQ(SuccessHead(boxes.shown.back().text), kSuccess);
        EXPECT_FALSE(sheet->isVisible());
        // Both presses sent the package (when the operation has one) and the same record.
        const std::vector<ServerSettings> records = peer.Records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(BytesOf(records[0]), BytesOf(records[1]));
        const std::vector<int> sizes = peer.Received();
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 100),
                  c.operation == kOpSetup || c.operation == kOpDiskService ||
                          c.operation == kOpFirmwareUpdate
                      ? 4
                      : 2);
        CloseWizard();
    }
}

TEST_F(FinishRetry, BackCorrectAndFinishSendsTheCorrection)
{
    FakePeer peer("127.0.0.2", {0, {}, Result(4), {Result(0)}});
    ASSERT_TRUE(peer.Listening());
    OpenPretended(true);
    QTest::mouseClick(sheet->GetActivePage()->GetDlgItem(IDC_SELECT_RESTORE), Qt::LeftButton);
    sheet->PressNext();
    const auto type = [&](DlgItemId id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(sheet->GetActivePage()->GetDlgItem(id));
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    type(IDC_SHARE_COMPUTER, "winpc");
    type(IDC_SHARE_ADDRESS, "127.0.0.9");
    type(IDC_SHARE_FOLDER, "backups");
    type(IDC_SHARE_USER, "kim");
    type(IDC_SHARE_PASSWORD, "wrong");
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Incorrect username and password !"));

    // Back on the restore page everything typed is still there; only the password changes.
    sheet->PressBack();
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_restorePage);
    EXPECT_EQ(sheet->GetActivePage()->GetDlgItemText(IDC_SHARE_FOLDER), QStringLiteral("backups"));
    type(IDC_SHARE_PASSWORD, "right");
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(SuccessHead(boxes.shown[1].text), kSuccess);
    const std::vector<ServerSettings> records = peer.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FieldText(records[0].ispPassword), "wrong");
    EXPECT_EQ(FieldText(records[1].ispPassword), "right");
    EXPECT_EQ(FieldText(records[1].workgroup), "backups");
}

TEST_F(FinishRetry, WorkThatCannotBeUndoneIsConfirmedAndCancelLeavesEverything)
{
    struct Case {
        const char* name;
        std::int32_t operation;
        int serviceItem;
        // Disk service: the clean-disk flag and the three ratio texts.
        bool clean;
        const char *users, *mail, *web;
        const char* question; // the start of the question; nullptr: none is asked
    };
    const std::vector<Case> cases = {
        {"flash-card reset", kOpFlashReset, 4, false, "", "", "",
         "The appliance's flash card will be reset"},
        {"firmware update", kOpFirmwareUpdate, 3, false, "", "", "",
         "The appliance's firmware will be replaced with patch.pkg."},
        {"disk cleaned", kOpDiskService, 0, true, "0.60", "0.15", "0.25",
         "The appliance's hard disk will be cleaned"},
        {"disk divided anew", kOpDiskService, 0, false, "0.70", "0.10", "0.20",
         "The hard disk will be divided anew (users 70 %, mail 10 %, web 20 %)"},
        {"default division", kOpDiskService, 0, false, "0.60", "0.15", "0.25", nullptr},
        {"empty ratio boxes", kOpDiskService, 0, false, "", "", "", nullptr},
        // A typed 0 is stored "0.00", an empty box "": both count as 0.
        {"a zero and two empty boxes", kOpDiskService, 0, false, "0.00", "", "", nullptr},
        {"all to users, two boxes empty", kOpDiskService, 0, false, "0.100", "", "",
         "The hard disk will be divided anew (users 100 %, mail 0 %, web 0 %)"},
        {"backup", kOpBackup, 1, false, "", "", "", nullptr},
        {"setup", kOpSetup, 0, false, "", "", "", nullptr},
    };
    WritePackage("setup.pkg", 3000);
    WritePackage(m_dir / "patch.pkg", 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePeer peer("127.0.0.2", {0, {}, Result(0)});
        ASSERT_TRUE(peer.Listening());
        theSettings.Clear();
        ShowFinishFor(c.operation, c.serviceItem);
        if (c.operation == kOpDiskService) {
            StoreFlag(Page().m_settings.cleanDiskFlag, c.clean);
            ASSERT_TRUE(StoreText(Page().m_settings.hostName, c.users));
            ASSERT_TRUE(StoreText(Page().m_settings.localIp, c.mail));
            ASSERT_TRUE(StoreText(Page().m_settings.subnetMask, c.web));
        }
        if (c.question != nullptr) {
            // Declined: nothing is sent and the page is as it was.
            boxes.shown.clear();
            boxes.answers = {IDCANCEL};
            sheet->PressFinish();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.question)))
                << boxes.shown[0].text.toStdString();
            EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("switched on")));
            EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Service"));
            // Cancel is the default button.
            EXPECT_EQ(boxes.shown[0].type,
                      static_cast<unsigned>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
            EXPECT_TRUE(peer.Received().empty());
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(sheet->GetWizardButtons(),
                      static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
        }
        // Confirmed (or asked nothing): the work is sent.
        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_EQ(boxes.shown.size(), c.question != nullptr ? 2u : 1u);
        EXPECT_EQ(SuccessHead(boxes.shown.back().text), kSuccess);
        EXPECT_EQ(peer.Records().size(), 1u);
        CloseWizard();
    }
}

TEST_F(FinishRetry, WithoutABrowserTheAdministrationAddressIsShownToCopy)
{
    WritePackage("setup.pkg", 3000);
    FakePeer peer("127.0.0.2", {0, {}, Result(0)});
    ASSERT_TRUE(peer.Listening());
    ShowFinishFor(kOpSetup, 0);
    ASSERT_TRUE(StoreText(theSettings.localIp, "127.0.0.2"));
    Page().m_bOpenAdminPage = true;
    urls.browserOpens = false;
    sheet->PressFinish();
    EXPECT_EQ(urls.opened, (std::vector<QString>{"http://127.0.0.2/admin/"}));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    EXPECT_TRUE(boxes.shown[1].text.endsWith(QStringLiteral("\n\nhttp://127.0.0.2/admin/")))
        << boxes.shown[1].text.toStdString();
    EXPECT_EQ(boxes.shown[1].type, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(FinishRetry, APackageNamedInAnyLetterCaseIsSent)
{
    const std::string package = WritePackage("Setup.PKG", 2500);
    FakePeer peer("127.0.0.2", {0, {}, Result(0)});
    ASSERT_TRUE(peer.Listening());
    ShowFinishFor(kOpSetup, 0);
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    // Unacknowledged: header, three chunks, settings header and record.
    EXPECT_EQ(peer.Received(), (std::vector<int>{100, 1025, 1025, 1025, 100, 592}));
    EXPECT_EQ(Status(), QStringLiteral("The appliance has answered."));
}

} // namespace
