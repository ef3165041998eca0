#include "pages/service/CRestorePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CRestorePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1116, 86},
              {1118, 36},
              {1119, 82},
              {1120, 83},
              {1117, 87},
              {1121, 84},
              {1122, 77},
              {1124, 61},
              {1125, 61},
              {1123, 88}});
    SetStepLabel(1149, 112);
    return CWizardPage::OnSetActive();
}

int CRestorePage::OnWizardNext()
{
    App().m_nStep += 1;
    // The finish page follows every maintenance page.
    SetActivePage(6);
    return 0;
}

int CRestorePage::OnWizardBack()
{
    App().m_nStep -= 1;
    // Every maintenance page goes back to the service selection.
    SetActivePage(3);
    return 0;
}

bool CRestorePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
