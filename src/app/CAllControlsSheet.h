// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wizard window. It owns every page of the program and runs the setup or the
// service sequence (PageSequences.h), chosen from the command line.

#include "discovery/CViewHostPage.h"
#include "finish/CFinishPage.h"
#include "pages/common/CWelcomePage.h"
#include "pages/common/PageSequences.h"
#include "pages/service/CBackupPage.h"
#include "pages/service/CRestorePage.h"
#include "pages/service/CSSelectPage.h"
#include "pages/service/CServicePage.h"
#include "pages/service/CUpdatePage.h"
#include "pages/setup/CIspinfo1Page.h"
#include "pages/setup/CIspinfoPage.h"
#include "pages/setup/CLanguagePage.h"
#include "pages/setup/CNetwork1Page.h"
#include "pages/setup/CNetworkPage.h"
#include "pages/setup/CPasswordPage.h"
#include "platform/CPropertySheet.h"

class CAllControlsSheet : public CPropertySheet {
public:
    // Reads the process's command line (AfxGetCommandLine) for the mode.
    CAllControlsSheet(const QString& caption, QWidget* parent, int startPage);

    // True when the lower-cased command line holds "service" anywhere.
    static bool IsServiceCommandLine(const QString& commandLine);

    // All fourteen pages, in the order they were constructed (those of both modes).
    std::vector<CWizardPage*> AllPages();

    CWelcomePage m_welcomePage;
    CViewHostPage m_viewHostPage;
    CNetworkPage m_networkPage;
    CNetwork1Page m_network1Page;
    CIspinfoPage m_ispinfoPage;
    CIspinfo1Page m_ispinfo1Page;
    CFinishPage m_finishPage;
    CServicePage m_servicePage;
    CSSelectPage m_sselectPage;
    CBackupPage m_backupPage;
    CRestorePage m_restorePage;
    CUpdatePage m_updatePage;
    CLanguagePage m_languagePage;
    CPasswordPage m_passwordPage;
};
