// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"

// The patch file of a firmware update (operation 4), chosen with Browse or typed into the
// path box. Next writes its path and name into the record and makes it the wizard's package
// choice, which the finish page sends.
class CUpdatePage : public CWizardPage {
    Q_DECLARE_TR_FUNCTIONS(CUpdatePage)

public:
    CUpdatePage() : CWizardPage(IDD_UPDATE) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // The full path in the path box: the one chosen with Browse, or typed. Empty at first.
    QString m_strPatchFile;

private:
    void OnBrowse();
};
