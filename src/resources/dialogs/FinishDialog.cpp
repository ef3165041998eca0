// SPDX-License-Identifier: GPL-3.0-or-later
// Finish page: closing texts, the administration page option and the progress of the apply
// sequence.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

extern const DlgTemplate kFinishDialog;

const DlgTemplate kFinishDialog = {
    IDD_FINISH,
    QT_TRANSLATE_NOOP("DialogTemplate", "Finish Up"),
    330,
    228,
    {
        {IDC_FINISH_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step8 : GoodBye!"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_FINISH_CONGRATULATIONS, CtlKind::Static, 106, 6, 218, 25, CS_NONE,
         "Congratulations! You have successfully configured your new Talvane KX20 server "
         "appliance."},
        {IDC_FINISH_MORE_SETTINGS, CtlKind::Static, 106, 35, 218, 34, CS_NONE,
         "However, there are many more settings you can make to fine-tune the configuration of "
         "your new Talvane KX20 using the web-based Talvane System Administration Manager. "},
        // Room for the appliance's own addresses, a domain name of 39 bytes included.
        {IDC_FINISH_ADDRESSES, CtlKind::Static, 106, 73, 218, 51, CS_NONE,
         "You can use the System Administration Manager from any computer with a web browser, "
         "simply by going to:\n\nhttp://192.168.1.1/admin/\nhttp://www.example.com/admin/"},
        {IDC_FINISH_OPEN_ADMIN_TEXT, CtlKind::Static, 106, 128, 218, 25, CS_NONE,
         "You can also automatically open the System Administration Manager Page by checking the "
         "box below, and clicking Finish."},
        // The check box has no text of its own: its label names it.
        {IDC_FINISH_OPEN_ADMIN_LABEL, CtlKind::Static, 120, 156, 204, 11, CS_NONE,
         "Open the System Administration Manager Page.", IDC_FINISH_OPEN_ADMIN},
        {IDC_FINISH_OPEN_ADMIN, CtlKind::CheckBox, 106, 154, 12, 12, CS_NONE, ""},
        {IDC_FINISH_CLOSE_HINT, CtlKind::Static, 106, 169, 218, 10, CS_NONE,
         "Click Finish to close the configuration utility."},
        // What will change on the appliance, and the settings as a profile for other runs.
        {IDC_FINISH_REVIEW, CtlKind::PushButton, 106, 180, 80, 14, CS_NONE, "&Review changes…"},
        {IDC_FINISH_SAVE_SETTINGS, CtlKind::PushButton, 190, 180, 80, 14, CS_NONE,
         "&Save settings…"},
        // The progress bar (its text is its accessible name) and, below it, what the apply
        // sequence is doing, at the foot of the column.
        {IDC_FINISH_PROGRESS, CtlKind::Progress, 106, 195, 218, 8, CS_NOTABSTOP,
         QT_TRANSLATE_NOOP("DialogTemplate", "Progress")},
        {IDC_FINISH_STATUS, CtlKind::Static, 106, 205, 218, 17, CS_STATUS, ""},
    },
};
