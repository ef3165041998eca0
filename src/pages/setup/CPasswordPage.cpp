#include "pages/setup/CPasswordPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CPasswordPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    OnEditChange(1025, [this] { OnChangeConfirm(); });
    return true;
}

bool CPasswordPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK);
    SetTexts({{1157, 118}, {1158, 119}, {1160, 120}, {1162, 77}, {1161, 121}, {1166, 122}});
    SetStepLabel(1159, 123);
    SetDlgItemText(1024, QString());
    SetDlgItemText(1025, QString());
    return CWizardPage::OnSetActive();
}

void CPasswordPage::OnChangeConfirm()
{
    const QString password = GetDlgItemText(1024);
    const QString confirm = GetDlgItemText(1025);
    if (password.toUtf8().size() > 5 && password == confirm)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CPasswordPage::OnWizardNext()
{
    if (GetDlgItemText(1024) != GetDlgItemText(1025))
        return -1;
    App().m_nStep += 1;
    return 0;
}

int CPasswordPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CPasswordPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
