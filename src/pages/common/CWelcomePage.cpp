#include "pages/common/CWelcomePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CWelcomePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_NEXT);
    const int first = App().m_bServiceMode == 1 ? 8 : 13;
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(1048 + i, LoadString(first + i));
    // The first step keeps its text as it stands.
    SetDlgItemText(1097, LoadString(62));
    App().m_nStep = 1;
    return CWizardPage::OnSetActive();
}

int CWelcomePage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

bool CWelcomePage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
