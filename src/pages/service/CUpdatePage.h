#pragma once

#include "pages/common/CWizardPage.h"

class CUpdatePage : public CWizardPage {
public:
    CUpdatePage() : CWizardPage(147) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
