// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns a dialog template into Qt widgets. Dialog units scale with the dialog
// font as they do on Windows: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

#include "platform/DialogTemplate.h"

class QLabel;
class QWidget;

class CDialogBuilder {
public:
    // Average character width and height of `font`, the base of dialog units.
    static QSize BaseUnits(const QFont& font);
    // A rectangle in dialog units, in pixels for these base units.
    static QRect MapDialogRect(const QRect& dlu, QSize baseUnits);
    // Creates the template's controls as children of `parent` (in tab order) and gives
    // `parent` the template's size. Each control carries its id (FindDlgItem).
    static void Build(const DlgTemplate& tmpl, QWidget* parent);
    // The pixel size of a template with the current dialog font.
    static QSize TemplateSize(const DlgTemplate& tmpl);
    // The dialog font: the application's font, with a family made for the texts' script.
    static QFont DialogFont();
};
