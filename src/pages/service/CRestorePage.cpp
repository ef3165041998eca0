#include "pages/service/CRestorePage.h"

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
    // The boxes keep what the user typed.
    return CWizardPage::OnSetActive();
}
