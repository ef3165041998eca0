// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CPasswordPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/PasswordRule.h"
#include "settings/SetupStores.h"

// Takes a new administrator password, typed twice, into theSettings.adminPassword. OnSetActive
// clears both entries and enables only Back; OnChangeConfirm adds Next when the entries match and
// are long enough, and OnWizardNext compares them again before storing. A settings profile with a
// password fills both entries and goes through the same test.
bool CPasswordPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(IDC_PASSWORD, theSettings.adminPassword);
    // The confirmation has no field of its own, so it takes its limit from the password field.
    LimitToField(IDC_PASSWORD_CONFIRM, theSettings.adminPassword);
    OnEditChange(IDC_PASSWORD_CONFIRM, [this] { OnChangeConfirm(); });
    return true;
}

bool CPasswordPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK);
    SetTexts({{IDC_PASSWORD_INTRO, IDS_PASSWORD_INTRO},
              {IDC_PASSWORD_MATCH_TEXT, IDS_PASSWORD_MATCH_TEXT},
              {IDC_PASSWORD_GROUP, IDS_PASSWORD_GROUP},
              {IDC_PASSWORD_LABEL, IDS_PASSWORD_LABEL},
              {IDC_PASSWORD_CONFIRM_LABEL, IDS_PASSWORD_CONFIRM_LABEL},
              {IDC_PASSWORD_NEXT_HINT, IDS_PASSWORD_NEXT_HINT}});
    SetStepLabel(IDC_PASSWORD_STEP, IDS_STEP_PASSWORD);
    SetDlgItemText(IDC_PASSWORD, QString());
    SetDlgItemText(IDC_PASSWORD_CONFIRM, QString());
    // A settings profile's password comes up typed twice, Next enabled when it may be.
    if (const SettingsProfile* profile = ProfileFor(kOpSetup);
        profile != nullptr && profile->Find("adminPassword") != nullptr) {
        const FieldBox typedTwice[] = {{IDC_PASSWORD, "adminPassword"},
                                       {IDC_PASSWORD_CONFIRM, "adminPassword"}};
        ShowProfileFields(kOpSetup, typedTwice);
        OnChangeConfirm();
    }
    return CWizardPage::OnSetActive();
}

void CPasswordPage::OnChangeConfirm()
{
    const QString password = GetDlgItemText(IDC_PASSWORD);
    const QString confirm = GetDlgItemText(IDC_PASSWORD_CONFIRM);
    // The minimum is counted in bytes of the record's code page, not in characters: four Chinese
    // characters in a double-byte code page would count as eight.
    if (RecordByteLength(password, RecordCodePage()) >= kMinAdminPasswordBytes &&
        password == confirm)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CPasswordPage::OnWizardNext()
{
    // Exactly as typed, blanks included; refused whole rather than cut.
    static constexpr FieldBox kBoxes[] = {{IDC_PASSWORD, "adminPassword"}};
    if (!Stored(StoreAdminPassword(ReadBoxes(kBoxes).front(), GetDlgItemText(IDC_PASSWORD_CONFIRM),
                                   theSettings, RecordCodePage()),
                kBoxes))
        return -1;
    return NextTo(SetupPage::Language);
}

int CPasswordPage::OnWizardBack()
{
    return BackTo(SetupPage::InternetAddress);
}

bool CPasswordPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
