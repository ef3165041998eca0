// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text typed into an edit box on its way into a text field of the settings record: leading
// white space removed where the field asks for it, converted to the record's code page and
// checked against the field's width. Text that does not convert or does not fit is refused
// with a message that names the field; it is never cut. Messages are composed in the language
// of the installed translators (context "FieldInput"): English without any, as in kx20ctl.

#include <QString>
#include <cstddef>
#include <string>

enum class Leading { Trim, Keep };

// `text` without its leading blanks, tabs, line feeds, carriage returns, vertical tabs and
// form feeds; trailing white space stays.
QString TrimLeadingWhiteSpace(const QString& text);

struct FieldBytes {
    std::string bytes; // the converted text, when `problem` is empty
    QString problem;   // why the text cannot be stored, naming the field; empty when it can
};

enum class Echo { Shown, Secret };

// Converts `text` to `codePage` for a field that holds at most `maxBytes` bytes of text.
// `fieldName` is the name the user sees beside the box, such as "Computer Name". The message
// about a character that does not convert names that character, except for a secret (a
// password box), whose characters never appear in a message.
FieldBytes ConvertForField(const QString& text, const QString& fieldName, std::size_t maxBytes,
                           const char* codePage, Echo echo = Echo::Shown);
