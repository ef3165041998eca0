// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What labels are to screen readers beyond their text: a page's heading (its step title), a
// status line whose every change is announced, a label that names the control beside it (a
// field's name) and one that describes it ("(Required)"). A label keeps its text readable;
// only the names and descriptions derived from it are cleaned of line breaks, mnemonic marks
// and a trailing colon.

#include <QString>

class QLabel;
class QWidget;

// The heading role; its name is its text on one line.
void MarkAsHeading(QLabel* label);
// The status bar role, named by its text: every new text is a change of its name, which the
// label announces itself (a label given a name of its own would not).
void MarkAsStatusLine(QLabel* label);
// The label's text becomes the accessible description of `control` (the label's buddy is
// left alone).
void SetDescribedControl(QLabel* label, QWidget* control);
// `control` keeps the name it was given; no label renames it.
void KeepOwnAccessibleName(QWidget* control);

// Brings what derives from `label`'s text up to date after it changed: the name of the control
// it labels (unless that control has a text or a name of its own) and the description of the
// control it describes.
void ChangedLabelText(QLabel* label);

// `text` on one line: each line break with the blanks around it becomes one blank, or none
// between two characters of scripts written without blanks (Japanese, Chinese).
QString SingleLineText(const QString& text);
// The name a label's text gives the field it labels: on one line, without mnemonic marks and
// without a trailing colon ("Computer Name :" gives "Computer Name", "ユーザー名：" gives
// "ユーザー名").
QString FieldNameText(const QString& labelText);
// What a describing label says, without the brackets around it ("(Required)" gives "Required").
QString DescriptionText(const QString& labelText);
