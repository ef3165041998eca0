// Firmware update page: the patch file chosen with Browse.
#include "platform/DialogTemplate.h"

// Gives the page one path field with a Browse button beside it. The button is only placed here;
// opening a file picker and writing the chosen path into field 1024 is left to the code that runs
// the page.
extern const DlgTemplate kDialog147;

// The button is 1 unit taller than the field and starts 1 unit higher, so both end at 108. The
// field ends at 106 + 164 = 270, 4 units before the button.
const DlgTemplate kDialog147 = {
    147,
    "Update Firmware",
    330,
    228,
    {
        {1148, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step4 : Update Firmware"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1143, CtlKind::Static, 106, 6, 218, 42, CS_NONE,
         "You can update the new firmware version for the Talvane KX20. If your current version is "
         "KX20-4.2-5, you can choose the patch file \"KX20-4.2-5.pch\" and upgrade to the version "
         "KX20-4.2-6."},
        {1144, CtlKind::Static, 106, 52, 218, 25, CS_NONE,
         "If you are not sure the file name, use the browse button list below."},
        // Too long to sit beside the path box, the label stands above it.
        {1145, CtlKind::Static, 106, 81, 218, 11, CS_NONE,
         "Select the source of patch file :", 1024},
        {1024, CtlKind::Edit, 106, 95, 164, 13, CS_NONE, ""},
        {1053, CtlKind::PushButton, 274, 94, 50, 14, CS_NONE, "Browse..."},
        {1154, CtlKind::Static, 106, 112, 218, 19, CS_NONE,
         "After you enter the patch file name, click Next to continue."},
    },
};
