// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A control id together with the dialogs whose templates hold it. Control numbers are unique
// within one template only, so one number may name controls of several dialogs, and a name of
// another dialog's control compiles and finds that dialog's control of the same number. The
// dialogs let a lookup tell (strict lookups, DialogIds.h). An id made from a bare number names
// no dialog: it may be looked up in any template that holds the number.

class DlgItemId {
public:
    constexpr DlgItemId(int number) : m_nId(number) {}
    constexpr DlgItemId(int dialogId, int number) : m_nId(number), m_nDialog(dialogId) {}
    // A control at the same number in two dialogs that share a page class.
    constexpr DlgItemId(int dialogId, int otherDialogId, int number)
        : m_nId(number), m_nDialog(dialogId), m_nOtherDialog(otherDialogId)
    {
    }

    constexpr operator int() const { return m_nId; }
    // The dialog that holds this id; 0 for a bare number.
    constexpr int DialogId() const { return m_nDialog; }
    // True when the template of dialog `dialogId` may hold this id.
    constexpr bool BelongsTo(int dialogId) const
    {
        return m_nDialog == 0 || dialogId == m_nDialog || dialogId == m_nOtherDialog;
    }

private:
    int m_nId;
    int m_nDialog = 0;
    int m_nOtherDialog = 0;
};
