// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FieldInput.h"

#include <QCoreApplication>
#include <optional>

#include "settings/CodePage.h"

namespace {

// Turns what a user typed into bytes for a record field, or into a message saying why it can't be
// sent. The text is converted as a whole first; only when that fails is it searched character by
// character for the one to name. Helpers strip leading white space and derive the field's name for
// the messages from its label.
bool IsRecordWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The first character of `text` with no byte form in `codePage`.
QString FirstUnconvertible(const QString& text, const char* codePage)
{
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested as one character, since half of it would never convert.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        const std::optional<std::string> bytes = ToCodePage(one, codePage);
        // NUL converts without an error, so it is looked for separately.
        if (!bytes || bytes->find('\0') != std::string::npos)
            return one;
        i += length;
    }
    return {};
}

} // namespace

QString TrimLeadingWhiteSpace(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsRecordWhiteSpace(text[i]))
        ++i;
    return text.mid(i);
}

FieldBytes ConvertForField(const QString& text, const QString& fieldName, std::size_t maxBytes,
                           const char* codePage, Echo echo)
{
    FieldBytes out;
    const std::optional<std::string> bytes = ToCodePage(text, codePage);
    if (!bytes || bytes->find('\0') != std::string::npos) {
        if (echo == Echo::Secret) {
            out.problem = QCoreApplication::translate(
                              "FieldInput", "The %1 holds a character that cannot be sent to the "
                                            "appliance. Please use other characters.")
                              .arg(fieldName);
            return out;
        }
        QString bad = FirstUnconvertible(text, codePage);
        if (bad.size() == 1 && bad[0] == QChar(u'\0'))
            bad = QStringLiteral("NUL");
        out.problem = QCoreApplication::translate(
                          "FieldInput", "The %1 holds a character that cannot be sent to the "
                                        "appliance (%2). Please use other characters.")
                          .arg(fieldName, bad.isEmpty() ? QStringLiteral("?") : bad);
        return out;
    }
    if (bytes->size() > maxBytes) {
        out.problem =
            QCoreApplication::translate("FieldInput", "The %1 is too long: at most %2 characters.")
                .arg(fieldName)
                .arg(maxBytes);
        if (static_cast<qsizetype>(bytes->size()) > text.size())
            out.problem += QCoreApplication::translate("FieldInput",
                                                       " Some of these characters count as two.");
        return out;
    }
    out.bytes = *bytes;
    return out;
}
