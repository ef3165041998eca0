// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The appliance's names: computer name, domain name, workgroup and description.
class CNetworkPage : public CWizardPage {
public:
    CNetworkPage() : CWizardPage(IDD_HOST) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
