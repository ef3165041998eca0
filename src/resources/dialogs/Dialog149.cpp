// Administrator password page: the password typed twice.
#include "platform/DialogTemplate.h"

// Places two password fields in one group box, both with CS_PASSWORD. The texts state a minimum of
// six characters and a match between the fields, but the data enforces neither, so a change to
// those rules in code needs the wording here changed as well.
extern const DlgTemplate kDialog149;

// The second field ends at 101 + 13 = 114, inside the box that ends at 72 + 48 = 120.
const DlgTemplate kDialog149 = {
    149,
    "Administrator's Password",
    330,
    228,
    {
        {1159, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step7 : Administrator's Password"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1157, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Enter a password for the administrator account, The password must at least six "
         "characters in length. Confirm the password by re-entering the password in the second "
         "entry field."},
        {1158, CtlKind::Static, 106, 44, 218, 24, CS_NONE,
         "The Next button will become enabled once both entry fields match."},
        {1160, CtlKind::GroupBox, 106, 72, 218, 48, CS_NONE, "Administrator's Password"},
        {1162, CtlKind::Static, 114, 86, 88, 11, CS_NONE, "Password :", 1024},
        {1024, CtlKind::Edit, 206, 84, 110, 13, CS_PASSWORD, ""},
        {1161, CtlKind::Static, 114, 103, 88, 11, CS_NONE, "Confirm Password : ", 1025},
        {1025, CtlKind::Edit, 206, 101, 110, 13, CS_PASSWORD, ""},
        {1166, CtlKind::Static, 106, 124, 218, 24, CS_NONE,
         "After you configure administrator's password, click Next to continue."},
    },
};
