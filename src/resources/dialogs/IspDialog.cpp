// SPDX-License-Identifier: GPL-3.0-or-later
// ISP dial-up page: whether the appliance dials up, and with which account.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out, as constant data, the wizard page that asks for dial-up: a checkbox, then boxes for
// user name, password and telephone number. Code reaches the controls through their ids, so an id
// can't be swapped without touching its users. The extern declaration comes first because a const
// at namespace scope would otherwise have internal linkage and other source files couldn't link to
// it.
extern const DlgTemplate kIspDialog;

const DlgTemplate kIspDialog = {
    IDD_ISP,
    QT_TRANSLATE_NOOP("DialogTemplate", "ISP Information"),
    330,
    228,
    {
        {IDC_ISP_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step5 : Provide Connection\nDetail For Your ISP Account"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_ISP_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Connecting to the Internet requires an account with an Internet Service Provider, or ISP "
         "(a company that provides you with an Internet connection). "},
        {IDC_ISP_SKIP_TEXT, CtlKind::Static, 106, 44, 218, 42, CS_NONE,
         "If you do not have an ISP account, or do not have the necessary information available, "
         "you can skip this section and continue to the next page. Later , you can use the "
         "web-based Server Administration Manager to fill in this information."},
        {IDC_ISP_DIAL_UP, CtlKind::CheckBox, 106, 90, 218, 12, CS_NONE,
         "Connect ISP by using a modem dial up."},
        {IDC_ISP_USER_LABEL, CtlKind::Static, 106, 108, 88, 11, CS_NONE,
         "User Name :", IDC_ISP_USER},
        {IDC_ISP_USER, CtlKind::Edit, 198, 106, 110, 13, CS_NONE, ""},
        {IDC_ISP_PASSWORD_LABEL, CtlKind::Static, 106, 125, 88, 11, CS_NONE,
         "Password :", IDC_ISP_PASSWORD},
        {IDC_ISP_PASSWORD, CtlKind::Edit, 198, 123, 110, 13, CS_PASSWORD, ""},
        {IDC_ISP_PHONE_TEXT, CtlKind::Static, 106, 140, 218, 32, CS_NONE,
         "If you are connecting to the Internet using a modem you will need to enter the telephone "
         "number you use connect to your ISP."},
        {IDC_ISP_PHONE_LABEL, CtlKind::Static, 106, 178, 88, 11, CS_NONE,
         "Telephone Number :", IDC_ISP_PHONE},
        {IDC_ISP_PHONE, CtlKind::Edit, 198, 176, 110, 13, CS_NONE, ""},
        {IDC_ISP_NEXT_HINT, CtlKind::Static, 106, 193, 218, 24, CS_NONE,
         "After you provide your ISP connection details, click Next to continue."},
    },
};
