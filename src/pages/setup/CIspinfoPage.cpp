// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CIspinfoPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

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
    EnableAccountEntries(dialUp);
    return CWizardPage::OnSetActive();
}

void CIspinfoPage::OnDialUpClicked()
{
    const bool on = IsDlgButtonChecked(IDC_ISP_DIAL_UP) == BST_CHECKED;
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
    // The account is stored and checked only while dial-up is on: the disabled boxes keep the
    // record's own texts, which the user cannot edit. The password is kept exactly as typed.
    if (IsFlagSet(theSettings.dialUpFlag) &&
        !StoreFields({Input(IDC_ISP_PHONE, theSettings.ispPhone),
                      Input(IDC_ISP_USER, theSettings.ispUser),
                      Input(IDC_ISP_PASSWORD, theSettings.ispPassword, Leading::Keep)}))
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
