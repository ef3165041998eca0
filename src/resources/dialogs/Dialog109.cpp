// Host information page: the names of the appliance on the LAN and on the Internet.
#include "platform/DialogTemplate.h"

// Needed before the definition: a const object at namespace scope is otherwise private to its
// source file, and code elsewhere could not link to the table.
extern const DlgTemplate kDialog109;

// The entry rows are 17 units apart, with the edits at 132, 149, 166 and 183 and each label 2
// units lower than its edit. The first two edits end at 182 + 94 = 276, which leaves room for the
// required mark at 280. The description has no mark, so its edit is 142 wide and reaches the right
// edge of the text column at 324. A label's last value is the number of the edit it names, as 1071
// does with 1015.
const DlgTemplate kDialog109 = {
    109,
    "Network Configuration",
    330,
    228,
    {
        {1099, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step3 : Configure Host \n Information"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1067, CtlKind::Static, 106, 6, 218, 26, CS_NONE,
         "Your Talvane KX20 needs to identify itself to other computers on your local network, "
         "using the computer name and workgroup, and on the Internet using the domain name."},
        {1068, CtlKind::Static, 106, 36, 218, 32, CS_NONE,
         "The workgroup identifies the group your computer belongs to. Workgroups contain the "
         "computers you want to communicate with, and the files, printers, and other network "
         "resources you want to use."},
        {1069, CtlKind::Static, 106, 72, 218, 26, CS_NONE,
         " Your computer name must be unique within your workgroup. The description specifies an "
         "optional comment that people see when they look at your computer on the network."},
        {1070, CtlKind::Static, 106, 102, 218, 26, CS_NONE,
         "To use your domain name on the Internet, you must have it registered with an accredited "
         "name registration service. If you need help registering, contact your Internet Service "
         "Provider."},
        {1071, CtlKind::Static, 106, 134, 72, 11, CS_NONE, "Computer Name :", 1015},
        {1015, CtlKind::Edit, 182, 132, 94, 13, CS_NONE, ""},
        {1095, CtlKind::Static, 280, 134, 44, 11, CS_NONE, "(Required)"},
        {1072, CtlKind::Static, 106, 151, 72, 11, CS_NONE, "Domain Name :", 1016},
        {1016, CtlKind::Edit, 182, 149, 94, 13, CS_NONE, ""},
        {1096, CtlKind::Static, 280, 151, 44, 11, CS_NONE, "(Required)"},
        {1073, CtlKind::Static, 106, 168, 72, 11, CS_NONE, "Workgroup :", 1017},
        {1017, CtlKind::Edit, 182, 166, 94, 13, CS_NONE, ""},
        {1074, CtlKind::Static, 106, 185, 72, 11, CS_NONE, "Description :", 1018},
        {1018, CtlKind::Edit, 182, 183, 142, 13, CS_NONE, ""},
        {1075, CtlKind::Static, 106, 200, 218, 16, CS_NONE,
         "After you enter the host information, click Next to go to continue."},
    },
};
