#pragma once

#include "pages/common/CWizardPage.h"

class CIspinfoPage : public CWizardPage {
public:
    CIspinfoPage() : CWizardPage(110) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
