#include "pages/service/CBackupPage.h"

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
    // The boxes keep what the user typed.
    return CWizardPage::OnSetActive();
}
