// Backup page: where the shared folder for the backup lies, and its account.
#include "platform/DialogTemplate.h"

// Asks for a network share in two blocks, first the machine and folder, then the account and
// password. Only the computer name and the folder name carry a "(Required)" mark, which is plain
// text and checks nothing. The password field has CS_PASSWORD, unlike the account field above it.
extern const DlgTemplate kDialog138;

// The five fields use ids 1040 to 1044 in the order they appear, and kDialog139 gives the same ids
// to the same five entries, so a renumbering here should be matched there. The ids are not unique
// across pages, though: 1040 to 1042 are radio buttons in kDialog137.
const DlgTemplate kDialog138 = {
    138,
    "Backup Page",
    330,
    228,
    {
        {1150, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step4 : Backup Stage "},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1108, CtlKind::Static, 106, 6, 218, 48, CS_NONE,
         "The backup procedure will copy and compress the the hard disk file to the network "
         "sharing folder. You must give the machine name, machine IP address, sharing folder name, "
         "and the user name, user password if the sharing folder has been security protected."},
        {1111, CtlKind::Static, 106, 60, 100, 11, CS_NONE, "Computer Name :", 1040},
        {1040, CtlKind::Edit, 210, 58, 66, 13, CS_NONE, ""},
        {1151, CtlKind::Static, 280, 60, 44, 11, CS_NONE, "(Required)"},
        {1110, CtlKind::Static, 106, 77, 100, 11, CS_NONE, "Host IP Address : ", 1041},
        {1041, CtlKind::Edit, 210, 75, 66, 13, CS_NONE, ""},
        {1112, CtlKind::Static, 106, 94, 100, 11, CS_NONE, "Sharing Folder Name : ", 1042},
        {1042, CtlKind::Edit, 210, 92, 66, 13, CS_NONE, ""},
        {1152, CtlKind::Static, 280, 94, 44, 11, CS_NONE, "(Required)"},
        {1109, CtlKind::Static, 106, 109, 218, 25, CS_NONE,
         "Sometimes, the sharing folder will be protected by owner and password, so you need to "
         "give the account and password."},
        {1113, CtlKind::Static, 106, 140, 100, 11, CS_NONE, "User account : ", 1043},
        {1043, CtlKind::Edit, 210, 138, 66, 13, CS_NONE, ""},
        {1114, CtlKind::Static, 106, 157, 100, 11, CS_NONE, "Password :", 1044},
        {1044, CtlKind::Edit, 210, 155, 66, 13, CS_PASSWORD, ""},
        {1115, CtlKind::Static, 106, 172, 218, 19, CS_NONE,
         "After you enter the backup information, click Next to continue."},
    },
};
