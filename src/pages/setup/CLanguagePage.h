// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/common/CWizardPage.h"
#include "platform/CListBox.h"
#include "settings/Languages.h"

// The appliance's system language, from a fixed list of six.
class CLanguagePage : public CWizardPage {
public:
    CLanguagePage() : CWizardPage(IDD_LANGUAGE) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // The list position chosen by default for the string table's own language name.
    static int DefaultPosition(const QString& tableLanguage);

    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
