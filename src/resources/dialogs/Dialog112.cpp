// Local network page: the LAN address of the appliance and its DHCP server.
#include "platform/DialogTemplate.h"

// Stacks two groups of three entry rows in the right-hand column, the appliance's own address
// settings above and the DHCP range and lease below, with the DHCP check box between them. Nothing
// in the data ties that check box to the three fields under it; a link between them has to come
// from the code that runs the page. The "(Required)" marks are plain text too and enforce nothing.
extern const DlgTemplate kDialog112;

// Rows are 17 units apart in both groups: 61, 78, 95 and then 152, 169, 186. Across, a label ends
// at 206, its field runs from 210 to 276, and the mark or unit from 280 ends at 324, the right
// edge of the texts. Ids hold only within one template: 1013 is the starting address here but the
// password field in kDialog110.
const DlgTemplate kDialog112 = {
    112,
    "Network Configuration (Continue...)",
    330,
    228,
    {
        {1100, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step4 : Configure Local \n Network Connection"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1056, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Your Talvane KX20 needs to have an IP address to communicate with other computers on "
         "your local network. The IP address provides a unique address for your computer, so that "
         "other computers know where to send information."},
        {1057, CtlKind::Static, 106, 42, 218, 17, CS_NONE,
         "The Subnet Mask, combined with the IP address, identifies which part of your local "
         "network your computer is on."},
        {1060, CtlKind::Static, 106, 63, 100, 11, CS_NONE, "Local IP Address :", 1012},
        {1012, CtlKind::Edit, 210, 61, 66, 13, CS_NONE, ""},
        {1092, CtlKind::Static, 280, 63, 44, 11, CS_NONE, "(Required)"},
        {1061, CtlKind::Static, 106, 80, 100, 11, CS_NONE, "Subnet Mask :", 1018},
        {1018, CtlKind::Edit, 210, 78, 66, 13, CS_NONE, ""},
        {1093, CtlKind::Static, 280, 80, 44, 11, CS_NONE, "(Required)"},
        {1062, CtlKind::Static, 106, 97, 100, 11, CS_NONE, "Gateway :", 1019},
        {1019, CtlKind::Edit, 210, 95, 66, 13, CS_NONE, ""},
        {1094, CtlKind::Static, 280, 97, 44, 11, CS_NONE, "(Required)"},
        {1058, CtlKind::Static, 106, 110, 218, 26, CS_NONE,
         "Dynamic Host Configuration Protocol (DHCP) allows your server to automatically assign IP "
         "addresses to other computers on your local network."},
        {1033, CtlKind::CheckBox, 106, 138, 218, 12, CS_NONE, "Enable DHCP"},
        {1063, CtlKind::Static, 106, 154, 100, 11, CS_NONE, "Starting IP Address : ", 1013},
        {1013, CtlKind::Edit, 210, 152, 66, 13, CS_NONE, ""},
        {1064, CtlKind::Static, 106, 171, 100, 11, CS_NONE, "Ending IP Address : ", 1014},
        {1014, CtlKind::Edit, 210, 169, 66, 13, CS_NONE, ""},
        {1065, CtlKind::Static, 106, 188, 100, 11, CS_NONE, "Lease Time : ", 1015},
        {1015, CtlKind::Edit, 210, 186, 66, 13, CS_NONE, ""},
        {1168, CtlKind::Static, 280, 188, 44, 11, CS_NONE, "(seconds)"},
        {1059, CtlKind::Static, 106, 201, 218, 17, CS_NONE,
         "After you configure your local network settings, click Next to continue."},
    },
};
