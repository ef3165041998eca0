// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CBackupPage.h"

#include "platform/CPropertySheet.h"

// Prepares the backup page on each activation, before the base class finishes it. Input is handled
// by CSharePage, whose Next stores the boxes and whose Back returns to the selection.
bool CBackupPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_BACKUP_INTRO, IDS_BACKUP_INTRO},
              {IDC_BACKUP_COMPUTER_LABEL, IDS_COMPUTER_NAME_LABEL},
              {IDC_BACKUP_ADDRESS_LABEL, IDS_SHARE_ADDRESS_LABEL},
              {IDC_BACKUP_FOLDER_LABEL, IDS_SHARE_FOLDER_LABEL},
              {IDC_BACKUP_ACCOUNT_TEXT, IDS_BACKUP_ACCOUNT_TEXT},
              {IDC_BACKUP_USER_LABEL, IDS_SHARE_USER_LABEL},
              {IDC_BACKUP_PASSWORD_LABEL, IDS_PASSWORD_LABEL},
              {IDC_BACKUP_COMPUTER_REQUIRED, IDS_REQUIRED},
              {IDC_BACKUP_FOLDER_REQUIRED, IDS_REQUIRED},
              {IDC_BACKUP_NEXT_HINT, IDS_BACKUP_NEXT_HINT}});
    // Next and Back change the step counter between visits, so the label is rebuilt each time.
    SetStepLabel(IDC_BACKUP_STEP, IDS_STEP_BACKUP);
    // The boxes keep what the user typed.
    return CWizardPage::OnSetActive();
}
