// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CRestorePage.h"

#include "platform/CPropertySheet.h"

// Prepares the restore page on each activation: buttons, texts and step label first, then the base
// activation. The share boxes are filled, stored and checked by CSharePage under the operation
// given to its constructor.
bool CRestorePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_RESTORE_INTRO, IDS_RESTORE_INTRO},
              {IDC_RESTORE_COMPUTER_LABEL, IDS_COMPUTER_NAME_LABEL},
              {IDC_RESTORE_ADDRESS_LABEL, IDS_SHARE_ADDRESS_LABEL},
              {IDC_RESTORE_FOLDER_LABEL, IDS_SHARE_FOLDER_LABEL},
              {IDC_RESTORE_ACCOUNT_TEXT, IDS_RESTORE_ACCOUNT_TEXT},
              {IDC_RESTORE_USER_LABEL, IDS_SHARE_USER_LABEL},
              {IDC_RESTORE_PASSWORD_LABEL, IDS_PASSWORD_LABEL},
              {IDC_RESTORE_COMPUTER_REQUIRED, IDS_REQUIRED},
              {IDC_RESTORE_FOLDER_REQUIRED, IDS_REQUIRED},
              {IDC_RESTORE_NEXT_HINT, IDS_RESTORE_NEXT_HINT}});
    // The number comes from the current step counter, so a label from an earlier visit could be
    // stale.
    SetStepLabel(IDC_RESTORE_STEP, IDS_STEP_RESTORE);
    // The boxes keep what the user typed.
    return CWizardPage::OnSetActive();
}
