// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The appliance on the local network: its address, mask and gateway, and its DHCP server.
class CNetwork1Page : public CWizardPage {
public:
    CNetwork1Page() : CWizardPage(IDD_LAN) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

private:
    // The DHCP box writes its flag at the click.
    void OnDhcpClicked();
    void EnableDhcpEntries(bool enable);
};
