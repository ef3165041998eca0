// ISP dial-up page: whether the appliance dials up, and with which account.
#include "platform/DialogTemplate.h"

// Lays out a 330 by 228 wizard page as plain data: step title and side picture on the left,
// explanations and entry fields on the right. A field's label ends with the id of that field, so
// renumbering a field means changing its label too. The extern declaration gives the object
// external linkage, which C++ otherwise withholds from a const at namespace scope.
extern const DlgTemplate kDialog110;

// A label sits 2 units below the top of its field, as User Name does at 108 against 106. It ends
// at 106 + 88 = 194, leaving 4 units before the field at 198.
const DlgTemplate kDialog110 = {
    110,
    "ISP Information",
    330,
    228,
    {
        {1101, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step5 : Provide Connection\nDetail For Your ISP Account"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1076, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Connecting to the Internet requires an account with an Internet Service Provider, or ISP "
         "(a company that provides you with an Internet connection). "},
        {1077, CtlKind::Static, 106, 44, 218, 42, CS_NONE,
         "If you do not have an ISP account, or do not have the necessary information available, "
         "you can skip this section and continue to the next page. Later , you can use the "
         "web-based Server Administration Manager to fill in this information."},
        {1034, CtlKind::CheckBox, 106, 90, 218, 12, CS_NONE,
         "Connect ISP by using a modem dial up."},
        {1080, CtlKind::Static, 106, 108, 88, 11, CS_NONE, "User Name :", 1014},
        {1014, CtlKind::Edit, 198, 106, 110, 13, CS_NONE, ""},
        {1081, CtlKind::Static, 106, 125, 88, 11, CS_NONE, "Password :", 1013},
        {1013, CtlKind::Edit, 198, 123, 110, 13, CS_PASSWORD, ""},
        {1078, CtlKind::Static, 106, 140, 218, 32, CS_NONE,
         "If you are connecting to the Internet using a modem you will need to enter the telephone "
         "number you use connect to your ISP."},
        {1082, CtlKind::Static, 106, 178, 88, 11, CS_NONE, "Telephone Number :", 1011},
        {1011, CtlKind::Edit, 198, 176, 110, 13, CS_NONE, ""},
        {1079, CtlKind::Static, 106, 193, 218, 24, CS_NONE,
         "After you provide your ISP connection details, click Next to continue."},
    },
};
