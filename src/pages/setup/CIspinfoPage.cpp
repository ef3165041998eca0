#include "pages/setup/CIspinfoPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CIspinfoPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1076, 41},
              {1077, 42},
              {1078, 43},
              {1079, 44},
              {1080, 45},
              {1081, 46},
              {1082, 47},
              {1034, 48}});
    SetStepLabel(1101, 66);
    return CWizardPage::OnSetActive();
}

int CIspinfoPage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CIspinfoPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CIspinfoPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
