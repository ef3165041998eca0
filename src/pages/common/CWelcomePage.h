// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The first page of both sequences: the mode's welcome texts and the step count's start.
class CWelcomePage : public CWizardPage {
public:
    CWelcomePage() : CWizardPage(IDD_WELCOME) {}

    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnQueryCancel() override;
};
