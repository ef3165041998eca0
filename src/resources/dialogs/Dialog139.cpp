// Restore page: where the shared folder to restore from lies.
#include "platform/DialogTemplate.h"

// Collects the same five entries as the backup page, under the same field ids 1040 to 1044, but
// with its own ids for the statics around them. Code that handles both pages can therefore share
// the field ids, but not those of the labels and texts.
extern const DlgTemplate kDialog139;

// The rows sit lower than in kDialog138 because the texts above them are taller. The intro has 60
// units instead of 48, which moves the computer name field from 58 to 70; the account text has 35
// instead of 25, so the account field moves by 12 + 10 = 22, from 138 to 160.
const DlgTemplate kDialog139 = {
    139,
    "Restore Page",
    330,
    228,
    {
        {1149, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step4 : Restore Stage "},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1116, CtlKind::Static, 106, 6, 218, 60, CS_NONE,
         "The restore procedure will restore the hard disk file from the network sharing folder. "
         "You must give the machine name, machine IP address, sharing folder name, and the user "
         "name, user password if the sharing folder has been security protected."},
        {1118, CtlKind::Static, 106, 72, 100, 10, CS_NONE, "Computer Name :", 1040},
        {1040, CtlKind::Edit, 210, 70, 66, 13, CS_NONE, ""},
        {1124, CtlKind::Static, 280, 72, 44, 10, CS_NONE, "(Required)"},
        {1119, CtlKind::Static, 106, 89, 100, 10, CS_NONE, "Host IP Address : ", 1041},
        {1041, CtlKind::Edit, 210, 87, 66, 13, CS_NONE, ""},
        {1120, CtlKind::Static, 106, 106, 100, 10, CS_NONE, "Sharing Folder Name : ", 1042},
        {1042, CtlKind::Edit, 210, 104, 66, 13, CS_NONE, ""},
        {1125, CtlKind::Static, 280, 106, 44, 10, CS_NONE, "(Required)"},
        {1117, CtlKind::Static, 106, 121, 218, 35, CS_NONE,
         "Sometimes, the sharing folder will be protected by owner and password, so you need to "
         "give the account and password."},
        {1121, CtlKind::Static, 106, 162, 100, 10, CS_NONE, "User account : ", 1043},
        {1043, CtlKind::Edit, 210, 160, 66, 13, CS_NONE, ""},
        {1122, CtlKind::Static, 106, 179, 100, 10, CS_NONE, "Password :", 1044},
        {1044, CtlKind::Edit, 210, 177, 66, 13, CS_PASSWORD, ""},
        {1123, CtlKind::Static, 106, 194, 218, 25, CS_NONE,
         "After you enter the backup information, click Next to continue."},
    },
};
