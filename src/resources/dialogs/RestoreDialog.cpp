// SPDX-License-Identifier: GPL-3.0-or-later
// Restore page: where the shared folder to restore from lies, and its account.
#include "platform/DialogTemplate.h"
#include "resources/ResourceIds.h"

// Describes the page that asks where a restore reads from: computer, address and shared folder,
// then the account for a protected share. Computer and folder carry a "(Required)" note, while
// address, user and password have none. The notes are only text, so they must be kept in step with
// what the page's code insists on.
extern const DlgTemplate kRestoreDialog;

const DlgTemplate kRestoreDialog = {
    IDD_RESTORE,
    QT_TRANSLATE_NOOP("DialogTemplate", "Restore Page"),
    330,
    228,
    {
        {IDC_RESTORE_STEP, CtlKind::Static, 4, 6, 94, 40, CS_BOLD, "Step4 : Restore Stage "},
        {IDC_SIDE_PICTURE, CtlKind::OwnerDraw, 1, 50, 97, 171, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_RESTORE_INTRO, CtlKind::Static, 106, 6, 218, 48, CS_NONE,
         "The restore procedure will restore the hard disk file from the network sharing folder. "
         "You must give the machine name, machine IP address, sharing folder name, and the user "
         "name, user password if the sharing folder has been security protected."},
        {IDC_RESTORE_COMPUTER_LABEL, CtlKind::Static, 106, 60, 100, 11, CS_NONE,
         "Computer Name :", IDC_SHARE_COMPUTER},
        {IDC_SHARE_COMPUTER, CtlKind::Edit, 210, 58, 66, 13, CS_NONE, ""},
        {IDC_RESTORE_COMPUTER_REQUIRED, CtlKind::Static, 280, 60, 44, 11, CS_DESCRIBES,
         "(Required)", IDC_SHARE_COMPUTER},
        {IDC_RESTORE_ADDRESS_LABEL, CtlKind::Static, 106, 77, 100, 11, CS_NONE,
         "Host IP Address : ", IDC_SHARE_ADDRESS},
        {IDC_SHARE_ADDRESS, CtlKind::Edit, 210, 75, 66, 13, CS_NONE, ""},
        {IDC_RESTORE_FOLDER_LABEL, CtlKind::Static, 106, 94, 100, 11, CS_NONE,
         "Sharing Folder Name : ", IDC_SHARE_FOLDER},
        {IDC_SHARE_FOLDER, CtlKind::Edit, 210, 92, 66, 13, CS_NONE, ""},
        {IDC_RESTORE_FOLDER_REQUIRED, CtlKind::Static, 280, 94, 44, 11, CS_DESCRIBES, "(Required)",
         IDC_SHARE_FOLDER},
        {IDC_RESTORE_ACCOUNT_TEXT, CtlKind::Static, 106, 109, 218, 25, CS_NONE,
         "Sometimes, the sharing folder will be protected by owner and password, so you need to "
         "give the account and password."},
        {IDC_RESTORE_USER_LABEL, CtlKind::Static, 106, 140, 100, 11, CS_NONE,
         "User account : ", IDC_SHARE_USER},
        {IDC_SHARE_USER, CtlKind::Edit, 210, 138, 66, 13, CS_NONE, ""},
        {IDC_RESTORE_PASSWORD_LABEL, CtlKind::Static, 106, 157, 100, 11, CS_NONE,
         "Password :", IDC_SHARE_PASSWORD},
        {IDC_SHARE_PASSWORD, CtlKind::Edit, 210, 155, 66, 13, CS_PASSWORD, ""},
        {IDC_RESTORE_NEXT_HINT, CtlKind::Static, 106, 172, 218, 19, CS_NONE,
         "After you enter the backup information, click Next to continue."},
    },
};
