// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CAllControlsSheet.h"

#include "app/CSetupApp.h"
#include "platform/CWinApp.h"

// Decides from the command line whether the wizard runs its service or its setup sequence, and
// fills the sheet to match. The pages are members, so both sets exist whichever mode is chosen;
// the constructor adds just one set and records the choice in theApp.m_bServiceMode. The test is a
// plain substring search, so "/SERVICE" and "myservices" both select service mode.
bool CAllControlsSheet::IsServiceCommandLine(const QString& commandLine)
{
    return commandLine.toLower().contains(QStringLiteral("service"));
}

CAllControlsSheet::CAllControlsSheet(const QString& caption, QWidget* parent, int startPage)
    : CPropertySheet(caption, parent, startPage)
{
    const QString commandLine = AfxGetCommandLine().toLower();
    SetWizardMode();
    // Each page at the index its name gives it.
    std::vector<CPropertyPage*> pages;
    if (IsServiceCommandLine(commandLine)) {
        pages.resize(ServicePage::kCount);
        pages[ServicePage::Welcome] = &m_welcomePage;
        pages[ServicePage::ServerList] = &m_viewHostPage;
        pages[ServicePage::Selection] = &m_sselectPage;
        pages[ServicePage::DiskMirror] = &m_servicePage;
        pages[ServicePage::Backup] = &m_backupPage;
        pages[ServicePage::Restore] = &m_restorePage;
        pages[ServicePage::FirmwareUpdate] = &m_updatePage;
        pages[ServicePage::Finish] = &m_finishPage;
        theApp.m_bServiceMode = 1;
    } else {
        pages.resize(SetupPage::kCount);
        pages[SetupPage::Welcome] = &m_welcomePage;
        pages[SetupPage::ServerList] = &m_viewHostPage;
        pages[SetupPage::Host] = &m_networkPage;
        pages[SetupPage::LocalNetwork] = &m_network1Page;
        pages[SetupPage::IspDialUp] = &m_ispinfoPage;
        pages[SetupPage::InternetAddress] = &m_ispinfo1Page;
        pages[SetupPage::Password] = &m_passwordPage;
        pages[SetupPage::Language] = &m_languagePage;
        pages[SetupPage::Finish] = &m_finishPage;
        theApp.m_bServiceMode = 0;
    }
    for (CPropertyPage* page : pages)
        AddPage(page);
    SetActivePage(CommonPage::Welcome);
}

std::vector<CWizardPage*> CAllControlsSheet::AllPages()
{
    return {&m_welcomePage,  &m_viewHostPage, &m_networkPage,  &m_network1Page, &m_ispinfoPage,
            &m_ispinfo1Page, &m_finishPage,   &m_servicePage,  &m_sselectPage,  &m_backupPage,
            &m_restorePage,  &m_updatePage,   &m_languagePage, &m_passwordPage};
}
