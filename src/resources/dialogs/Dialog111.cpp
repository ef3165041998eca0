// Disk mirror and partition page: mirroring or cleaning, and the partition ratios.
#include "platform/DialogTemplate.h"

extern const DlgTemplate kDialog111;

const DlgTemplate kDialog111 = {
    111,
    "Hard Disk Mirror",
    330,
    228,
    {
        {1147, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step4 : Select Mirror or\nSingle Hard Disk "},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1133, CtlKind::Static, 106, 6, 218, 42, CS_NONE,
         "Your Talvane KX20 could use mirror function to protect your data from crash. The mirror "
         "function need to use two hard-disks for duplicating the data and keep the two hard-disks "
         "data consistant."},
        {1137, CtlKind::GroupBox, 106, 52, 218, 61, CS_NONE, "Disk Mirror"},
        {1135, CtlKind::Static, 128, 66, 188, 21, CS_NONE,
         "Do you want to enable RAID-1 for disk mirror? (Two hard disks required)", 1027},
        {1027, CtlKind::CheckBox, 114, 64, 12, 12, CS_NONE, ""},
        {1136, CtlKind::Static, 128, 93, 188, 16, CS_NONE,
         "Do you want to clean the hard disk for the first installation setup? (Single hard disk "
         "only)",
         1028},
        {1028, CtlKind::CheckBox, 114, 91, 12, 12, CS_NONE, ""},
        {1134, CtlKind::Static, 106, 117, 218, 16, CS_NONE,
         "You can change the ratio of hard disk partition for users, mail and web space. You can "
         "skip them by using default ratio."},
        {1141, CtlKind::GroupBox, 106, 137, 218, 64, CS_NONE, "Disk Partition"},
        {1138, CtlKind::Static, 114, 151, 72, 10, CS_NONE, "Users Space :", 1024},
        {1024, CtlKind::Edit, 190, 149, 32, 13, CS_NONE, ""},
        {-1, CtlKind::Static, 225, 151, 12, 10, CS_NONE, "%"},
        {1139, CtlKind::Static, 114, 168, 72, 10, CS_NONE, "Mail Storage :", 1025},
        {1025, CtlKind::Edit, 190, 166, 32, 13, CS_NONE, ""},
        {-1, CtlKind::Static, 225, 168, 12, 10, CS_NONE, "%"},
        {1140, CtlKind::Static, 114, 185, 72, 10, CS_NONE, "Web Publish :", 1026},
        {1026, CtlKind::Edit, 190, 183, 32, 13, CS_NONE, ""},
        {-1, CtlKind::Static, 225, 185, 12, 10, CS_NONE, "%"},
        {1142, CtlKind::Static, 106, 205, 218, 10, CS_NONE,
         "After you configure the hard disk, click Next to continue."},
    },
};
