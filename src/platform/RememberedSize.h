// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The size a user gave a window, kept for the next start (QSettings of the application): a
// window the user left at its first size, and not maximised, keeps nothing.

#include <QSize>
#include <QString>

class QWidget;

namespace RememberedSize {
// Gives `window` the size it was left at (never less than its minimum size, never more than
// its screen offers), maximised when it was. Nothing when none is kept.
void Restore(QWidget* window, const QString& name);
// Keeps the size of `window` under `name`, or forgets it when that is `firstSize`.
void Save(const QWidget* window, const QString& name, QSize firstSize);
} // namespace RememberedSize
