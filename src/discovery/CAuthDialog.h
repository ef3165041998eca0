// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include "platform/CDialog.h"
#include "protocol/LoginBlock.h"
#include "resources/ResourceIds.h"

// The login dialog of a configured appliance, naming it above the fields. The first OK (or Enter)
// before the password field has had the focus only moves the focus there. On a confirmed OK the two
// texts are converted to the code page of the texts in use and copied, each with its NUL, into the
// login block; text that does not fit its field or has no byte form there is refused with a
// warning and the dialog stays open. Cancel copies nothing.
class CAuthDialog : public CDialog {
    Q_DECLARE_TR_FUNCTIONS(CAuthDialog)

public:
    static constexpr int kMaxUserBytes = sizeof(LoginBlock::userName) - 1;     // 49
    static constexpr int kMaxPasswordBytes = sizeof(LoginBlock::password) - 1; // 21

    // `appliance`: which appliance the login is for, as the dialog names it. `user`: a user name
    // to start with (after a refusal); the password field then has the focus.
    explicit CAuthDialog(LoginBlock& login, QString appliance = {}, QString user = {})
        : CDialog(IDD_LOGIN), m_login(login), m_strAppliance(std::move(appliance)),
          m_strStartUser(std::move(user))
    {
    }

    QString m_strUser;
    QString m_strPassword;
    int m_bPasswordFocused = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowWindow(bool show) override;
    void OnOK() override;

private:
    void OnSetfocusPassword();
    // The text of edit `id` in the code page, or nothing after a warning naming `field` (an
    // English name, shown translated).
    bool Convert(DlgItemId id, const char* field, int maxBytes, std::string& bytes);

    LoginBlock& m_login;
    QString m_strAppliance;
    QString m_strStartUser;
};
