#include "pages/setup/CPasswordPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "platform/CodePage.h"

bool CPasswordPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(1024, theSettings.adminPassword);
    LimitToField(1025, theSettings.adminPassword);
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

std::size_t CPasswordPage::ByteLength(const QString& text)
{
    // Bytes as the record holds them; a text without a byte form is measured in UTF-8, and
    // Next then explains why it cannot be stored.
    const std::optional<std::string> bytes = ToCodePage(text, RecordCodePage());
    return bytes ? bytes->size() : static_cast<std::size_t>(text.toUtf8().size());
}

void CPasswordPage::OnChangeConfirm()
{
    const QString password = GetDlgItemText(1024);
    const QString confirm = GetDlgItemText(1025);
    if (ByteLength(password) > 5 && password == confirm)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

int CPasswordPage::OnWizardNext()
{
    if (GetDlgItemText(1024) != GetDlgItemText(1025))
        return -1;
    // Exactly as typed, blanks included; refused whole rather than cut.
    if (!StoreFields({Input(1024, theSettings.adminPassword, Leading::Keep)}))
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
