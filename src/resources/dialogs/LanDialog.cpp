// SPDX-License-Identifier: GPL-3.0-or-later
// Local network page: the LAN address of the appliance and its DHCP server.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Describes the page that takes the appliance's own address, mask and gateway, then the DHCP
// switch with its address range and lease time. The controls run from top to bottom in the order
// they are filled in, with each explanation above the boxes it concerns. The table only shows text
// and empty boxes: "(Required)" and "(seconds)" are plain labels, so checking a value or reading
// the lease as seconds is up to the code that takes the input.
extern const DlgTemplate kLanDialog;

const DlgTemplate kLanDialog = {
    IDD_LAN,
    QT_TRANSLATE_NOOP("DialogTemplate", "Network Configuration (Continue...)"),
    330,
    228,
    {
        {IDC_LAN_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step4 : Configure Local \n Network Connection"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_LAN_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Your Talvane KX20 needs to have an IP address to communicate with other computers on "
         "your local network. The IP address provides a unique address for your computer, so that "
         "other computers know where to send information."},
        {IDC_LAN_MASK_TEXT, CtlKind::Static, 106, 42, 218, 17, CS_NONE,
         "The Subnet Mask, combined with the IP address, identifies which part of your local "
         "network your computer is on."},
        {IDC_LAN_IP_LABEL, CtlKind::Static, 106, 63, 100, 11, CS_NONE,
         "Local IP Address :", IDC_LAN_IP},
        {IDC_LAN_IP, CtlKind::Edit, 210, 61, 66, 13, CS_NONE, ""},
        {IDC_LAN_IP_REQUIRED, CtlKind::Static, 280, 63, 44, 11, CS_DESCRIBES, "(Required)",
         IDC_LAN_IP},
        {IDC_LAN_MASK_LABEL, CtlKind::Static, 106, 80, 100, 11, CS_NONE,
         "Subnet Mask :", IDC_LAN_MASK},
        {IDC_LAN_MASK, CtlKind::Edit, 210, 78, 66, 13, CS_NONE, ""},
        {IDC_LAN_MASK_REQUIRED, CtlKind::Static, 280, 80, 44, 11, CS_DESCRIBES, "(Required)",
         IDC_LAN_MASK},
        {IDC_LAN_GATEWAY_LABEL, CtlKind::Static, 106, 97, 100, 11, CS_NONE,
         "Gateway :", IDC_LAN_GATEWAY},
        {IDC_LAN_GATEWAY, CtlKind::Edit, 210, 95, 66, 13, CS_NONE, ""},
        {IDC_LAN_GATEWAY_REQUIRED, CtlKind::Static, 280, 97, 44, 11, CS_DESCRIBES, "(Required)",
         IDC_LAN_GATEWAY},
        {IDC_LAN_DHCP_TEXT, CtlKind::Static, 106, 110, 218, 26, CS_NONE,
         "Dynamic Host Configuration Protocol (DHCP) allows your server to automatically assign IP "
         "addresses to other computers on your local network."},
        {IDC_LAN_DHCP, CtlKind::CheckBox, 106, 138, 218, 12, CS_NONE, "Enable DHCP"},
        {IDC_LAN_DHCP_START_LABEL, CtlKind::Static, 106, 154, 100, 11, CS_NONE,
         "Starting IP Address : ", IDC_LAN_DHCP_START},
        {IDC_LAN_DHCP_START, CtlKind::Edit, 210, 152, 66, 13, CS_NONE, ""},
        {IDC_LAN_DHCP_END_LABEL, CtlKind::Static, 106, 171, 100, 11, CS_NONE,
         "Ending IP Address : ", IDC_LAN_DHCP_END},
        {IDC_LAN_DHCP_END, CtlKind::Edit, 210, 169, 66, 13, CS_NONE, ""},
        {IDC_LAN_LEASE_LABEL, CtlKind::Static, 106, 188, 100, 11, CS_NONE,
         "Lease Time : ", IDC_LAN_LEASE},
        {IDC_LAN_LEASE, CtlKind::Edit, 210, 186, 66, 13, CS_NONE, ""},
        {IDC_LAN_LEASE_UNIT, CtlKind::Static, 280, 188, 44, 11, CS_NONE, "(seconds)"},
        {IDC_LAN_NEXT_HINT, CtlKind::Static, 106, 201, 218, 17, CS_NONE,
         "After you configure your local network settings, click Next to continue."},
    },
};
