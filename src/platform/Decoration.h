// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A control that only shows a picture (the side picture is a disabled push button that paints
// it): it takes no focus, and screen readers see an unnamed image, not a button without a name.

class QWidget;

void MarkAsDecoration(QWidget* widget);
bool IsDecoration(const QWidget* widget);
