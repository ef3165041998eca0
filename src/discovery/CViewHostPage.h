#pragma once

#include "pages/common/CWizardPage.h"

// The list of appliances found on the LAN, from which the user picks one.
class CViewHostPage : public CWizardPage {
public:
    CViewHostPage() : CWizardPage(108) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // The list's two columns: host name a third of the list's width, description the rest.
    void SetupColumns();
};
