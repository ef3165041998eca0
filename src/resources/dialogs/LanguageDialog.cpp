// SPDX-License-Identifier: GPL-3.0-or-later
// Language page: the appliance's system language.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out the page with a single list for picking the system language, under a line of
// explanation and above the hint to go on.
extern const DlgTemplate kLanguageDialog;

const DlgTemplate kLanguageDialog = {
    IDD_LANGUAGE,
    QT_TRANSLATE_NOOP("DialogTemplate", "Language Selection"),
    330,
    228,
    {
        {IDC_LANGUAGE_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step7 : Language Selection"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_LANGUAGE_INTRO, CtlKind::Static, 106, 6, 218, 25, CS_NONE,
         "Which language would you like to use during the installation and as the system default "
         "language."},
        // The line above the list names it.
        {IDC_LANGUAGE_LIST_LABEL, CtlKind::Static, 106, 35, 218, 11, CS_NONE,
         "Choose from the list as following :", IDC_LANGUAGE_LIST},
        {IDC_LANGUAGE_LIST, CtlKind::ListBox, 106, 48, 120, 58, CS_BORDER, ""},
        {IDC_LANGUAGE_NEXT_HINT, CtlKind::Static, 106, 112, 218, 19, CS_NONE,
         "After you select your language, click Next to continue."},
    },
};
