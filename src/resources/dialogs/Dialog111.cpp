// Disk mirror and partition page: mirroring or cleaning, and the partition ratios.
#include "platform/DialogTemplate.h"

// Places two boxed sections beside the step title and side picture: a pair of check boxes above,
// three ratio fields below. The check boxes have empty text, so the static linked to each by id
// supplies its wording. The ratio fields are empty here as well, so a ratio shown at the start has
// to be filled in by the code that runs the page.
extern const DlgTemplate kDialog111;

// A moved row must still fit its box. The mirror box spans 50 to 108 and its lower label ends at
// 87 + 17 = 104; the partition box spans 141 to 205 and its last field ends at 187 + 13 = 200. The
// percent signs share id -1, so that id cannot pick out one of them. They start at 225, 3 units
// after the fields end at 190 + 32 = 222.
const DlgTemplate kDialog111 = {
    111,
    "Hard Disk Mirror",
    330,
    228,
    {
        {1147, CtlKind::Static, 4, 6, 94, 40, CS_BOLD,
         "Step4 : Select Mirror or\nSingle Hard Disk "},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1133, CtlKind::Static, 106, 6, 218, 40, CS_NONE,
         "Your Talvane KX20 could use mirror function to protect your data from crash. The mirror "
         "function need to use two hard-disks for duplicating the data and keep the two hard-disks "
         "data consistant."},
        {1137, CtlKind::GroupBox, 106, 50, 218, 58, CS_NONE, "Disk Mirror"},
        // Each question comes right before the check box it names.
        {1135, CtlKind::Static, 128, 64, 188, 17, CS_NONE,
         "Do you want to enable RAID-1 for disk mirror? (Two hard disks required)", 1027},
        {1027, CtlKind::CheckBox, 114, 62, 12, 12, CS_NONE, ""},
        {1136, CtlKind::Static, 128, 87, 188, 17, CS_NONE,
         "Do you want to clean the hard disk for the first installation setup? (Single hard disk "
         "only)",
         1028},
        {1028, CtlKind::CheckBox, 114, 85, 12, 12, CS_NONE, ""},
        {1134, CtlKind::Static, 106, 112, 218, 25, CS_NONE,
         "You can change the ratio of hard disk partition for users, mail and web space. You can "
         "skip them by using default ratio."},
        {1141, CtlKind::GroupBox, 106, 141, 218, 64, CS_NONE, "Disk Partition"},
        {1138, CtlKind::Static, 114, 155, 72, 11, CS_NONE, "Users Space :", 1024},
        {1024, CtlKind::Edit, 190, 153, 32, 13, CS_NONE, ""},
        // A fixed unit mark, never addressed.
        {-1, CtlKind::Static, 225, 155, 12, 11, CS_NONE, "%"},
        {1139, CtlKind::Static, 114, 172, 72, 11, CS_NONE, "Mail Storage :", 1025},
        {1025, CtlKind::Edit, 190, 170, 32, 13, CS_NONE, ""},
        {-1, CtlKind::Static, 225, 172, 12, 11, CS_NONE, "%"},
        {1140, CtlKind::Static, 114, 189, 72, 11, CS_NONE, "Web Publish :", 1026},
        {1026, CtlKind::Edit, 190, 187, 32, 13, CS_NONE, ""},
        {-1, CtlKind::Static, 225, 189, 12, 11, CS_NONE, "%"},
        {1142, CtlKind::Static, 106, 209, 218, 11, CS_NONE,
         "After you configure the hard disk, click Next to continue."},
    },
};
