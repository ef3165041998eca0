// SPDX-License-Identifier: GPL-3.0-or-later
// Internet address page: the appliance's address on the Internet side and its DNS servers.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Arranges the Internet-side settings as a check box, three address fields, a text about DNS and
// two server fields. The check box carries its own text, so it needs no separate label, while the
// five fields are named by statics that end with their ids. IDC_SIDE_PICTURE is the same id the
// other wizard pages use for their picture, so one handler can serve it on each of them.
extern const DlgTemplate kInternetDialog;

const DlgTemplate kInternetDialog = {
    IDD_INTERNET,
    QT_TRANSLATE_NOOP("DialogTemplate", "ISP Information(Continue...)"),
    330,
    228,
    {
        {IDC_INET_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step6 : Provide Detail\n About Your ISP Account"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_INET_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "In addition to having an IP address on your local network, your Talvane KX20 also needs "
         "an IP address to provide it with a unique address on the Internet. Your ISP may be able "
         "to automatically assign you an IP address. "},
        {IDC_INET_ASK_ISP_TEXT, CtlKind::Static, 106, 44, 218, 11, CS_NONE,
         "Check with your ISP for more information."},
        {IDC_INET_AUTOMATIC, CtlKind::CheckBox, 106, 59, 218, 12, CS_NONE,
         "Obtain an IP address from your ISP automatically."},
        {IDC_INET_IP_LABEL, CtlKind::Static, 106, 77, 100, 11, CS_NONE,
         "Internet IP Address :", IDC_INET_IP},
        {IDC_INET_IP, CtlKind::Edit, 210, 75, 114, 13, CS_NONE, ""},
        {IDC_INET_MASK_LABEL, CtlKind::Static, 106, 94, 100, 11, CS_NONE,
         "Subnet Mask :", IDC_INET_MASK},
        {IDC_INET_MASK, CtlKind::Edit, 210, 92, 114, 13, CS_NONE, ""},
        {IDC_INET_GATEWAY_LABEL, CtlKind::Static, 106, 111, 100, 11, CS_NONE,
         "Gateway :", IDC_INET_GATEWAY},
        {IDC_INET_GATEWAY, CtlKind::Edit, 210, 109, 114, 13, CS_NONE, ""},
        {IDC_INET_DNS_TEXT, CtlKind::Static, 106, 126, 218, 40, CS_NONE,
         "The Domain Name Service (DNS) translates IP addresses into the human-readable addresses "
         "you see on the Internet (for example, www.example.com). Your ISP may be able to "
         "automatically assign you DNS addresses. Check with your ISP for more information."},
        {IDC_INET_PRIMARY_DNS_LABEL, CtlKind::Static, 106, 172, 100, 11, CS_NONE,
         "Primary DNS :", IDC_INET_PRIMARY_DNS},
        {IDC_INET_PRIMARY_DNS, CtlKind::Edit, 210, 170, 114, 13, CS_NONE, ""},
        {IDC_INET_SECONDARY_DNS_LABEL, CtlKind::Static, 106, 189, 100, 11, CS_NONE,
         "Secondary DNS :", IDC_INET_SECONDARY_DNS},
        {IDC_INET_SECONDARY_DNS, CtlKind::Edit, 210, 187, 114, 13, CS_NONE, ""},
        {IDC_INET_NEXT_HINT, CtlKind::Static, 106, 204, 218, 17, CS_NONE,
         "After you configure your ISP connection information, click Next to continue."},
    },
};
