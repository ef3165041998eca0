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
    App().m_nServiceItem = m_nItem;
    // The page of the chosen item; the flash-card reset has none and goes straight to the
    // finish page. Any other value goes to the disk page.
    static constexpr ServicePage::Index kItemPages[] = {
        ServicePage::DiskMirror, ServicePage::Backup, ServicePage::Restore,
        ServicePage::FirmwareUpdate, ServicePage::Finish};
    return NextTo(m_nItem >= 0 && m_nItem < 5 ? kItemPages[m_nItem] : ServicePage::DiskMirror);
}

int CSSelectPage::OnWizardBack()
{
    return BackTo(ServicePage::ServerList);
}

bool CSSelectPage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
