// Internet address page: the appliance's address on the Internet side and its DNS servers.
#include "platform/DialogTemplate.h"

// Lays out one check box, three address fields and two DNS fields in the right-hand column of a
// wizard page. The check box is only placed here: its effect on the fields below it has to come
// from the code that runs the page. Labels carry the id of their field as the last value, so the
// two must be changed together.
extern const DlgTemplate kDialog136;

// The column is full: the closing hint ends at 204 + 17 = 221, level with the bottom of the side
// picture at 50 + 171, so a new row needs space taken from the texts. Id 1015 is the secondary DNS
// field here but the lease time in kDialog112, so a control id means something only together with
// its template.
const DlgTemplate kDialog136 = {
    136,
    "ISP Information(Continue...)",
    330,
    228,
    {
        {1102, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step6 : Provide Detail\n About Your ISP Account"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1083, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "In addition to having an IP address on your local network, your Talvane KX20 also needs "
         "an IP address to provide it with a unique address on the Internet. Your ISP may be able "
         "to automatically assign you an IP address. "},
        {1084, CtlKind::Static, 106, 44, 218, 11, CS_NONE,
         "Check with your ISP for more information."},
        {1029, CtlKind::CheckBox, 106, 59, 218, 12, CS_NONE,
         "Obtain an IP address from your ISP automatically."},
        {1087, CtlKind::Static, 106, 77, 100, 11, CS_NONE, "Internet IP Address :", 1030},
        {1030, CtlKind::Edit, 210, 75, 114, 13, CS_NONE, ""},
        {1088, CtlKind::Static, 106, 94, 100, 11, CS_NONE, "Subnet Mask :", 1031},
        {1031, CtlKind::Edit, 210, 92, 114, 13, CS_NONE, ""},
        {1089, CtlKind::Static, 106, 111, 100, 11, CS_NONE, "Gateway :", 1032},
        {1032, CtlKind::Edit, 210, 109, 114, 13, CS_NONE, ""},
        {1085, CtlKind::Static, 106, 126, 218, 40, CS_NONE,
         "The Domain Name Service (DNS) translates IP addresses into the human-readable addresses "
         "you see on the Internet (for example, www.example.com). Your ISP may be able to "
         "automatically assign you DNS addresses. Check with your ISP for more information."},
        {1090, CtlKind::Static, 106, 172, 100, 11, CS_NONE, "Primary DNS :", 1017},
        {1017, CtlKind::Edit, 210, 170, 114, 13, CS_NONE, ""},
        {1091, CtlKind::Static, 106, 189, 100, 11, CS_NONE, "Secondary DNS :", 1015},
        {1015, CtlKind::Edit, 210, 187, 114, 13, CS_NONE, ""},
        {1086, CtlKind::Static, 106, 204, 218, 17, CS_NONE,
         "After you configure your ISP connection information, click Next to continue."},
    },
};
