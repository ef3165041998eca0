// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CServicePage.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/PartitionRatios.h"
#include "settings/RecordFields.h"

namespace {

// The ratio boxes, in the order of kRatioBoxes (the fields and defaults of their ratios).
constexpr DlgItemId kRatioEdits[] = {IDC_DISK_USERS, IDC_DISK_MAIL, IDC_DISK_WEB};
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
    // A flag the appliance reported (or an earlier Next stored, or a settings profile holds)
    // checks its box; the other box is cleared, so the two choices never both reach the
    // appliance.
    const SettingsProfile* profile = ProfileFor(kOpDiskService);
    const ServerSettings shown =
        profile != nullptr ? WithProfile(*profile, theSettings) : theSettings;
    if (IsFlagSet(shown.mirrorFlag)) {
        CheckDlgButton(IDC_DISK_MIRROR, BST_CHECKED);
        CheckDlgButton(IDC_DISK_CLEAN, BST_UNCHECKED);
    } else if (IsFlagSet(shown.cleanDiskFlag)) {
        CheckDlgButton(IDC_DISK_CLEAN, BST_CHECKED);
        CheckDlgButton(IDC_DISK_MIRROR, BST_UNCHECKED);
    }
    EnableDiskBoxes();
    // Ratios typed on an earlier visit give way to the defaults, or to a profile's ratios.
    for (std::size_t i = 0; i < std::size(kRatioEdits); ++i) {
        const RatioBox& box = kRatioBoxes[i];
        const ProfileValue* value = profile != nullptr ? profile->Find(box.field) : nullptr;
        SetDlgItemText(kRatioEdits[i], value != nullptr ? RatioBoxText(value->bytes)
                                                        : QString::number(box.defaultPercent));
    }
    return CWizardPage::OnSetActive();
}

void CServicePage::EnableDiskBoxes()
{
    EnableDlgItem(IDC_DISK_CLEAN, IsDlgButtonChecked(IDC_DISK_MIRROR) == BST_UNCHECKED);
    EnableDlgItem(IDC_DISK_MIRROR, IsDlgButtonChecked(IDC_DISK_CLEAN) == BST_UNCHECKED);
}

int CServicePage::OnWizardNext()
{
    theSettings.operation = kOpDiskService;
    StoreFlag(theSettings.mirrorFlag, IsDlgButtonChecked(IDC_DISK_MIRROR) == BST_CHECKED);
    StoreFlag(theSettings.cleanDiskFlag, IsDlgButtonChecked(IDC_DISK_CLEAN) == BST_CHECKED);

    // Every non-empty box must hold a whole number before any ratio is stored.
    std::optional<std::int32_t> values[std::size(kRatioEdits)];
    for (std::size_t i = 0; i < std::size(kRatioEdits); ++i) {
        const int id = kRatioEdits[i];
        const QString text = GetDlgItemText(id);
        if (text.isEmpty())
            continue;
        values[i] = ParseRatio(text);
        if (!values[i]) {
            Warning(RatioNumberText(FieldNameFromLabel(GetDlgItemLabel(id))), id);
            return -1;
        }
    }
    // An empty box stores the empty text and counts as 0.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < std::size(kRatioEdits); ++i) {
        StoreTextOf(theSettings, *FindRecordField(kRatioBoxes[i].field),
                    values[i] ? RatioText(*values[i]) : std::string());
        sum += values[i].value_or(0);
    }
    if (!IsRatioSumAccepted(sum)) {
        Warning(QString::fromLatin1(kRatioSumText), IDC_DISK_USERS);
        return -1;
    }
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
