#include "pages/setup/CLanguagePage.h"

#include <QListWidget>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

const CLanguagePage::Language CLanguagePage::kLanguages[6] = {
    {"Chinese (Traditional)", 950, "adminc"},
    {"English (U.S.)", 437, "admin"},
    {"English", 850, "admin"},
    {"German", 850, "adming"},
    {"Italian", 850, "admini"},
    {"Japanese", 932, "adminj"},
};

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
    return 2;
}

bool CLanguagePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(1156))) {
        for (const Language& language : kLanguages)
            list->addItem(QString::fromUtf8(language.name));
        list->setCurrentRow(DefaultPosition(LoadString(5)));
    }
    return true;
}

bool CLanguagePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1163, 124}, {1164, 125}, {1165, 126}});
    SetStepLabel(1167, 127);
    return CWizardPage::OnSetActive();
}

int CLanguagePage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CLanguagePage::OnWizardBack()
{
    App().m_nStep -= 1;
    // For a configured appliance the password page is passed over on the way back too.
    if (!App().m_bNewServer)
        SetActivePage(6);
    return 0;
}

bool CLanguagePage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
