// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/CAuthDialog.h"

#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "protocol/ServerSettings.h"
#include "settings/CodePage.h"
#include "settings/FieldInput.h"

bool CAuthDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadString(IDS_LOGIN_CAPTION));
    SetDlgItemText(IDC_LOGIN_USER_LABEL, LoadString(IDS_LOGIN_USER_LABEL));
    SetDlgItemText(IDC_LOGIN_PASSWORD_LABEL, LoadString(IDS_PASSWORD_LABEL));
    SetDlgItemText(IDOK, LoadString(IDS_LOGIN_OK));
    SetDlgItemText(IDCANCEL, LoadString(IDS_LOGIN_CANCEL));
    SetDlgItemText(IDC_LOGIN_APPLIANCE, m_strAppliance);
    SetDlgItemText(IDC_LOGIN_USER, m_strStartUser);
    OnSetFocus(IDC_LOGIN_PASSWORD, [this] { OnSetfocusPassword(); });
    return true;
}

// Left empty because OnOK reads the fields itself.
void CAuthDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CAuthDialog::OnShowWindow(bool show)
{
    CDialog::OnShowWindow(show);
    m_bPasswordFocused = 0;
    // With a user name kept from the last try only the password is left to type.
    if (show)
        GotoDlgCtrl(m_strStartUser.isEmpty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD);
}

void CAuthDialog::OnSetfocusPassword()
{
    m_bPasswordFocused = 1;
}

bool CAuthDialog::Convert(DlgItemId id, const char* field, int maxBytes, std::string& bytes)
{
    FieldBytes converted =
        ConvertForField(GetDlgItemText(id), tr(field), static_cast<std::size_t>(maxBytes),
                        CodePageForVariant(Services::Strings().Variant()),
                        id == IDC_LOGIN_PASSWORD ? Echo::Secret : Echo::Shown);
    if (!converted.problem.isEmpty()) {
        MessageBox(converted.problem, tr("Warning"), MB_ICONEXCLAMATION);
        GotoDlgCtrl(id);
        return false;
    }
    bytes = std::move(converted.bytes);
    return true;
}

void CAuthDialog::OnOK()
{
    if (m_bPasswordFocused == 0) {
        GotoDlgCtrl(IDC_LOGIN_PASSWORD);
        return;
    }
    std::string user;
    std::string password;
    if (!Convert(IDC_LOGIN_USER, QT_TR_NOOP("user name"), kMaxUserBytes, user) ||
        !Convert(IDC_LOGIN_PASSWORD, QT_TR_NOOP("password"), kMaxPasswordBytes, password))
        return;
    m_strUser = GetDlgItemText(IDC_LOGIN_USER);
    m_strPassword = GetDlgItemText(IDC_LOGIN_PASSWORD);
    // Both fit (checked above): each text and its NUL, the bytes after it keep their values.
    StoreText(m_login.userName, user);
    StoreText(m_login.password, password);
    EndDialog(IDOK);
}
