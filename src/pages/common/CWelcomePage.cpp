// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/common/CWelcomePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

// Shows the welcome texts of the current mode and restarts the step count: each activation sets it
// to 1, so coming back here and pressing Next gives 2 again.
bool CWelcomePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_NEXT);
    const int first =
        App().m_bServiceMode == 1 ? IDS_WELCOME_SERVICE_TEXT1 : IDS_WELCOME_SETUP_TEXT1;
    // Relies on consecutive ids, for the controls and for each mode's strings.
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(IDC_WELCOME_TEXT1 + i, LoadString(first + i));
    // The first step keeps its text as it stands.
    SetDlgItemText(IDC_WELCOME_STEP, LoadString(IDS_STEP_WELCOME));
    App().m_nStep = 1;
    return CWizardPage::OnSetActive();
}

int CWelcomePage::OnWizardNext()
{
    return NextTo(CommonPage::ServerList);
}

bool CWelcomePage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
