// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RecordChanges.h"

#include <QCoreApplication>
#include <algorithm>

#include "settings/CodePage.h"
#include "settings/Languages.h"
#include "settings/OperationFields.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("RecordChanges", text);
}

// Each field is read only through the reader for its type; the text case leaves the switch for the
// comparison at the end.
bool Differs(const ServerSettings& a, const ServerSettings& b, const RecordField& field)
{
    switch (field.type) {
    case FieldType::Flag:
        return FlagOf(a, field) != FlagOf(b, field);
    case FieldType::Number:
        return NumberOf(a, field) != NumberOf(b, field);
    case FieldType::Text:
        break;
    }
    return TextOf(a, field) != TextOf(b, field);
}

// Whether `codePage` is one a language of the list has.
bool KnownCodePage(std::int32_t codePage)
{
    for (const Language& language : Languages()) {
        if (language.codePage == codePage)
            return true;
    }
    return false;
}

// The language a record names; in a record received at the login these bytes carry the
// login's result, which is no code page.
QString LanguageText(const ServerSettings& record)
{
    const int codePage = record.language;
    const int position = FindLanguage(codePage, FieldText(record.adminPath));
    if (position >= 0)
        return Tr(QT_TRANSLATE_NOOP("RecordChanges", "%1 (code page %2)"))
            .arg(QCoreApplication::translate("Languages",
                                             Languages()[static_cast<std::size_t>(position)].name))
            .arg(codePage);
    if (KnownCodePage(codePage))
        return Tr(QT_TRANSLATE_NOOP("RecordChanges", "code page %1")).arg(codePage);
    return Tr(kNotReportedText);
}

} // namespace

QString ValueText(const ServerSettings& record, const RecordField& field, const char* codePage)
{
    switch (field.type) {
    case FieldType::Flag:
        return FlagOf(record, field) ? Tr(QT_TRANSLATE_NOOP("RecordChanges", "on"))
                                     : Tr(QT_TRANSLATE_NOOP("RecordChanges", "off"));
    case FieldType::Number:
        if (std::string_view(field.name) == "language")
            return LanguageText(record);
        if (const char* name = OperationName(NumberOf(record, field)))
            return Tr(QT_TRANSLATE_NOOP("RecordChanges", "%1 (%2)"))
                .arg(QCoreApplication::translate("OperationFields", name))
                .arg(NumberOf(record, field));
        return QString::number(NumberOf(record, field));
    case FieldType::Text:
        break;
    }
    const std::string_view text = TextOf(record, field);
    return text.empty() ? Tr(kEmptyText) : FromCodePage(text, codePage);
}

FieldValue ValueOf(const ServerSettings& record, const RecordField& field, const char* codePage)
{
    if (field.secret)
        return SecretValue{!TextOf(record, field).empty()};
    switch (field.type) {
    case FieldType::Flag:
        return FlagOf(record, field);
    case FieldType::Number: {
        const std::int32_t number = NumberOf(record, field);
        if (std::string_view(field.name) == "language" && !KnownCodePage(number))
            return std::monostate{};
        return number;
    }
    case FieldType::Text:
        break;
    }
    return FromCodePage(TextOf(record, field), codePage);
}

std::vector<FieldChange> RecordChanges(const ServerSettings& before, const ServerSettings& after,
                                       const char* codePage)
{
    const std::int32_t operation = after.operation;
    std::vector<FieldChange> changes;
    const auto add = [&](const RecordField& field, const FieldUse* use) {
        const bool listed = std::any_of(changes.begin(), changes.end(),
                                        [&](const FieldChange& c) { return c.field == &field; });
        if (listed || !Differs(before, after, field))
            return;
        FieldChange change;
        change.field = &field;
        change.page =
            use != nullptr ? QCoreApplication::translate("OperationFields", use->page) : QString();
        // A field no page sets is known by its record name only.
        change.label = use != nullptr ? QCoreApplication::translate("OperationFields", use->label)
                                      : QString::fromLatin1(field.name);
        change.reported = &field != FindRecordField("language");
        if (field.secret) {
            change.before = Tr(kHiddenText);
            change.after = Tr(kChangedText);
        } else {
            change.before = ValueText(before, field, codePage);
            change.after = ValueText(after, field, codePage);
        }
        // What the appliance does not report has no value before, whatever its bytes hold.
        change.beforeValue = change.reported ? ValueOf(before, field, codePage) : FieldValue{};
        change.afterValue = ValueOf(after, field, codePage);
        changes.push_back(std::move(change));
    };
    for (const FieldUse& use : FieldsOfOperation(operation))
        add(*FindRecordField(use.field), &use);
    for (const RecordField& field : RecordFields())
        add(field, nullptr);
    return changes;
}
