#pragma once

#include "pages/common/CWizardPage.h"

class CRestorePage : public CWizardPage {
public:
    CRestorePage() : CWizardPage(139) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
