// Language page: the appliance's system language.
#include "platform/DialogTemplate.h"

// Shows a single bordered list box under its label. The template carries no list entries, so the
// languages have to be added by the code that runs the page.
extern const DlgTemplate kDialog148;

// The list ends at 48 + 58 = 106, 6 units above the closing hint at 112.
const DlgTemplate kDialog148 = {
    148,
    "Language Selection",
    330,
    228,
    {
        {1167, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step7 : Language Selection"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1163, CtlKind::Static, 106, 6, 218, 25, CS_NONE,
         "Which language would you like to use during the installation and as the system default "
         "language."},
        // The line above the list names it.
        {1164, CtlKind::Static, 106, 35, 218, 11, CS_NONE,
         "Choose from the list as following :", 1156},
        {1156, CtlKind::ListBox, 106, 48, 120, 58, CS_BORDER, ""},
        {1165, CtlKind::Static, 106, 112, 218, 19, CS_NONE,
         "After you select your language, click Next to continue."},
    },
};
