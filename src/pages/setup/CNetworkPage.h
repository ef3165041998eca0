#pragma once

#include "pages/common/CWizardPage.h"

class CNetworkPage : public CWizardPage {
public:
    CNetworkPage() : CWizardPage(109) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
