// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A single-selection list box taken over from a dialog template. Once a row is selected one
// always stays selected: the user moves the selection but cannot clear it.

#include <QString>

#include "platform/CWnd.h"

class QListWidget;

class CListBox : public CWnd {
public:
    // Appends a row; returns its index, or -1 when no list is attached.
    int AddString(const QString& text);
    int GetCount() const;
    // Selects row `index` and makes it current; -1 clears the selection. Returns `index`, or
    // -1 when there is no such row.
    int SetCurSel(int index);
    // The selected row, or -1 when none is.
    int GetCurSel() const;
    QString GetText(int index) const;

private:
    QListWidget* List() const;
};
