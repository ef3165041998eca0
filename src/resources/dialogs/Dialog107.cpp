// Welcome page: five paragraphs; the page sets the setup or the service texts.
#include "platform/DialogTemplate.h"

// A const at namespace scope has internal linkage by default; this earlier declaration gives the
// table external linkage, so other source files can refer to it.
extern const DlgTemplate kDialog107;

// The text column starts at 106 and is 218 wide, so it ends at 324 of 330. Paragraphs are stacked
// 4 units apart: the first ends at 6 + 25 = 31 and the next starts at 35. A taller paragraph means
// moving those below it.
const DlgTemplate kDialog107 = {
    107,
    "Welcome To Setup Ostrel Talvane KX20",
    330,
    228,
    {
        {1097, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step1 : Welcome"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1048, CtlKind::Static, 106, 6, 218, 25, CS_NONE,
         "This utility helps you to configure your Ostrel Talvane KX20 server appliance quickly, "
         "step by step."},
        {1049, CtlKind::Static, 106, 35, 218, 32, CS_NONE,
         "If you connect to the Internet by using a modem, you will need the following information "
         "from your Internet Service Provider (ISP):"},
        {1050, CtlKind::Static, 106, 71, 218, 51, CS_NONE,
         "1. Your ISP's telephone number.\n2. Your user name.\n3. Your password.\n4. Your DNS "
         "address.\n5. Your IP address."},
        {1051, CtlKind::Static, 106, 126, 218, 34, CS_NONE,
         "If you do not have an ISP account yet, you can skip the dial-up settings now and fill "
         "them in later by using the web-based Server Administration Manager."},
        {1052, CtlKind::Static, 106, 164, 218, 34, CS_NONE,
         "(You will find more information on the Server Administration Manager on Step 7: "
         "Finishing Up, or in your Ostrel Talvane KX20 User's Guide)"},
    },
};
