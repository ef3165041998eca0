#include "pages/setup/CNetworkPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CNetworkPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1067, 31},
              {1068, 32},
              {1069, 33},
              {1070, 34},
              {1075, 35},
              {1071, 36},
              {1072, 37},
              {1073, 38},
              {1074, 39},
              {1095, 61},
              {1096, 61}});
    SetStepLabel(1099, 64);
    return CWizardPage::OnSetActive();
}

int CNetworkPage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CNetworkPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CNetworkPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
