#include "pages/service/CSSelectPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

void CSSelectPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Radio(pDX, 1039, m_nItem);
}

bool CSSelectPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1126, 89},
              {1131, 94},
              {1127, 90},
              {1128, 91},
              {1129, 92},
              {1130, 93},
              {1133, 117},
              {1132, 95}});
    SetStepLabel(1146, 113);
    return CWizardPage::OnSetActive();
}

int CSSelectPage::OnWizardNext()
{
    UpdateData(true);
    App().m_nStep += 1;
    App().m_nServiceItem = m_nItem;
    // The move lands on the page after the one named: item 0 -> 3, 1 -> 4, 2 -> 5,
    // 3 -> 6, 4 (flash-card reset) -> 7, the finish page; anything else -> 3.
    static constexpr int kBefore[] = {2, 3, 4, 5, 6};
    const int before = m_nItem >= 0 && m_nItem < 5 ? kBefore[m_nItem] : 2;
    SetActivePage(before);
    return 0;
}

int CSSelectPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CSSelectPage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
