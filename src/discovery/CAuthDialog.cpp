#include "discovery/CAuthDialog.h"

#include "pages/common/FieldInput.h"
#include "platform/CodePage.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "protocol/ServerSettings.h"

bool CAuthDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadString(75));
    SetDlgItemText(1106, LoadString(76));
    SetDlgItemText(1107, LoadString(77));
    SetDlgItemText(IDOK, LoadString(78));
    SetDlgItemText(IDCANCEL, LoadString(79));
    OnSetFocus(1025, [this] { OnSetfocusPassword(); });
    return true;
}

void CAuthDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CAuthDialog::OnShowWindow(bool show)
{
    CDialog::OnShowWindow(show);
    m_bPasswordFocused = 0;
    if (show)
        GotoDlgCtrl(1024);
}

void CAuthDialog::OnSetfocusPassword()
{
    m_bPasswordFocused = 1;
}

bool CAuthDialog::Convert(int id, const char* field, int maxBytes, std::string& bytes)
{
    FieldBytes converted = ConvertForField(
        GetDlgItemText(id), QString::fromLatin1(field), static_cast<std::size_t>(maxBytes),
        CodePageForVariant(Services::Strings().Variant()), id == 1025 ? Echo::Secret : Echo::Shown);
    if (!converted.problem.isEmpty()) {
        MessageBox(converted.problem, QStringLiteral("Warning"), MB_ICONEXCLAMATION);
        GotoDlgCtrl(id);
        return false;
    }
    bytes = std::move(converted.bytes);
    return true;
}

void CAuthDialog::OnOK()
{
    if (m_bPasswordFocused == 0) {
        GotoDlgCtrl(1025);
        return;
    }
    std::string user;
    std::string password;
    if (!Convert(1024, "user name", kMaxUserBytes, user) ||
        !Convert(1025, "password", kMaxPasswordBytes, password))
        return;
    m_strUser = GetDlgItemText(1024);
    m_strPassword = GetDlgItemText(1025);
    // Both fit (checked above): each text and its NUL, the bytes after it keep their values.
    StoreText(m_login.userName, user);
    StoreText(m_login.password, password);
    EndDialog(IDOK);
}
