// SPDX-License-Identifier: GPL-3.0-or-later
// Login dialog: user name and password of a configured appliance.
#include "platform/DialogConstants.h"
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out a small dialog of its own, without the step title and side picture of the wizard pages,
// that asks for a name and a masked password.
extern const DlgTemplate kLoginDialog;

const DlgTemplate kLoginDialog = {
    IDD_LOGIN,
    QT_TRANSLATE_NOOP("DialogTemplate", "Authentication"),
    210,
    106,
    {
        // Which appliance the login is for: its host name and address.
        {IDC_LOGIN_APPLIANCE, CtlKind::Static, 7, 7, 196, 18, CS_NONE, ""},
        {IDC_LOGIN_USER_LABEL, CtlKind::Static, 7, 29, 56, 11, CS_NONE,
         "User Name :", IDC_LOGIN_USER},
        {IDC_LOGIN_USER, CtlKind::Edit, 67, 27, 136, 13, CS_NONE, ""},
        {IDC_LOGIN_PASSWORD_LABEL, CtlKind::Static, 7, 48, 56, 11, CS_NONE,
         "Password :", IDC_LOGIN_PASSWORD},
        {IDC_LOGIN_PASSWORD, CtlKind::Edit, 67, 46, 136, 13, CS_PASSWORD, ""},
        {IDOK, CtlKind::DefPushButton, 99, 85, 50, 14, CS_NONE, "OK"},
        {IDCANCEL, CtlKind::PushButton, 153, 85, 50, 14, CS_NONE, "Cancel"},
    },
};
