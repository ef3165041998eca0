// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The administrator password of a new appliance, typed twice.
class CPasswordPage : public CWizardPage {
public:
    CPasswordPage() : CWizardPage(IDD_PASSWORD) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    // Every edit of the confirmation entry: Next once both entries match.
    void OnChangeConfirm();
};
