#pragma once

#include "pages/common/CWizardPage.h"

class CBackupPage : public CWizardPage {
public:
    CBackupPage() : CWizardPage(138) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;
};
