// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CIspinfoPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/SetupStores.h"

namespace {

constexpr CWizardPage::FieldBox kBoxes[] = {
    {IDC_ISP_PHONE, "ispPhone"}, {IDC_ISP_USER, "ispUser"}, {IDC_ISP_PASSWORD, "ispPassword"}};

} // namespace

// Edits the dial-up account held in theSettings. Activation fills the boxes from the record, a
// click on the dial-up box stores its flag and enables or disables the account boxes, and Next
// stores the account when that flag is set. The flag is thus the one state that ties the handlers
// together.
bool CIspinfoPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(IDC_ISP_USER, theSettings.ispUser);
    LimitToField(IDC_ISP_PASSWORD, theSettings.ispPassword);
    LimitToField(IDC_ISP_PHONE, theSettings.ispPhone);
    OnClicked(IDC_ISP_DIAL_UP, [this] { OnDialUpClicked(); });
    return true;
}

bool CIspinfoPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_ISP_INTRO, IDS_ISP_INTRO},
              {IDC_ISP_SKIP_TEXT, IDS_ISP_SKIP_TEXT},
              {IDC_ISP_PHONE_TEXT, IDS_ISP_PHONE_TEXT},
              {IDC_ISP_NEXT_HINT, IDS_ISP_NEXT_HINT},
              {IDC_ISP_USER_LABEL, IDS_ISP_USER_LABEL},
              {IDC_ISP_PASSWORD_LABEL, IDS_ISP_PASSWORD_LABEL},
              {IDC_ISP_PHONE_LABEL, IDS_ISP_PHONE_LABEL},
              {IDC_ISP_DIAL_UP, IDS_ISP_DIAL_UP}});
    SetStepLabel(IDC_ISP_STEP, IDS_STEP_ISP);
    ShowField(IDC_ISP_PHONE, theSettings.ispPhone);
    ShowField(IDC_ISP_USER, theSettings.ispUser);
    ShowField(IDC_ISP_PASSWORD, theSettings.ispPassword);
    const bool dialUp = IsFlagSet(theSettings.dialUpFlag);
    CheckDlgButton(IDC_ISP_DIAL_UP, dialUp ? BST_CHECKED : BST_UNCHECKED);
    // The boxes must match the flag on arrival too, before any click.
    EnableAccountEntries(dialUp);
    return CWizardPage::OnSetActive();
}

void CIspinfoPage::OnDialUpClicked()
{
    const bool on = IsDlgButtonChecked(IDC_ISP_DIAL_UP) == BST_CHECKED;
    // Stored at the click, because Next consults the record's flag; going Back afterwards does not
    // undo it.
    StoreFlag(theSettings.dialUpFlag, on);
    EnableAccountEntries(on);
}

void CIspinfoPage::EnableAccountEntries(bool enable)
{
    for (DlgItemId id : {IDC_ISP_PHONE, IDC_ISP_USER, IDC_ISP_PASSWORD})
        EnableDlgItem(id, enable);
}

int CIspinfoPage::OnWizardNext()
{
    // The account is stored only while dial-up is on.
    if (!Stored(StoreIspDialUp(ReadBoxes(kBoxes), theSettings, RecordCodePage()), kBoxes))
        return -1;
    return NextTo(SetupPage::InternetAddress);
}

int CIspinfoPage::OnWizardBack()
{
    return BackTo(SetupPage::LocalNetwork);
}

bool CIspinfoPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
