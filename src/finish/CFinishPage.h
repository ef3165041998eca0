#pragma once

#include "pages/common/CWizardPage.h"

// The last page of both sequences: closing texts, the administration-page choice and
// the progress of the apply sequence.
class CFinishPage : public CWizardPage {
public:
    CFinishPage() : CWizardPage(113) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardFinish() override;
    bool OnQueryCancel() override;

    bool m_bOpenAdminPage = true;
    bool m_bPackageChosen = false;

private:
    void OnOpenAdminClicked();
};
