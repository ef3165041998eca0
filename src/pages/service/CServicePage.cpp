#include "pages/service/CServicePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CServicePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1133, 100},
              {1137, 104},
              {1135, 102},
              {1136, 103},
              {1134, 101},
              {1141, 108},
              {1138, 105},
              {1139, 106},
              {1140, 107},
              {1142, 109}});
    SetStepLabel(1147, 114);
    return CWizardPage::OnSetActive();
}

int CServicePage::OnWizardNext()
{
    App().m_nStep += 1;
    // The finish page follows every maintenance page.
    SetActivePage(6);
    return 0;
}

int CServicePage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CServicePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
