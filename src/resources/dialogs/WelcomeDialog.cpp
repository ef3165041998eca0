// SPDX-License-Identifier: GPL-3.0-or-later
// Welcome page: five paragraphs; the page sets the setup or the service texts.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out the opening page, which holds nothing to fill in: a title, the side picture and five
// text blocks that serve as slots for whichever texts the page shows.
extern const DlgTemplate kWelcomeDialog;

const DlgTemplate kWelcomeDialog = {
    IDD_WELCOME,
    QT_TRANSLATE_NOOP("DialogTemplate", "Welcome To Setup Ostrel Talvane KX20"),
    330,
    228,
    {
        {IDC_WELCOME_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step1 : Welcome"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_WELCOME_TEXT1, CtlKind::Static, 106, 6, 218, 25, CS_NONE,
         "This utility helps you to configure your Ostrel Talvane KX20 server appliance quickly, "
         "step by step."},
        {IDC_WELCOME_TEXT2, CtlKind::Static, 106, 35, 218, 32, CS_NONE,
         "If you connect to the Internet by using a modem, you will need the following information "
         "from your Internet Service Provider (ISP):"},
        {IDC_WELCOME_TEXT3, CtlKind::Static, 106, 71, 218, 51, CS_NONE,
         "1. Your ISP's telephone number.\n2. Your user name.\n3. Your password.\n4. Your DNS "
         "address.\n5. Your IP address."},
        {IDC_WELCOME_TEXT4, CtlKind::Static, 106, 126, 218, 34, CS_NONE,
         "If you do not have an ISP account yet, you can skip the dial-up settings now and fill "
         "them in later by using the web-based Server Administration Manager."},
        {IDC_WELCOME_TEXT5, CtlKind::Static, 106, 164, 218, 34, CS_NONE,
         "(You will find more information on the Server Administration Manager on Step 7: "
         "Finishing Up, or in your Ostrel Talvane KX20 User's Guide)"},
    },
};
