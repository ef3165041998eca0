// SPDX-License-Identifier: GPL-3.0-or-later
// Disk mirror and partition page: mirroring or cleaning, and the partition ratios.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Describes the disk page with symbolic control ids, so the code that reads the check boxes and
// ratio fields can use the same names. The labels of the two check boxes and three fields end with
// the id of the control they name. The data only places the controls: whether both boxes may be
// ticked, and what the three ratios may add up to, is not expressed here. The extern declaration
// lets other source files link to the const object.
extern const DlgTemplate kDiskDialog;

const DlgTemplate kDiskDialog = {
    IDD_DISK,
    QT_TRANSLATE_NOOP("DialogTemplate", "Hard Disk Mirror"),
    330,
    228,
    {
        {IDC_DISK_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step4 : Select Mirror or\nSingle Hard Disk "},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_DISK_INTRO, CtlKind::Static, 106, 6, 218, 40, CS_NONE,
         "Your Talvane KX20 could use mirror function to protect your data from crash. The mirror "
         "function need to use two hard-disks for duplicating the data and keep the two hard-disks "
         "data consistant."},
        {IDC_DISK_MIRROR_GROUP, CtlKind::GroupBox, 106, 50, 218, 58, CS_NONE, "Disk Mirror"},
        // Each question comes right before the check box it names.
        {IDC_DISK_MIRROR_LABEL, CtlKind::Static, 128, 64, 188, 17, CS_NONE,
         "Do you want to enable RAID-1 for disk mirror? (Two hard disks required)",
         IDC_DISK_MIRROR},
        {IDC_DISK_MIRROR, CtlKind::CheckBox, 114, 62, 12, 12, CS_NONE, ""},
        {IDC_DISK_CLEAN_LABEL, CtlKind::Static, 128, 87, 188, 17, CS_NONE,
         "Do you want to clean the hard disk for the first installation setup? (Single hard disk "
         "only)",
         IDC_DISK_CLEAN},
        {IDC_DISK_CLEAN, CtlKind::CheckBox, 114, 85, 12, 12, CS_NONE, ""},
        {IDC_DISK_RATIO_TEXT, CtlKind::Static, 106, 112, 218, 25, CS_NONE,
         "You can change the ratio of hard disk partition for users, mail and web space. You can "
         "skip them by using default ratio."},
        {IDC_DISK_PARTITION_GROUP, CtlKind::GroupBox, 106, 141, 218, 64, CS_NONE, "Disk Partition"},
        {IDC_DISK_USERS_LABEL, CtlKind::Static, 114, 155, 72, 11, CS_NONE,
         "Users Space :", IDC_DISK_USERS},
        {IDC_DISK_USERS, CtlKind::Edit, 190, 153, 32, 13, CS_NONE, ""},
        // A fixed unit mark, never addressed.
        {IDC_STATIC, CtlKind::Static, 225, 155, 12, 11, CS_NONE, "%"},
        {IDC_DISK_MAIL_LABEL, CtlKind::Static, 114, 172, 72, 11, CS_NONE,
         "Mail Storage :", IDC_DISK_MAIL},
        {IDC_DISK_MAIL, CtlKind::Edit, 190, 170, 32, 13, CS_NONE, ""},
        {IDC_STATIC, CtlKind::Static, 225, 172, 12, 11, CS_NONE, "%"},
        {IDC_DISK_WEB_LABEL, CtlKind::Static, 114, 189, 72, 11, CS_NONE,
         "Web Publish :", IDC_DISK_WEB},
        {IDC_DISK_WEB, CtlKind::Edit, 190, 187, 32, 13, CS_NONE, ""},
        {IDC_STATIC, CtlKind::Static, 225, 189, 12, 11, CS_NONE, "%"},
        {IDC_DISK_NEXT_HINT, CtlKind::Static, 106, 209, 218, 11, CS_NONE,
         "After you configure the hard disk, click Next to continue."},
    },
};
