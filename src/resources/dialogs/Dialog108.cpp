// Server list page: the appliances found on the LAN, one row each.
#include "platform/DialogTemplate.h"

extern const DlgTemplate kDialog108;

const DlgTemplate kDialog108 = {
    108,
    "View All Ostrel KX20s",
    330,
    228,
    {
        {1098, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step2 : Select Server to \n Configure"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        // The paragraph above the list names it.
        {1054, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Choose the Ostrel Talvane KX20 you want to configure from the list below. If your server "
         "is not in the list, make sure it is switched on and connected to your local network.",
         1004},
        {1004, CtlKind::ListView, 106, 44, 218, 155, CS_BORDER, ""},
        {1055, CtlKind::Static, 106, 203, 218, 19, CS_NONE,
         "After you select a server, click Next to continue."},
    },
};
