// SPDX-License-Identifier: GPL-3.0-or-later
// Administrator password page: the password typed twice.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out the page where the administrator password is entered twice, in two masked boxes inside
// a titled frame. The six-character minimum and the matching rule appear here only as wording, so
// a change to either rule in the page's code needs the same change in these texts.
extern const DlgTemplate kPasswordDialog;

const DlgTemplate kPasswordDialog = {
    IDD_PASSWORD,
    QT_TRANSLATE_NOOP("DialogTemplate", "Administrator's Password"),
    330,
    228,
    {
        {IDC_PASSWORD_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step7 : Administrator's Password"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_PASSWORD_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Enter a password for the administrator account, The password must at least six "
         "characters in length. Confirm the password by re-entering the password in the second "
         "entry field."},
        {IDC_PASSWORD_MATCH_TEXT, CtlKind::Static, 106, 44, 218, 24, CS_NONE,
         "The Next button will become enabled once both entry fields match."},
        {IDC_PASSWORD_GROUP, CtlKind::GroupBox, 106, 72, 218, 48, CS_NONE,
         "Administrator's Password"},
        {IDC_PASSWORD_LABEL, CtlKind::Static, 114, 86, 88, 11, CS_NONE, "Password :", IDC_PASSWORD},
        {IDC_PASSWORD, CtlKind::Edit, 206, 84, 110, 13, CS_PASSWORD, ""},
        {IDC_PASSWORD_CONFIRM_LABEL, CtlKind::Static, 114, 103, 88, 11, CS_NONE,
         "Confirm Password : ", IDC_PASSWORD_CONFIRM},
        {IDC_PASSWORD_CONFIRM, CtlKind::Edit, 206, 101, 110, 13, CS_PASSWORD, ""},
        {IDC_PASSWORD_NEXT_HINT, CtlKind::Static, 106, 124, 218, 24, CS_NONE,
         "After you configure administrator's password, click Next to continue."},
    },
};
