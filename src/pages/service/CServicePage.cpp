// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CServicePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/DiskStore.h"

namespace {

// The ratio boxes, in the order of kRatioBoxes (the fields and defaults of their ratios).
constexpr CWizardPage::FieldBox kRatioEdits[] = {{IDC_DISK_USERS, kRatioBoxes[0].field},
                                                 {IDC_DISK_MAIL, kRatioBoxes[1].field},
                                                 {IDC_DISK_WEB, kRatioBoxes[2].field}};
static_assert(std::size(kRatioEdits) == std::size(kRatioBoxes));

} // namespace

bool CServicePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    OnClicked(IDC_DISK_MIRROR, [this] { EnableDiskBoxes(); });
    OnClicked(IDC_DISK_CLEAN, [this] { EnableDiskBoxes(); });
    return true;
}

bool CServicePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_DISK_INTRO, IDS_DISK_INTRO},
              {IDC_DISK_MIRROR_GROUP, IDS_DISK_MIRROR_GROUP},
              {IDC_DISK_MIRROR_LABEL, IDS_DISK_MIRROR},
              {IDC_DISK_CLEAN_LABEL, IDS_DISK_CLEAN},
              {IDC_DISK_RATIO_TEXT, IDS_DISK_RATIO_TEXT},
              {IDC_DISK_PARTITION_GROUP, IDS_DISK_PARTITION_GROUP},
              {IDC_DISK_USERS_LABEL, IDS_DISK_USERS_LABEL},
              {IDC_DISK_MAIL_LABEL, IDS_DISK_MAIL_LABEL},
              {IDC_DISK_WEB_LABEL, IDS_DISK_WEB_LABEL},
              {IDC_DISK_NEXT_HINT, IDS_DISK_NEXT_HINT}});
    SetStepLabel(IDC_DISK_STEP, IDS_STEP_DISK);
    const DiskShown shown = ShowDiskService(theSettings, ProfileFor(kOpDiskService));
    if (shown.choice == DiskChoice::Mirror) {
        CheckDlgButton(IDC_DISK_MIRROR, BST_CHECKED);
        CheckDlgButton(IDC_DISK_CLEAN, BST_UNCHECKED);
    } else if (shown.choice == DiskChoice::Clean) {
        CheckDlgButton(IDC_DISK_CLEAN, BST_CHECKED);
        CheckDlgButton(IDC_DISK_MIRROR, BST_UNCHECKED);
    }
    EnableDiskBoxes();
    for (std::size_t i = 0; i < std::size(kRatioEdits); ++i)
        SetDlgItemText(kRatioEdits[i].id, shown.ratios[i]);
    return CWizardPage::OnSetActive();
}

void CServicePage::EnableDiskBoxes()
{
    EnableDlgItem(IDC_DISK_CLEAN, IsDlgButtonChecked(IDC_DISK_MIRROR) == BST_UNCHECKED);
    EnableDlgItem(IDC_DISK_MIRROR, IsDlgButtonChecked(IDC_DISK_CLEAN) == BST_UNCHECKED);
}

int CServicePage::OnWizardNext()
{
    if (!Stored(StoreDiskService(IsDlgButtonChecked(IDC_DISK_MIRROR) == BST_CHECKED,
                                 IsDlgButtonChecked(IDC_DISK_CLEAN) == BST_CHECKED,
                                 ReadBoxes(kRatioEdits), theSettings),
                kRatioEdits))
        return -1;
    // The finish page follows every maintenance page.
    return NextTo(ServicePage::Finish);
}

int CServicePage::OnWizardBack()
{
    return BackTo(ServicePage::Selection);
}

bool CServicePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
