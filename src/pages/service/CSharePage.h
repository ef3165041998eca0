// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "pages/common/CWizardPage.h"

// What the backup and restore pages share: the Windows shared folder (its computer's name and
// address, the folder's name) and the account for it, in the IDC_SHARE_ edit boxes. The boxes
// start empty, are never filled from the record and keep what the user typed between visits;
// Next stores them into the borrowed fields under the page's operation and checks them.
class CSharePage : public CWizardPage {
public:
    CSharePage(int templateId, std::int32_t operation)
        : CWizardPage(templateId), m_nOperation(operation)
    {
    }

    bool OnInitDialog() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    std::int32_t m_nOperation;
};
