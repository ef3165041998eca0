// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The modem dial-up account at the ISP: user name, password and telephone number.
class CIspinfoPage : public CWizardPage {
public:
    CIspinfoPage() : CWizardPage(IDD_ISP) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    // The dial-up box writes its flag at the click.
    void OnDialUpClicked();
    void EnableAccountEntries(bool enable);
};
