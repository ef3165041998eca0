// SPDX-License-Identifier: GPL-3.0-or-later
// Service selection page: one radio group of five maintenance items, each with its label.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Lays out the page that offers five maintenance jobs, of which one is picked. The buttons have no
// text of their own; a separate label beside each one carries the wording, which leaves it room
// for two lines, and names the button by its id.
extern const DlgTemplate kSelectDialog;

const DlgTemplate kSelectDialog = {
    IDD_SELECT,
    QT_TRANSLATE_NOOP("DialogTemplate", "Selection"),
    330,
    228,
    {
        {IDC_SELECT_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step3 : Select Service"},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_SELECT_INTRO, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "You can do the hard disk mirror (RAID1) or backup the hard disk and restore the hard "
         "disk to/from the network sharing folder if you have any Windows environment PC."},
        {IDC_SELECT_GROUP, CtlKind::GroupBox, 106, 44, 218, 127, CS_NONE, "Service Item"},
        // Each item's label comes right before the button it names.
        {IDC_SELECT_DISK_LABEL, CtlKind::Static, 128, 58, 188, 17, CS_NONE,
         "Select to do the hard disk mirror or reformat the hard disk.", IDC_SELECT_DISK},
        {IDC_SELECT_DISK, CtlKind::RadioButton, 114, 56, 12, 12, CS_GROUP, ""},
        {IDC_SELECT_BACKUP_LABEL, CtlKind::Static, 128, 81, 188, 17, CS_NONE,
         "Backup the hard disk to the network sharing folder.", IDC_SELECT_BACKUP},
        {IDC_SELECT_BACKUP, CtlKind::RadioButton, 114, 79, 12, 12, CS_NONE, ""},
        {IDC_SELECT_RESTORE_LABEL, CtlKind::Static, 128, 104, 188, 17, CS_NONE,
         "Restore the hard disk from the network sharing folder.", IDC_SELECT_RESTORE},
        {IDC_SELECT_RESTORE, CtlKind::RadioButton, 114, 102, 12, 12, CS_NONE, ""},
        {IDC_SELECT_UPDATE_LABEL, CtlKind::Static, 128, 127, 188, 17, CS_NONE,
         "Update the firmware of DOC (Disk On Chip) card.", IDC_SELECT_UPDATE},
        {IDC_SELECT_UPDATE, CtlKind::RadioButton, 114, 125, 12, 12, CS_NONE, ""},
        {IDC_SELECT_RESET_LABEL, CtlKind::Static, 128, 150, 188, 17, CS_NONE,
         "DOC(Disk On Chip) Reset.(KX20-4.2-17 later) ", IDC_SELECT_RESET},
        {IDC_SELECT_RESET, CtlKind::RadioButton, 114, 148, 12, 12, CS_NONE, ""},
        {IDC_SELECT_NEXT_HINT, CtlKind::Static, 106, 175, 218, 19, CS_NONE,
         "After you select an item , click Next to continue."},
    },
};
