// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of widgets built from dialog templates. Every widget made by
// CDialogBuilder carries its id as a property, so code and tests address
// controls by number as the templates do.

#include <QWidget>

#include "platform/DialogConstants.h"

inline constexpr const char* kControlIdProperty = "kx20.ctlid";

// The child (at any depth) of `parent` with control id `id`, or nullptr.
QWidget* FindDlgItem(const QWidget* parent, int id);
// The control id of `widget`, or 0 when it has none.
int GetDlgCtrlID(const QWidget* widget);
