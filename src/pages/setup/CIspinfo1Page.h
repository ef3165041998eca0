// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The appliance on the Internet: address from the ISP or fixed, and the DNS servers.
class CIspinfo1Page : public CWizardPage {
public:
    CIspinfo1Page() : CWizardPage(IDD_INTERNET) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    // The automatic-address box writes the fixed-address flag, inverted, at the click.
    void OnAutomaticClicked();
    void EnableAddressEntries(bool enable);
};
