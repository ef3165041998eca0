// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Data exchange between a dialog's controls and its members, in either direction.

#include "platform/DlgItemId.h"

class QWidget;
class CWnd;

class CDataExchange {
public:
    CDataExchange(QWidget* dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }
    bool m_bSaveAndValidate; // true: controls -> members; false: members -> controls
    QWidget* m_pDlgWnd;
};

// Attaches `control` to the dialog's control `id` the first time it runs.
void DDX_Control(CDataExchange* pDX, DlgItemId id, CWnd& control);
// The radio group that starts at `firstId`: checks button `value` (none when out of
// range), or reads the position of the checked button (-1 when none is checked).
void DDX_Radio(CDataExchange* pDX, DlgItemId firstId, int& value);
