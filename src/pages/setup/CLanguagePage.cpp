// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CLanguagePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/SetupStores.h"

// Lets the user pick one row of Languages() and records it in theSettings. OnInitDialog fills the
// list and preselects a row, taken from a settings profile if that names a known language and
// otherwise from DefaultPosition. OnWizardNext turns the selected row back into a code page and an
// admin path. The positions returned here are indexes into Languages(), so reordering that table
// means changing them too.
int CLanguagePage::DefaultPosition(const QString& tableLanguage)
{
    if (tableLanguage == QStringLiteral("中文"))
        return 0;
    if (tableLanguage == QStringLiteral("日本語"))
        return 5;
    if (tableLanguage == QStringLiteral("German"))
        return 3;
    if (tableLanguage == QStringLiteral("Italian"))
        return 4;
    // Matching is exact, so every other name ends here, and so does the empty QString that
    // OnWizardNext passes when nothing is selected.
    return 2;
}

void CLanguagePage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_LIST, m_list);
}

bool CLanguagePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    for (const Language& language : Languages())
        m_list.AddString(QCoreApplication::translate("Languages", language.name));
    // A settings profile's language comes up chosen instead of the string table's.
    m_list.SetCurSel(
        LanguageShown(ProfileFor(kOpSetup), DefaultPosition(LoadString(IDS_LANGUAGE_NAME))));
    return true;
}

bool CLanguagePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_LANGUAGE_INTRO, IDS_LANGUAGE_INTRO},
              {IDC_LANGUAGE_LIST_LABEL, IDS_LANGUAGE_LIST_LABEL},
              {IDC_LANGUAGE_NEXT_HINT, IDS_LANGUAGE_NEXT_HINT}});
    SetStepLabel(IDC_LANGUAGE_STEP, IDS_STEP_LANGUAGE);
    return CWizardPage::OnSetActive();
}

int CLanguagePage::OnWizardNext()
{
    Stored(StoreLanguage(m_list.GetCurSel(), theSettings));
    return NextTo(SetupPage::Finish);
}

int CLanguagePage::OnWizardBack()
{
    // For a configured appliance the password page is passed over on the way back too.
    return BackTo(App().m_bNewServer ? SetupPage::Password : SetupPage::InternetAddress);
}

bool CLanguagePage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
