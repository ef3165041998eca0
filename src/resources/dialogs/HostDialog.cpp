// SPDX-License-Identifier: GPL-3.0-or-later
// Host information page: the names of the appliance on the LAN and on the Internet.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Puts four explanatory texts above four entry rows in the right-hand column, with step title and
// side picture on the left. The labels name their fields by id, and the "(Required)" marks beside
// the computer name and domain name have ids of their own, so code can address them apart from the
// field. Those marks are plain text; refusing an empty entry is up to the code that runs the page.
extern const DlgTemplate kHostDialog;

const DlgTemplate kHostDialog = {
    IDD_HOST,
    QT_TRANSLATE_NOOP("DialogTemplate", "Network Configuration"),
    330,
    228,
    {
        {IDC_HOST_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step3 : Configure Host \n Information"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_HOST_INTRO, CtlKind::Static, 106, 6, 218, 26, CS_NONE,
         "Your Talvane KX20 needs to identify itself to other computers on your local network, "
         "using the computer name and workgroup, and on the Internet using the domain name."},
        {IDC_HOST_WORKGROUP_TEXT, CtlKind::Static, 106, 36, 218, 32, CS_NONE,
         "The workgroup identifies the group your computer belongs to. Workgroups contain the "
         "computers you want to communicate with, and the files, printers, and other network "
         "resources you want to use."},
        {IDC_HOST_NAMES_TEXT, CtlKind::Static, 106, 72, 218, 26, CS_NONE,
         " Your computer name must be unique within your workgroup. The description specifies an "
         "optional comment that people see when they look at your computer on the network."},
        {IDC_HOST_DOMAIN_TEXT, CtlKind::Static, 106, 102, 218, 26, CS_NONE,
         "To use your domain name on the Internet, you must have it registered with an accredited "
         "name registration service. If you need help registering, contact your Internet Service "
         "Provider."},
        {IDC_HOST_COMPUTER_NAME_LABEL, CtlKind::Static, 106, 134, 72, 11, CS_NONE,
         "Computer Name :", IDC_HOST_COMPUTER_NAME},
        {IDC_HOST_COMPUTER_NAME, CtlKind::Edit, 182, 132, 94, 13, CS_NONE, ""},
        {IDC_HOST_COMPUTER_NAME_REQUIRED, CtlKind::Static, 280, 134, 44, 11, CS_DESCRIBES,
         "(Required)", IDC_HOST_COMPUTER_NAME},
        {IDC_HOST_DOMAIN_LABEL, CtlKind::Static, 106, 151, 72, 11, CS_NONE,
         "Domain Name :", IDC_HOST_DOMAIN},
        {IDC_HOST_DOMAIN, CtlKind::Edit, 182, 149, 94, 13, CS_NONE, ""},
        {IDC_HOST_DOMAIN_REQUIRED, CtlKind::Static, 280, 151, 44, 11, CS_DESCRIBES, "(Required)",
         IDC_HOST_DOMAIN},
        {IDC_HOST_WORKGROUP_LABEL, CtlKind::Static, 106, 168, 72, 11, CS_NONE,
         "Workgroup :", IDC_HOST_WORKGROUP},
        {IDC_HOST_WORKGROUP, CtlKind::Edit, 182, 166, 94, 13, CS_NONE, ""},
        {IDC_HOST_DESCRIPTION_LABEL, CtlKind::Static, 106, 185, 72, 11, CS_NONE,
         "Description :", IDC_HOST_DESCRIPTION},
        {IDC_HOST_DESCRIPTION, CtlKind::Edit, 182, 183, 142, 13, CS_NONE, ""},
        {IDC_HOST_NEXT_HINT, CtlKind::Static, 106, 200, 218, 16, CS_NONE,
         "After you enter the host information, click Next to go to continue."},
    },
};
