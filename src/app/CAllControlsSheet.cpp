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
    if (IsServiceCommandLine(commandLine)) {
        // The order of this list is the order in which the pages are added; it differs from the
        // member order, with m_sselectPage ahead of m_servicePage.
        for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
                 &m_welcomePage, &m_viewHostPage, &m_sselectPage, &m_servicePage, &m_backupPage,
                 &m_restorePage, &m_updatePage, &m_finishPage})
            AddPage(page);
        theApp.m_bServiceMode = 1;
    } else {
        for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
                 &m_welcomePage, &m_viewHostPage, &m_networkPage, &m_network1Page, &m_ispinfoPage,
                 &m_ispinfo1Page, &m_passwordPage, &m_languagePage, &m_finishPage})
            AddPage(page);
        theApp.m_bServiceMode = 0;
    }
    // Needs the pages added above, as page 0 is the welcome page in both modes.
    SetActivePage(0);
}

std::vector<CWizardPage*> CAllControlsSheet::AllPages()
{
    return {&m_welcomePage,  &m_viewHostPage, &m_networkPage,  &m_network1Page, &m_ispinfoPage,
            &m_ispinfo1Page, &m_finishPage,   &m_servicePage,  &m_sselectPage,  &m_backupPage,
            &m_restorePage,  &m_updatePage,   &m_languagePage, &m_passwordPage};
}
