// SPDX-License-Identifier: GPL-3.0-or-later
// The finish page against an in-process peer: activation, package file checks, the result
// tables, the wait limits, and the URL.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "app/CSetupApp.h"
#include "finish/FinishFixture.h"
#include "platform/DialogIds.h"
#include "protocol/PackageSender.h"
#include "protocol/ResultText.h"
#include "protocol/TimeScale.h"

namespace {

namespace fs = std::filesystem;

QString Text(CFinishPage& page, DlgItemId id)
{
    if (auto* label = qobject_cast<QLabel*>(page.GetDlgItem(id)))
        return label->text();
    return page.GetDlgItemText(id);
}

std::string Result(int code)
{
    // The marker, a colon and the decimal code, sign included: Result(-1) is "Daze_Zovaza_002:-1".
    return "Daze_Zovaza_002:" + std::to_string(code);
}

// The reference to an array of 20 accepts only fields of exactly that size, so longer fields call
// StoreText directly. A failed assertion here leaves just this helper; the calling test is marked
// failed but runs on.
void SetText(char (&field)[20], const char* text)
{
    ASSERT_TRUE(StoreText(field, text));
}

using Finish = FinishTest;

TEST_F(Finish, ActivationTextsCopyAndScaleFollowModeAndOperation)
{
    OpenPretended(false);
    SetText(theSettings.localIp, "192.168.1.1");
    ASSERT_TRUE(StoreText(theSettings.domainName, "kx20.lan"));
    ASSERT_TRUE(StoreText(theSettings.adminPath, "admin"));
    theSettings.operation = kOpSetup;
    theApp.m_nServerTag = 9;
    ShowFinish();

    const QString head = CDialog::LoadString(IDS_FINISH_ADDRESSES)
                             .left(CDialog::LoadString(IDS_FINISH_ADDRESSES).indexOf("http://"));
    ASSERT_FALSE(head.isEmpty());
    EXPECT_EQ(Text(Page(), IDC_FINISH_ADDRESSES),
              head + "http://192.168.1.1/admin/\nhttp://kx20.lan/admin/");
    EXPECT_EQ(Text(Page(), IDC_FINISH_OPEN_ADMIN_TEXT),
              CDialog::LoadString(IDS_FINISH_OPEN_ADMIN_TEXT));
    EXPECT_EQ(Text(Page(), IDC_FINISH_OPEN_ADMIN_LABEL),
              CDialog::LoadString(IDS_FINISH_OPEN_ADMIN));
    EXPECT_EQ(Text(Page(), IDC_FINISH_MORE_SETTINGS),
              CDialog::LoadString(IDS_FINISH_MORE_SETTINGS));
    // The whole record is compared byte by byte, so a field the page failed to copy shows up even
    // if no other check names it.
    EXPECT_EQ(BytesOf(Page().m_settings), BytesOf(theSettings));
    EXPECT_EQ(Page().m_nServerId, 3);
    // 9 was set after OpenPretended had stored 0, which shows that the page reads the tag when it
    // is shown.
    EXPECT_EQ(Page().m_nServerTag, 9);
    EXPECT_EQ(Page().m_progress.GetUpper(), 390);
    EXPECT_EQ(Page().m_progress.GetStep(), 2);
    EXPECT_TRUE(Page().IsDlgButtonChecked(IDC_FINISH_OPEN_ADMIN));

    // Unticked, then Back and again: ticked and meant again; the scale follows the operation.
    qobject_cast<QCheckBox*>(Page().GetDlgItem(IDC_FINISH_OPEN_ADMIN))->click();
    EXPECT_FALSE(Page().m_bOpenAdminPage);
    sheet->PressBack();
    ASSERT_NE(sheet->GetActivePage(), &Page());
    // Changed while another page is active, because the finish page picks the operation up on
    // activation. The scale of 390 in steps of 2 must then give way to 100 in steps of 1.
    theSettings.operation = kOpFirmwareUpdate;
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    EXPECT_TRUE(Page().IsDlgButtonChecked(IDC_FINISH_OPEN_ADMIN));
    EXPECT_TRUE(Page().m_bOpenAdminPage);
    EXPECT_EQ(Page().m_progress.GetUpper(), 100);
    EXPECT_EQ(Page().m_progress.GetStep(), 1);
}

TEST_F(Finish, ServiceModeEmptiesTheAdministrationAndTheFlashResetSendsOperation5)
{
    OpenPretended(true);
    theApp.m_nServiceItem = 4;
    theSettings.operation = kOpBackup;
    ShowFinish();
    for (DlgItemId id :
         {IDC_FINISH_ADDRESSES, IDC_FINISH_OPEN_ADMIN_TEXT, IDC_FINISH_OPEN_ADMIN_LABEL})
        EXPECT_TRUE(Text(Page(), id).isEmpty()) << id;
    EXPECT_FALSE(Page().GetDlgItem(IDC_FINISH_OPEN_ADMIN)->isVisible());
    EXPECT_EQ(static_cast<int>(Page().m_settings.operation), kOpFlashReset);
    EXPECT_EQ(Page().m_progress.GetUpper(), 1690);

    // Back after the flash-card reset lands on the selection page.
    sheet->PressBack();
    EXPECT_EQ(sheet->GetActiveIndex(), ServicePage::Selection);
}

TEST_F(Finish, PackageFileChecks)
{
    // One way for the package check to fail. An empty dialogAnswers makes each file dialog count
    // as cancelled. Both cases expect one warning more than dialogs: the file is refused at first
    // and again after each of the three dialogs, which makes four.
    struct Case {
        const char* name;
        bool create;
        char first;
        std::vector<std::optional<QString>> dialogAnswers;
        std::vector<std::string> warnings;
        int dialogs;
    };
    const std::string missing = kMissingPackageText;
    const std::string invalid = kInvalidPackageText;
    const std::vector<Case> cases = {
        {"missing, three cancelled dialogs",
         false,
         '#',
         {},
         {missing, missing, missing, missing},
         3},
        {"not starting with '#'", true, 'P', {}, {invalid, invalid, invalid, invalid}, 3},
    };
    // The peer would report success if it got a record, so its empty list after the loop shows
    // that the refusal comes before the first datagram. It lives across the cases, and so covers
    // both.
    FakePeer peer("127.0.0.2", {0, {}, Result(0)});
    ASSERT_TRUE(peer.Listening());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The relative name is resolved in the test's own working directory. Removing it first
        // keeps one case's file from deciding the next.
        fs::remove("setup.pkg");
        if (c.create)
            WritePackage("setup.pkg", 3000, c.first);
        OpenPretended(false);
        ShowFinish();
        // Cleared only now, so the lists hold what Finish itself causes and nothing from opening
        // the wizard.
        boxes.shown.clear();
        files.calls.clear();
        files.answers = c.dialogAnswers;
        sheet->PressFinish();
        std::vector<std::string> warnings;
        for (const ShownMessage& m : boxes.shown) {
            EXPECT_EQ(m.caption, QStringLiteral("Warning"));
            EXPECT_EQ(m.type, static_cast<unsigned>(MB_ICONEXCLAMATION));
            warnings.push_back(m.text.toStdString());
        }
        EXPECT_EQ(warnings, c.warnings);
        // Has to be a fatal check, as the next lines index the first call.
        ASSERT_EQ(static_cast<int>(files.calls.size()), c.dialogs);
        EXPECT_EQ(files.calls[0].filter, QStringLiteral("Patch Files (*.pkg) |*.pkg"));
        EXPECT_EQ(files.calls[0].defaultExt, QStringLiteral("hie"));
        // The page stays, usable again.
        EXPECT_EQ(sheet->GetActivePage(), &Page());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
        CloseWizard();
    }
    EXPECT_TRUE(peer.Received().empty()) << "nothing is sent";
}

TEST_F(Finish, PackagePickedInTheDialogIsSentByTheNextFinishFromItsFullPath)
{
    // A path longer than description holds is kept in full by the page.
    const fs::path dir = m_dir / std::string(90, 'd');
    fs::create_directories(dir);
    const fs::path picked = dir / "other.pkg";
    WritePackage(picked, 2 * 1024 + 452);
    FakePeer peer("127.0.0.2", {0, {}, Result(0)});
    ASSERT_TRUE(peer.Listening());
    OpenPretended(false);
    ShowFinish();
    files.answers = {QString::fromStdString(picked.string())};

    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString(), kMissingPackageText);
    EXPECT_EQ(files.calls.size(), 1u);
    EXPECT_TRUE(theApp.m_packageChoice.picked);
    EXPECT_TRUE(peer.Received().empty());
    EXPECT_TRUE(sheet->isVisible());

    sheet->PressFinish();
    EXPECT_EQ(files.calls.size(), 1u);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(SuccessHead(boxes.shown[1].text), kSuccess);
    // Unacknowledged: header, three chunks of 1025 bytes, settings header and record.
    EXPECT_EQ(peer.Received(), (std::vector<int>{100, 1025, 1025, 1025, 100, 592}));
    EXPECT_FALSE(sheet->isVisible());
}

// One reply code and the message it must lead to. The same code reads differently under each
// operation, which is why rows are keyed by both. The type also decides whether the wizard is
// expected to close.
struct ResultCase {
    std::int32_t operation;
    int serviceItem;
    int code;
    const char* text; // nullptr: the error of a code without a text of its own
    const char* caption;
    unsigned type;
};

TEST_F(Finish, ResultMessagesOfEveryOperation)
{
    const char* err = "Error";
    const unsigned stop = MB_ICONSTOP;
    const char* info = "Information";
    const unsigned i = MB_ICONINFORMATION;
    const std::string success = kSuccess.toStdString();
    const char* ok = success.c_str();
    const std::vector<ResultCase> cases = {
        {0, 0, 0, ok, info, i},
        {0, 0, 3, nullptr, err, stop},
        {1, 0, 0, ok, info, i},
        {1, 0, 255, nullptr, err, stop},
        {2, 1, 1, "Cannot backup/restore to specified machine !", err, stop},
        {3, 2, 2, "Incorrect IP !", err, stop},
        {2, 1, 3, "Cannot find the backup/restore shared folder !", err, stop},
        {3, 2, 4, "Incorrect username and password !", err, stop},
        {2, 1, 5, "Unknown error during backup/restore !", err, stop},
        {3, 2, 6, "Cannot backup files to a read-only shared folder !", err, stop},
        {2, 1, 8, "", err, stop},
        {2, 1, 17, "Unknown error during backup/restore !", err, stop},
        {3, 2, 25,
         " The backed up directory (/home1) mount error!\n The backed up files ( home1.tgz) "
         "cannot be found in the shared folder\n",
         err, stop},
        {2, 1, 0, ok, info, i},
        {4, 3, 1, "Can not find configuration file (setup.conf) !", err, stop},
        {4, 3, 2, "Can not open config file !", err, stop},
        {4, 3, 3, "Version Error !", err, stop},
        {4, 3, 4, "Copyright Error !", err, stop},
        {4, 3, 5, "tar extract failure !", err, stop},
        {4, 3, 6, ok, info, i},
        {4, 3, 7, ok, info, i},
        {4, 3, -1, nullptr, err, stop},
        {5, 4, 1, "DOC reset password failure !", err, stop},
        {5, 4, 2, "DOC reset shadow password failure", err, stop},
        {5, 4, 3, "DOC reset samba password failure !", err, stop},
        {5, 4, 4, "DOC reset dataBase failure !", err, stop},
        {5, 4, 5, "DOC update failure !", err, stop},
        {5, 4, 255, "DOC update failure with unknown reason !", err, stop},
        {5, 4, 6, nullptr, err, stop},
        {5, 4, 0, ok, info, i},
    };
    WritePackage("setup.pkg", 100);
    const fs::path patch = m_dir / "patch.pkg";
    WritePackage(patch, 100);
    for (const ResultCase& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation) + ", code " +
                     std::to_string(c.code));
        FakePeer peer("127.0.0.2", {0, {}, Result(c.code)});
        ASSERT_TRUE(peer.Listening());
        OpenPretended(c.operation != kOpSetup);
        theApp.m_nServiceItem = c.serviceItem;
        theSettings.operation = c.operation;
        SetText(theSettings.localIp, "127.0.0.2");
        ASSERT_TRUE(StoreText(theSettings.adminPath, "admin"));
        if (c.operation == kOpFirmwareUpdate) {
            ASSERT_TRUE(StoreText(theSettings.description, patch.string()));
        }
        if (c.operation == kOpDiskService) {
            // The default division of the disk: nothing to confirm.
            SetText(theSettings.hostName, "0.60");
            SetText(theSettings.localIp, "0.15");
            SetText(theSettings.subnetMask, "0.25");
        }
        ShowFinish();
        boxes.shown.clear();
        sheet->PressFinish();
        // A firmware update and a flash-card reset are confirmed first.
        const bool asked = c.operation == kOpFirmwareUpdate || c.operation == kOpFlashReset;
        ASSERT_EQ(boxes.shown.size(), asked ? 2u : 1u);
        const ShownMessage& result = boxes.shown.back();
        std::string expected = c.text != nullptr ? c.text : UnknownErrorText(c.code);
        // A setup's success holds the address of the administration page, to copy.
        if (c.operation == kOpSetup && c.code == 0)
            expected += "\n\nSystem Administration Manager: http://127.0.0.2/admin/";
        EXPECT_EQ(result.text.toStdString(), expected);
        EXPECT_EQ(result.caption.toStdString(), c.caption);
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(Page().m_progress.GetPos(), Page().m_progress.GetUpper());
        // A success closes the wizard; after an error it stays for another try.
        const bool success = c.type == MB_ICONINFORMATION;
        EXPECT_EQ(sheet->isVisible(), !success);
        if (!success) {
            EXPECT_EQ(sheet->GetActivePage(), &Page());
            EXPECT_EQ(sheet->GetWizardButtons(),
                      static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH));
        }
        CloseWizard();
    }
    // Only a successful setup opens the administration page.
    EXPECT_EQ(urls.opened, (std::vector<QString>{"http://127.0.0.2/admin/"}));
}

TEST_F(Finish, StrayDatagramsCountAsWaitsTowardsTheLimits)
{
    struct Case {
        std::int32_t operation;
        int strays;
        std::string strayText;
        bool givesUp;
    };
    const std::string other = "an unrelated datagram of text";
    const std::vector<Case> cases = {
        {kOpSetup, 160, other, false},
        {kOpSetup, 161, other, true},
        // The marker without a number is no result.
        {kOpSetup, 161, "Daze_Zovaza_002", true},
        {kOpDiskService, 161, other, false},
        {kOpBackup, 200, other, false},
    };
    WritePackage("setup.pkg", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation) + ", " + std::to_string(c.strays) +
                     " x " + c.strayText);
        FakePeer peer("127.0.0.2", {c.strays, c.strayText, Result(0)});
        ASSERT_TRUE(peer.Listening());
        OpenPretended(c.operation != kOpSetup);
        theSettings.operation = c.operation;
        ShowFinish();
        Page().m_bOpenAdminPage = false;
        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_EQ(boxes.shown.size(), 1u);
        if (c.givesUp) {
            EXPECT_TRUE(boxes.OnlyWarning(QStringLiteral("The package transmission fail !")));
        } else {
            EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
        }
        // Given up, the page stays for another Finish.
        EXPECT_EQ(sheet->isVisible(), c.givesUp);
        CloseWizard();
    }
}

TEST_F(Finish, ResultFromAnyOtherAddressIsIgnored)
{
    // The chosen appliance is 127.0.0.2 and the new LAN address 127.0.0.4: a result from
    // 127.0.0.9 is no answer, one from the new LAN address is.
    WritePackage("setup.pkg", 100);
    for (const char* from : {"127.0.0.9", "127.0.0.4"}) {
        SCOPED_TRACE(from);
        FakePeer peer(from, {0, {}, Result(0)});
        ASSERT_TRUE(peer.Listening());
        OpenPretended(false);
        SetText(theSettings.localIp, "127.0.0.4 ");
        ShowFinish();
        Page().m_bOpenAdminPage = false;
        QTimer::singleShot(ScaledTimeoutMs(5000) * 3, sheet.get(), [&] { sheet->PressCancel(); });
        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_FALSE(boxes.shown.empty());
        if (std::string(from) == "127.0.0.9") {
            EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup")) << "cancelled";
        } else {
            EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
        }
        CloseWizard();
    }
}

TEST(FinishUrl, AdministrationAddressUpToTheFirstWhiteSpace)
{
    struct Case {
        const char* localIp;
        const char* adminPath;
        QString url; // empty: none
    };
    const std::vector<Case> cases = {
        {"192.168.1.1", "admin", "http://192.168.1.1/admin/"},
        {"192.168.1.1 ", "admin", "http://192.168.1.1/admin/"},
        {"10.0.0.7\tx", "kanri", "http://10.0.0.7/kanri/"},
        {"", "admin", ""},
        {"a;b&c", "admin", ""},
    };
    for (const Case& c : cases) {
        // A fresh zeroed record for each row, so no text of the previous row remains behind a
        // shorter one.
        ServerSettings s{};
        ASSERT_TRUE(StoreText(s.localIp, c.localIp));
        ASSERT_TRUE(StoreText(s.adminPath, c.adminPath));
        const QUrl url = CFinishPage::AdminUrl(s);
        // An invalid URL is turned into a null QString, which compares equal to the empty text
        // that stands for "none" in the table.
        EXPECT_EQ(url.isValid() ? url.toString() : QString(), c.url) << c.localIp;
    }
}

} // namespace
