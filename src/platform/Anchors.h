// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the controls of a dialog follow it when it grows beyond its template's size. A control
// keeps its template rectangle (anchored top-left) unless it is given anchors: it then takes
// part of the growth as more width or height, or moves with the right or bottom edge. A dialog
// at its template's size looks exactly as the template says.

#include <QRect>
#include <QSize>

class QWidget;

enum : unsigned {
    ANCHOR_NONE = 0,
    ANCHOR_GROW_WIDTH = 1u << 0,  // the growth in width widens it
    ANCHOR_GROW_HEIGHT = 1u << 1, // the growth in height makes it taller
    ANCHOR_MOVE_RIGHT = 1u << 2,  // it keeps its distance from the right edge
    ANCHOR_MOVE_DOWN = 1u << 3,   // it keeps its distance from the bottom edge
};

namespace Anchors {
// Lays the controls of `dialog` out whenever it is resized; `templateSize` is the size their
// rectangles are given for.
void Install(QWidget* dialog, QSize templateSize);
// The rectangle of `control` at the template's size; it is placed by it at once.
void SetTemplateRect(QWidget* control, const QRect& rect);
// Combines ANCHOR_* flags; the control is placed by them at once.
void Set(QWidget* control, unsigned anchors);
unsigned Of(const QWidget* control);
} // namespace Anchors
