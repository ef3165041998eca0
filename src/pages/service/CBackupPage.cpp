#include "pages/service/CBackupPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CBackupPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1108, 80},
              {1111, 36},
              {1110, 82},
              {1112, 83},
              {1109, 81},
              {1113, 84},
              {1114, 77},
              {1151, 61},
              {1152, 61},
              {1115, 85}});
    SetStepLabel(1150, 111);
    return CWizardPage::OnSetActive();
}

int CBackupPage::OnWizardNext()
{
    App().m_nStep += 1;
    // The finish page follows every maintenance page.
    SetActivePage(6);
    return 0;
}

int CBackupPage::OnWizardBack()
{
    App().m_nStep -= 1;
    // Every maintenance page goes back to the service selection.
    SetActivePage(3);
    return 0;
}

bool CBackupPage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
