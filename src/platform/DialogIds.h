// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of widgets built from dialog templates. Every widget made by
// CDialogBuilder carries its id as a property, so code and tests address
// controls by number as the templates do.

#include <QWidget>

#include "platform/DialogConstants.h"
#include "platform/DlgItemId.h"

inline constexpr const char* kControlIdProperty = "kx20.ctlid";
// Set on the widget a template was built into: the template's dialog id.
inline constexpr const char* kDialogIdProperty = "kx20.dlgid";

// The child (at any depth) of `parent` with control id `id`, or nullptr. When `parent` is a
// dialog built from a template, an id of another dialog, or one its template does not hold, is
// a foreign id (below).
QWidget* FindDlgItem(const QWidget* parent, DlgItemId id);

// With strict lookups, looking a control up in a dialog by a foreign id (a name of another
// dialog's control, or a number the dialog's template does not hold) aborts with a message that
// names the dialog and the id; without them the lookup finds nothing, or the control of that
// number. On by default in debug builds; the test mains switch them on.
void SetStrictDlgItemLookups(bool strict);
bool StrictDlgItemLookups();
// Aborts when strict lookups are on and `id` is foreign to the template of dialog `dialogId`.
void CheckDlgItemId(int dialogId, DlgItemId id);
// The control id of `widget`, or 0 when it has none.
int GetDlgCtrlID(const QWidget* widget);
