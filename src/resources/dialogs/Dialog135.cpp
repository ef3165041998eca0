// Login dialog: user name and password of a configured appliance.
#include "platform/DialogTemplate.h"

// Describes a small 210 by 86 dialog with two labelled fields and two buttons, without the step
// title and side picture of the wizard pages.
extern const DlgTemplate kDialog135;

// Cancel ends at 153 + 50 = 203, flush with the fields at 67 + 136.
const DlgTemplate kDialog135 = {
    135,
    "Authentication",
    210,
    86,
    {
        {1106, CtlKind::Static, 7, 9, 56, 11, CS_NONE, "User Name :", 1024},
        {1024, CtlKind::Edit, 67, 7, 136, 13, CS_NONE, ""},
        {1107, CtlKind::Static, 7, 28, 56, 11, CS_NONE, "Password :", 1025},
        {1025, CtlKind::Edit, 67, 26, 136, 13, CS_PASSWORD, ""},
        {1, CtlKind::DefPushButton, 99, 65, 50, 14, CS_NONE, "OK"},
        {2, CtlKind::PushButton, 153, 65, 50, 14, CS_NONE, "Cancel"},
    },
};
