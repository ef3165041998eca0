#include "discovery/CAuthDialog.h"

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
    const char* codePage = CodePageForVariant(Services::Strings().Variant());
    const std::optional<std::string> converted = ToCodePage(GetDlgItemText(id), codePage);
    QString problem;
    if (!converted || converted->find('\0') != std::string::npos)
        problem = QStringLiteral("The %1 holds characters that cannot be sent to the server. "
                                 "Please use other characters.")
                      .arg(QString::fromLatin1(field));
    else if (static_cast<int>(converted->size()) > maxBytes)
        problem = QStringLiteral("The %1 is too long: it may take at most %2 bytes, and this one "
                                 "takes %3 (some characters take two bytes). Please shorten it.")
                      .arg(QString::fromLatin1(field))
                      .arg(maxBytes)
                      .arg(converted->size());
    if (!problem.isEmpty()) {
        MessageBox(problem, QStringLiteral("Warning"), MB_ICONEXCLAMATION);
        GotoDlgCtrl(id);
        return false;
    }
    bytes = *converted;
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
