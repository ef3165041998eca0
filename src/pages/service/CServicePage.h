#pragma once

#include "pages/common/CWizardPage.h"

class CServicePage : public CWizardPage {
public:
    CServicePage() : CWizardPage(111) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
