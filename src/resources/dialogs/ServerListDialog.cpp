// SPDX-License-Identifier: GPL-3.0-or-later
// Server list page: the appliances found on the LAN, one row each.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

extern const DlgTemplate kServerListDialog;

const DlgTemplate kServerListDialog = {
    IDD_SERVER_LIST,
    QT_TRANSLATE_NOOP("DialogTemplate", "View All Ostrel KX20s"),
    330,
    228,
    {
        {IDC_LIST_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step2 : Select Server to \n Configure"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        // The paragraph above the list is its label; the list's own short name is its text.
        {IDC_LIST_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "Choose the Ostrel Talvane KX20 you want to configure from the list below. If your server "
         "is not in the list, make sure it is switched on and connected to your local network.",
         IDC_LIST_SERVERS},
        {IDC_LIST_SERVERS, CtlKind::ListView, 106, 44, 218, 80, CS_BORDER,
         QT_TRANSLATE_NOOP("DialogTemplate", "Servers")},
        // Below the list: the chosen row's address, interface, hardware address and version,
        // whatever the list's width shows of them.
        {IDC_LIST_DETAIL, CtlKind::Static, 106, 127, 218, 18, CS_NONE, ""},
        // The search's progress, what it found, and when it found nothing, what was searched
        // and what to check. While no row is chosen it also takes the room of the line above.
        {IDC_LIST_STATUS, CtlKind::Static, 106, 147, 218, 53, CS_STATUS, ""},
        {IDC_LIST_NEXT_HINT, CtlKind::Static, 106, 203, 156, 19, CS_NONE,
         "After you select a server, click Next to continue."},
        {IDC_LIST_SEARCH_AGAIN, CtlKind::PushButton, 266, 203, 58, 14, CS_NONE, "&Search again"},
    },
};
