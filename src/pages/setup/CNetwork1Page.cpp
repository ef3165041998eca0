#include "pages/setup/CNetwork1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CNetwork1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1056, 20},
              {1057, 21},
              {1058, 22},
              {1059, 23},
              {1060, 24},
              {1061, 25},
              {1062, 26},
              {1063, 27},
              {1064, 28},
              {1065, 29},
              {1033, 30},
              {1092, 61},
              {1093, 61},
              {1094, 61},
              {1168, 128}});
    SetStepLabel(1100, 65);
    return CWizardPage::OnSetActive();
}

int CNetwork1Page::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CNetwork1Page::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CNetwork1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
