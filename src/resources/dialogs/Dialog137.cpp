// Service selection page: one radio group of five maintenance items, each with its label.
#include "platform/DialogTemplate.h"

// Offers a single choice out of five radio buttons inside one group box. The buttons have empty
// text and take their wording from the static placed before them, linked by id. CS_GROUP stands on
// the first button alone and opens the group; setting it on a later one would split the choice in
// two.
extern const DlgTemplate kDialog137;

// The button ids run from 1039 to 1042 and then jump to 1153, so code that reads the choice cannot
// treat them as one unbroken range. Rows are 23 units apart, from 56 to 148, and the last label
// ends at 150 + 17 = 167, inside the box that ends at 44 + 127 = 171.
const DlgTemplate kDialog137 = {
    137,
    "Selection",
    330,
    228,
    {
        {1146, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step3 : Select Service"},
        {1005, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {1126, CtlKind::Static, 106, 6, 218, 34, CS_NONE,
         "You can do the hard disk mirror (RAID1) or backup the hard disk and restore the hard "
         "disk to/from the network sharing folder if you have any Windows environment PC."},
        {1131, CtlKind::GroupBox, 106, 44, 218, 127, CS_NONE, "Service Item"},
        // Each item's label comes right before the button it names.
        {1127, CtlKind::Static, 128, 58, 188, 17, CS_NONE,
         "Select to do the hard disk mirror or reformat the hard disk.", 1039},
        {1039, CtlKind::RadioButton, 114, 56, 12, 12, CS_GROUP, ""},
        {1128, CtlKind::Static, 128, 81, 188, 17, CS_NONE,
         "Backup the hard disk to the network sharing folder.", 1040},
        {1040, CtlKind::RadioButton, 114, 79, 12, 12, CS_NONE, ""},
        {1129, CtlKind::Static, 128, 104, 188, 17, CS_NONE,
         "Restore the hard disk from the network sharing folder.", 1041},
        {1041, CtlKind::RadioButton, 114, 102, 12, 12, CS_NONE, ""},
        {1130, CtlKind::Static, 128, 127, 188, 17, CS_NONE,
         "Update the firmware of DOC (Disk On Chip) card.", 1042},
        {1042, CtlKind::RadioButton, 114, 125, 12, 12, CS_NONE, ""},
        {1133, CtlKind::Static, 128, 150, 188, 17, CS_NONE,
         "DOC(Disk On Chip) Reset.(KX20-4.2-17 later) ", 1153},
        {1153, CtlKind::RadioButton, 114, 148, 12, 12, CS_NONE, ""},
        {1132, CtlKind::Static, 106, 175, 218, 19, CS_NONE,
         "After you select an item , click Next to continue."},
    },
};
