#include "pages/setup/CIspinfo1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CIspinfo1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1083, 49},
              {1084, 50},
              {1085, 51},
              {1086, 52},
              {1087, 53},
              {1088, 54},
              {1089, 55},
              {1090, 56},
              {1091, 57},
              {1029, 58}});
    SetStepLabel(1102, 67);
    return CWizardPage::OnSetActive();
}

int CIspinfo1Page::OnWizardNext()
{
    App().m_nStep += 1;
    // A configured appliance keeps its administrator password: the password page is
    // passed over and the move lands on the language page.
    if (!App().m_bNewServer)
        SetActivePage(6);
    return 0;
}

int CIspinfo1Page::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CIspinfo1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
