#pragma once

#include "pages/common/CWizardPage.h"

class CNetwork1Page : public CWizardPage {
public:
    CNetwork1Page() : CWizardPage(112) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
