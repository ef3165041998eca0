#include "pages/service/CUpdatePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CUpdatePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1143, 96}, {1144, 97}, {1145, 98}, {1053, 99}, {1154, 116}});
    SetStepLabel(1148, 115);
    return CWizardPage::OnSetActive();
}

int CUpdatePage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CUpdatePage::OnWizardBack()
{
    App().m_nStep -= 1;
    // Every maintenance page goes back to the service selection.
    SetActivePage(3);
    return 0;
}

bool CUpdatePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
