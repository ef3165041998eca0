// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The maintenance operation, one of five radio items; Next leads to its page.
class CSSelectPage : public CWizardPage {
public:
    CSSelectPage() : CWizardPage(IDD_SELECT) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // The position of the checked radio button, kept between visits.
    int m_nItem = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
