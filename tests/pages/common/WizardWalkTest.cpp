// SPDX-License-Identifier: GPL-3.0-or-later
// Walks both page sequences forwards and backwards and checks the page reached and the
// step number on it after every move.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

#include "support/SelectionRadios.h"
#include "support/WizardFixture.h"

namespace {

struct Walk {
    const char* name;
    const char* commandLine;
    int newServer;         // the appliance was listed as a new server
    int serviceItem;       // radio item on the selection page (service mode)
    std::vector<int> path; // page indexes reached by Next from the welcome page
};

// Fills in what a page needs before Next lets the user go on.
void PrepareNext(WizardFixture& w, const Walk& walk)
{
    switch (w.Template()) {
    case IDD_PASSWORD: // the password typed twice
        QTest::keyClicks(qobject_cast<QLineEdit*>(w.Page()->GetDlgItem(IDC_PASSWORD)), "secret");
        QTest::keyClicks(qobject_cast<QLineEdit*>(w.Page()->GetDlgItem(IDC_PASSWORD_CONFIRM)),
                         "secret");
        break;
    case IDD_SELECT: // the service item
        QTest::mouseClick(w.Page()->GetDlgItem(kSelectionRadios[walk.serviceItem]), Qt::LeftButton);
        break;
    case IDD_BACKUP: // the shared folder of a backup or restore
    case IDD_RESTORE:
        w.Page()->SetDlgItemText(IDC_SHARE_COMPUTER, QStringLiteral("pc1"));
        w.Page()->SetDlgItemText(IDC_SHARE_ADDRESS, QStringLiteral("127.0.0.9"));
        w.Page()->SetDlgItemText(IDC_SHARE_FOLDER, QStringLiteral("share"));
        break;
    case IDD_UPDATE: // a typed patch file path
        w.Page()->SetDlgItemText(IDC_UPDATE_FILE, QStringLiteral("/tmp/patch.pch"));
        break;
    default:
        break;
    }
}

QString Expected(WizardFixture& w, int step)
{
    const StepLabel* s = StepLabelOf(w.Template());
    const QString text = CDialog::LoadString(s->string);
    // The welcome page shows its step text unchanged.
    return s->templateId == IDD_WELCOME ? text : BuildStepLabel(text, step);
}

class WizardWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(WizardWalk, NextAndBackFollowTheMoveTablesAndTheStepCounter)
{
    const Walk& walk = GetParam();
    WizardFixture w(QString::fromUtf8(walk.commandLine));
    // The appliance the server list takes as chosen.
    PretendServerForTest(AcceptedServer(walk.newServer));
    ASSERT_EQ(w.sheet->GetActiveIndex(), CommonPage::Welcome);
    ASSERT_EQ(w.Page()->GetTemplateId(), IDD_WELCOME);

    for (size_t i = 1; i < walk.path.size(); ++i) {
        PrepareNext(w, walk);
        w.sheet->PressNext();
        ASSERT_EQ(w.sheet->GetActiveIndex(), walk.path[i]) << "Next #" << i;
        EXPECT_EQ(theApp.m_nStep, static_cast<int>(i) + 1);
        EXPECT_EQ(w.StepText(), Expected(w, static_cast<int>(i) + 1));
        EXPECT_EQ(w.sheet->windowTitle(), w.Page()->GetCaption());
    }
    // Back retraces the same pages, one step lower each time.
    for (size_t i = walk.path.size() - 1; i > 0; --i) {
        w.sheet->PressBack();
        ASSERT_EQ(w.sheet->GetActiveIndex(), walk.path[i - 1]) << "Back to #" << i - 1;
        EXPECT_EQ(theApp.m_nStep, static_cast<int>(i));
        EXPECT_EQ(w.StepText(), Expected(w, static_cast<int>(i)));
    }
    EXPECT_TRUE(w.boxes.shown.empty());
}

namespace Setup = SetupPage;
namespace Service = ServicePage;

INSTANTIATE_TEST_SUITE_P(
    BothModes, WizardWalk,
    ::testing::Values(
        Walk{"SetupNewServer",
             "kx20-setup",
             1,
             0,
             {Setup::Welcome, Setup::ServerList, Setup::Host, Setup::LocalNetwork, Setup::IspDialUp,
              Setup::InternetAddress, Setup::Password, Setup::Language, Setup::Finish}},
        Walk{"SetupConfiguredSkipsPassword",
             "kx20-setup",
             0,
             0,
             {Setup::Welcome, Setup::ServerList, Setup::Host, Setup::LocalNetwork, Setup::IspDialUp,
              Setup::InternetAddress, Setup::Language, Setup::Finish}},
        Walk{"ServiceMirror",
             "kx20-setup service",
             0,
             0,
             {Service::Welcome, Service::ServerList, Service::Selection, Service::DiskMirror,
              Service::Finish}},
        Walk{"ServiceBackup",
             "kx20-setup service",
             0,
             1,
             {Service::Welcome, Service::ServerList, Service::Selection, Service::Backup,
              Service::Finish}},
        Walk{"ServiceRestore",
             "kx20-setup service",
             0,
             2,
             {Service::Welcome, Service::ServerList, Service::Selection, Service::Restore,
              Service::Finish}},
        Walk{"ServiceUpdate",
             "kx20-setup service",
             0,
             3,
             {Service::Welcome, Service::ServerList, Service::Selection, Service::FirmwareUpdate,
              Service::Finish}},
        Walk{"ServiceFlashResetStraightToFinish",
             "kx20-setup service",
             0,
             4,
             {Service::Welcome, Service::ServerList, Service::Selection, Service::Finish}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageSequences, EachNameIsThePageAtThatIndexOfItsSequence)
{
    // Each sequence in order: the name of each page and its dialog.
    const std::vector<std::pair<int, int>> setup = {
        {SetupPage::Welcome, IDD_WELCOME},   {SetupPage::ServerList, IDD_SERVER_LIST},
        {SetupPage::Host, IDD_HOST},         {SetupPage::LocalNetwork, IDD_LAN},
        {SetupPage::IspDialUp, IDD_ISP},     {SetupPage::InternetAddress, IDD_INTERNET},
        {SetupPage::Password, IDD_PASSWORD}, {SetupPage::Language, IDD_LANGUAGE},
        {SetupPage::Finish, IDD_FINISH}};
    const std::vector<std::pair<int, int>> service = {
        {ServicePage::Welcome, IDD_WELCOME},       {ServicePage::ServerList, IDD_SERVER_LIST},
        {ServicePage::Selection, IDD_SELECT},      {ServicePage::DiskMirror, IDD_DISK},
        {ServicePage::Backup, IDD_BACKUP},         {ServicePage::Restore, IDD_RESTORE},
        {ServicePage::FirmwareUpdate, IDD_UPDATE}, {ServicePage::Finish, IDD_FINISH}};
    for (const auto& [commandLine, pages, count] :
         {std::tuple{"kx20-setup", setup, SetupPage::kCount},
          std::tuple{"kx20-setup service", service, ServicePage::kCount}}) {
        SCOPED_TRACE(commandLine);
        WizardFixture w(QString::fromUtf8(commandLine));
        ASSERT_EQ(w.sheet->GetPageCount(), static_cast<int>(pages.size()));
        EXPECT_EQ(count, static_cast<int>(pages.size()));
        for (const auto& [page, templateId] : pages)
            EXPECT_EQ(w.sheet->GetPage(page)->GetTemplateId(), templateId) << page;
    }
}

TEST(WizardWalkJapanese, TheDigitBeforeTheFullWidthColonFollowsTheStep)
{
    ScopedStringVariant japanese(1041);
    WizardFixture w(QStringLiteral("kx20-setup"));
    theApp.m_bNewServer = 1;
    w.sheet->PressNext();
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_HOST);
    const QString text = w.StepText();
    const qsizetype colon = text.indexOf(QChar(0xFF1A));
    ASSERT_GT(colon, 0) << text.toStdString();
    EXPECT_EQ(text[colon - 1], u'3');
    EXPECT_EQ(text.indexOf(u':'), -1);
    w.sheet->PressBack();
    const QString back = w.StepText();
    EXPECT_EQ(back[back.indexOf(QChar(0xFF1A)) - 1], u'2');
}

TEST(StepLabel, ReplacesTheDigitByEitherColonRule)
{
    struct Case {
        QString text;
        int step;
        QString expected;
    } cases[] = {
        {QStringLiteral("Step3 : Configure Host \n Information"), 5,
         QStringLiteral("Step5 : Configure Host \n Information")},
        {QStringLiteral("Step8 : GoodBye!"), 9, QStringLiteral("Step9 : GoodBye!")},
        {QStringLiteral("ステップ7：言語"), 6, QStringLiteral("ステップ6：言語")},
        // Without a colon, or with one too early to hold a digit, nothing changes.
        {QStringLiteral("Step"), 3, QStringLiteral("Step")},
        {QStringLiteral(":x"), 3, QStringLiteral(":x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildStepLabel(c.text, c.step), c.expected) << c.text.toStdString();
}

} // namespace
