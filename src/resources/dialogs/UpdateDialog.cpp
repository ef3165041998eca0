// SPDX-License-Identifier: GPL-3.0-or-later
// Firmware update page: the patch file chosen with Browse.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out the page that takes the path of a firmware patch file, typed into the box or picked
// through the button beside it. The version numbers in the introduction are fixed text, not read
// from the appliance.
extern const DlgTemplate kUpdateDialog;

const DlgTemplate kUpdateDialog = {
    IDD_UPDATE,
    QT_TRANSLATE_NOOP("DialogTemplate", "Update Firmware"),
    330,
    228,
    {
        {IDC_UPDATE_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step4 : Update Firmware"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_UPDATE_INTRO, CtlKind::Static, 106, 6, 218, 42, CS_NONE,
         "You can update the new firmware version for the Talvane KX20. If your current version is "
         "KX20-4.2-5, you can choose the patch file \"KX20-4.2-5.pch\" and upgrade to the version "
         "KX20-4.2-6."},
        {IDC_UPDATE_BROWSE_TEXT, CtlKind::Static, 106, 52, 218, 25, CS_NONE,
         "If you are not sure the file name, use the browse button list below."},
        // Too long to sit beside the path box, the label stands above it.
        {IDC_UPDATE_FILE_LABEL, CtlKind::Static, 106, 81, 218, 11, CS_NONE,
         "Select the source of patch file :", IDC_UPDATE_FILE},
        {IDC_UPDATE_FILE, CtlKind::Edit, 106, 95, 164, 13, CS_NONE, ""},
        {IDC_UPDATE_BROWSE, CtlKind::PushButton, 274, 94, 50, 14, CS_NONE, "Browse..."},
        {IDC_UPDATE_NEXT_HINT, CtlKind::Static, 106, 112, 218, 19, CS_NONE,
         "After you enter the patch file name, click Next to continue."},
    },
};
