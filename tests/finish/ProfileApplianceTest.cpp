// SPDX-License-Identifier: GPL-3.0-or-later
// The finish page's review and settings profile against the emulated appliance: the review
// lists what will change, a setup saved as a profile and given to the next run with --settings
// brings the appliance the same record byte for byte, and service mode saves and reviews the
// fields of its operation.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app/CSetupApp.h"
#include "app/StartupProfile.h"
#include "finish/ApplianceTest.h"
#include "platform/CTableBox.h"
#include "platform/DialogIds.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One new appliance, id 3 at 127.0.0.2, over a record image whose bytes all differ from
// their neighbours, so that a byte the wizard does not pass on unchanged shows.
json Config()
{
    const json record = SetupPagesRecord(5);
    // The serverId 3 returns in the file name record-3.bin that Sent() reads. The results entry
    // answers operation 0, the setup, with code 0; the service test needs no entry because it
    // never presses Finish.
    return {{"appliances", json::array({{{"serverId", 3},
                                         {"address", "127.0.0.2"},
                                         {"versionText", "SetupVersion-1"},
                                         {"record", record},
                                         {"results", {{"0", {{"code", 0}}}}}}})}};
}

using Rows = std::vector<std::vector<std::string>>;

class ProfileAppliance : public ApplianceTest {
protected:
    // Starts a fresh emulator with Config() in a folder of its own.
    void StartFresh(const std::string& name)
    {
        StopEmulator();
        fs::create_directories(m_dir / name);
        m_emulator.emplace(std::getenv("KX20_APPLIANCE_BIN"), m_dir / name);
        ASSERT_TRUE(Start(Config()));
    }
    void Type(DlgItemId id, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(sheet->GetActivePage()->GetDlgItem(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void Click(DlgItemId id)
    {
        QWidget* w = sheet->GetActivePage()->GetDlgItem(id);
        ASSERT_NE(w, nullptr) << id;
        if (qobject_cast<QAbstractButton*>(w) != nullptr && w->height() > 0)
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    void Next()
    {
        sheet->PressNext();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
    }
    // Presses Review changes and reads the real box's table; the box is closed again.
    Rows Review(QString* text = nullptr)
    {
        Rows rows;
        bool seen = false;
        AnswerNextModal([&](QWidget* modal) {
            auto* table =
                modal->findChild<QTableWidget*>(QString::fromLatin1(CTableBox::kTableName));
            if (table == nullptr)
                return false;
            seen = true;
            if (text != nullptr)
                *text =
                    modal->findChild<QLabel*>(QString::fromLatin1(CTableBox::kTextName))->text();
            for (int r = 0; r < table->rowCount(); ++r) {
                rows.emplace_back();
                for (int c = 0; c < table->columnCount(); ++c)
                    rows.back().push_back(table->item(r, c)->text().toStdString());
            }
            QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        });
        QTest::mouseClick(Page().GetDlgItem(IDC_FINISH_REVIEW), Qt::LeftButton);
        EXPECT_TRUE(seen) << "no review box";
        return rows;
    }
    // Presses Save settings; message boxes get `answers`, the file dialog `path`.
    void Save(const fs::path& path, std::vector<int> answers = {})
    {
        boxes.shown.clear();
        boxes.answers = std::move(answers);
        files.saveAnswers = {QString::fromStdString(path.string())};
        QTest::mouseClick(Page().GetDlgItem(IDC_FINISH_SAVE_SETTINGS), Qt::LeftButton);
        EXPECT_EQ(files.saveSuggestions.back(), QStringLiteral("kx20-settings.json"));
    }
    std::string Status() { return Page().GetDlgItemText(IDC_FINISH_STATUS).toStdString(); }
    std::string Sent() { return ReadBytes(m_emulator->StateDir() / "record-3.bin"); }
};

TEST_F(ProfileAppliance, ASavedSetupGivenToTheNextRunSendsTheSameRecord)
{
    StartFresh("first");
    WritePackage("setup.pkg", 3000);
    LogIn(false);
    Type(IDC_HOST_COMPUTER_NAME, "nas-office");
    Type(IDC_HOST_DESCRIPTION, "Files of the office");
    Next();
    Type(IDC_LAN_IP, "127.0.0.9");
    Click(IDC_LAN_DHCP);
    Type(IDC_LAN_DHCP_START, "127.0.0.100");
    Type(IDC_LAN_DHCP_END, "127.0.0.199");
    Type(IDC_LAN_LEASE, "7200");
    Next();
    Click(IDC_ISP_DIAL_UP);
    Type(IDC_ISP_USER, "office@isp");
    Type(IDC_ISP_PASSWORD, " dial pw");
    Next();
    Type(IDC_INET_SECONDARY_DNS, "127.0.0.54");
    Next();
    Type(IDC_PASSWORD, "Admin pass 1");
    Type(IDC_PASSWORD_CONFIRM, "Admin pass 1");
    Next();
    sheet->m_languagePage.m_list.SetCurSel(3); // German
    Next();
    ASSERT_EQ(sheet->GetActivePage(), &Page());

    QString text;
    const Rows typed = Review(&text);
    EXPECT_EQ(typed, (Rows{
                         {"Host information", "Computer Name", "(empty)", "nas-office"},
                         {"Host information", "Description", "(empty)", "Files of the office"},
                         {"Local network", "Local IP Address", "127.0.0.2", "127.0.0.9"},
                         {"Local network", "Enable DHCP", "off", "on"},
                         {"Local network", "Starting IP Address", "(empty)", "127.0.0.100"},
                         {"Local network", "Ending IP Address", "(empty)", "127.0.0.199"},
                         {"Local network", "Lease Time", "(empty)", "7200"},
                         {"ISP dial-up", "Connect ISP by using a modem dial up", "off", "on"},
                         {"ISP dial-up", "User Name", "(empty)", "office@isp"},
                         {"ISP dial-up", "Password", "(hidden)", "(changed)"},
                         {"Internet address", "Secondary DNS", "(empty)", "127.0.0.54"},
                         {"Administrator's password", "Password", "(hidden)", "(changed)"},
                         {"Language", "Language", "", "will be set to German (code page 850)"},
                         {"Language", "Administration path", "admin", "adming"},
                     }))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("these 13 settings")));

    const fs::path path = m_dir / "site.json";
    Save(path, {IDYES});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Save the passwords")));
    EXPECT_EQ(boxes.shown[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Status(),
              "Settings saved to site.json, with the passwords (only you can read the file).");
    const json saved = json::parse(ReadBytes(path));
    EXPECT_EQ(saved["mode"], "setup");
    EXPECT_EQ(saved["fields"]["adminPassword"], "Admin pass 1");
    EXPECT_EQ(saved["fields"]["ispPassword"], " dial pw");
    FinishAndExpectPackage(ReadBytes("setup.pkg"), 1);
    const std::string first = Sent();
    CloseWizard();

    // The next run, on an appliance as it came: the profile fills the pages, Next alone.
    StartFresh("second");
    OpenWizard(false);
    QString error;
    ASSERT_TRUE(LoadStartupProfile(QString::fromStdString(path.string()), false, error))
        << error.toStdString();
    boxes.shown.clear();
    ChooseAndNext();
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_networkPage);
    for (int i = 0; i < 6 && sheet->GetActivePage() != &Page(); ++i)
        Next();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    EXPECT_EQ(Review(), typed);
    FinishAndExpectPackage(ReadBytes("setup.pkg"), 1);
    EXPECT_TRUE(Sent() == first) << "the second run sent another record";
}

TEST_F(ProfileAppliance, ServiceModeSavesAndReviewsTheFieldsOfItsOperation)
{
    StartFresh("service");
    LogIn(true);
    Click(IDC_SELECT_BACKUP);
    Next();
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_backupPage);
    Type(IDC_SHARE_COMPUTER, "backup-pc");
    Type(IDC_SHARE_ADDRESS, "127.0.0.1");
    Type(IDC_SHARE_FOLDER, "archive");
    Next();
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    // Backup borrows hostName, localIp and workgroup, so the old values are the appliance's own,
    // such as WORKGROUP. The empty share user is not listed because it did not change.
    EXPECT_EQ(Review(), (Rows{
                            {"Shared folder", "Computer Name", "(empty)", "backup-pc"},
                            {"Shared folder", "Host IP Address", "127.0.0.2", "127.0.0.1"},
                            {"Shared folder", "Sharing Folder Name", "WORKGROUP", "archive"},
                            {"", "operation", "setup (0)", "backup (2)"},
                        }));
    // No password in the record: nothing to ask, and the file is an ordinary one.
    const fs::path path = m_dir / "backup.json";
    Save(path);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Status(), "Settings saved to backup.json, without passwords.");
    // Comparing parsed JSON ignores spacing and key order but not a missing or extra field.
    // ispUser is saved though empty, while a password field is absent altogether.
    EXPECT_EQ(json::parse(ReadBytes(path)),
              json::parse(R"({"version": 1, "mode": "service", "fields": {"operation": 2,
                  "hostName": "backup-pc", "localIp": "127.0.0.1", "workgroup": "archive",
                  "ispUser": ""}})"));

    // A file that cannot be written: a warning, and the page as it was.
    Save(m_dir / "no-such-folder" / "a.json");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              "The settings were not saved: cannot write " +
                  (m_dir / "no-such-folder" / "a.json").string() +
                  ": No such file or directory.\n\nChoose another file or folder and save again.");
    // The line still tells of backup.json, the last save that worked.
    EXPECT_EQ(Status(), "Settings saved to backup.json, without passwords.");
    EXPECT_EQ(sheet->GetActivePage(), &Page());
}

} // namespace
