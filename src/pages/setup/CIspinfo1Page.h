#pragma once

#include "pages/common/CWizardPage.h"

class CIspinfo1Page : public CWizardPage {
public:
    CIspinfo1Page() : CWizardPage(136) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
