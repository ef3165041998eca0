// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// Disk mirror or single-disk cleaning, and the three partition ratios, for operation 1.
// The answers live in the controls until Next writes them into the record.
class CServicePage : public CWizardPage {
public:
    CServicePage() : CWizardPage(IDD_DISK) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    // Each check box is usable only while the other is clear.
    void EnableDiskBoxes();
};
