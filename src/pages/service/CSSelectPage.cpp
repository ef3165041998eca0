// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CSSelectPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

void CSSelectPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SELECT_DISK, m_nItem);
}

bool CSSelectPage::OnInitDialog()
{
    // A settings profile of a service operation comes up with its item chosen (item n leads
    // to operation n + 1).
    for (std::int32_t operation = kOpDiskService; operation <= kOpFlashReset; ++operation) {
        if (ProfileFor(operation) != nullptr)
            m_nItem = operation - 1;
    }
    return CWizardPage::OnInitDialog();
}

bool CSSelectPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_SELECT_INTRO, IDS_SELECT_INTRO},
              {IDC_SELECT_GROUP, IDS_SELECT_GROUP},
              {IDC_SELECT_DISK_LABEL, IDS_SELECT_DISK},
              {IDC_SELECT_BACKUP_LABEL, IDS_SELECT_BACKUP},
              {IDC_SELECT_RESTORE_LABEL, IDS_SELECT_RESTORE},
              {IDC_SELECT_UPDATE_LABEL, IDS_SELECT_UPDATE},
              {IDC_SELECT_RESET_LABEL, IDS_SELECT_RESET},
              {IDC_SELECT_NEXT_HINT, IDS_SELECT_NEXT_HINT}});
    SetStepLabel(IDC_SELECT_STEP, IDS_STEP_SELECT);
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
