// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A wizard page: a dialog built from its template inside the sheet. The sheet calls
// the hooks in this order: OnInitDialog once when the page is first shown,
// OnSetActive on every activation, OnWizardNext / OnWizardBack / OnWizardFinish when
// the user presses a button, OnKillActive when the page is left, OnQueryCancel on
// Cancel, Escape or closing the window.

#include "platform/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(int templateId) : CDialog(templateId) {}

    // Called on every activation; the base transfers the members to the controls on
    // every activation but the first (the first transfer is made by OnInitDialog).
    virtual bool OnSetActive();
    // Called when the page is left; the base transfers the controls to the members.
    virtual bool OnKillActive();
    // 0: move to the neighbouring page (or to the neighbour of the page named with
    // SetActivePage during the handler); -1: stay.
    virtual int OnWizardNext() { return 0; }
    virtual int OnWizardBack() { return 0; }
    // 0: stay on the page; any other value: the wizard closes.
    virtual int OnWizardFinish() { return 1; }
    // false: stay; true: the wizard closes.
    virtual bool OnQueryCancel() { return true; }

    CPropertySheet* GetParentSheet() const { return m_pSheet; }

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bFirstSetActive = true;
};
