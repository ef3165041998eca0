#pragma once

#include "pages/common/CWizardPage.h"

// The appliance's names: computer name, domain name, workgroup and description.
class CNetworkPage : public CWizardPage {
public:
    CNetworkPage() : CWizardPage(109) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
