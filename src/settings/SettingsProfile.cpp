// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsProfile.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "settings/CodePage.h"
#include "settings/FieldInput.h"
#include "settings/OperationFields.h"
#include "settings/ProfileChecks.h"
#include "settings/ProfileSyntax.h"

namespace {

using json = nlohmann::ordered_json;

const char* ModeName(ProfileMode mode)
{
    return mode == ProfileMode::Service ? "service" : "setup";
}

ProfileProblem Problem(std::string field, const QString& message, TextPosition at = {})
{
    return {std::move(field), message, at.line, at.column};
}

// A JSON number as a whole number of 64 bits, when it is one.
std::optional<std::int64_t> WholeNumber(const json& value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

// What the profile's mode and operation call themselves in a message.
QString Owner(const SettingsProfile& profile)
{
    if (profile.mode == ProfileMode::Setup)
        return QStringLiteral("setup mode");
    return QStringLiteral("a %1 profile (operation %2)")
        .arg(QString::fromLatin1(OperationName(profile.operation)))
        .arg(profile.operation);
}

std::optional<ProfileProblem> ReadOperation(const json& fields, const ProfileDocument& doc,
                                            SettingsProfile& profile)
{
    const auto it = fields.find("operation");
    const TextPosition at = doc.FieldKey("operation");
    if (profile.mode == ProfileMode::Setup) {
        if (it != fields.end())
            return Problem("operation",
                           QStringLiteral("not a setting of setup mode, which always sends the "
                                          "setup operation"),
                           at);
        return std::nullopt;
    }
    const QString expected = QStringLiteral(
        "expected 1 (disk mirror and partitions), 2 (backup), 3 (restore), 4 (firmware update) "
        "or 5 (flash-card reset)");
    if (it == fields.end())
        return Problem(
            "operation",
            QStringLiteral("missing: a service profile names its operation, ") + expected, at);
    const std::optional<std::int64_t> operation = WholeNumber(*it);
    if (!operation || *operation < kOpDiskService || *operation > kOpFlashReset)
        return Problem("operation", expected, at);
    profile.operation = static_cast<std::int32_t>(*operation);
    return std::nullopt;
}

// One field's JSON value, as the page would store it.
std::optional<ProfileProblem> ReadValue(const RecordField& field, const FieldUse& use,
                                        const json& value, const char* codePage, ProfileValue& out)
{
    out.field = &field;
    switch (field.type) {
    case FieldType::Flag:
        if (!value.is_boolean())
            return Problem(field.name, QStringLiteral("expected true or false"));
        out.flag = value.get<bool>();
        return std::nullopt;
    case FieldType::Number: {
        if (!value.is_number_integer())
            return Problem(field.name, QStringLiteral("expected a whole number"));
        const std::optional<std::int64_t> number = WholeNumber(value);
        if (!number || *number < INT32_MIN || *number > INT32_MAX)
            return Problem(field.name, QStringLiteral("expected a whole number from %1 to %2")
                                           .arg(INT32_MIN)
                                           .arg(INT32_MAX));
        out.number = static_cast<std::int32_t>(*number);
        return std::nullopt;
    }
    case FieldType::Text:
        break;
    }
    if (!value.is_string())
        return Problem(field.name, QStringLiteral("expected a text"));
    QString text = QString::fromStdString(value.get<std::string>());
    if (use.leading == Leading::Trim)
        text = TrimLeadingWhiteSpace(text);
    FieldBytes bytes = ConvertForField(text, QString::fromLatin1(use.label), field.width - 1,
                                       codePage, field.secret ? Echo::Secret : Echo::Shown);
    if (!bytes.problem.isEmpty())
        return Problem(field.name, bytes.problem);
    out.bytes = std::move(bytes.bytes);
    return std::nullopt;
}

} // namespace

// Returns nullptr for a field the profile left out, which differs from one present with an empty
// text. The pointer leads into `values` and is no longer valid once that vector grows or is moved
// from and destroyed.
const ProfileValue* SettingsProfile::Find(std::string_view field) const
{
    for (const ProfileValue& value : values) {
        if (field == value.field->name)
            return &value;
    }
    return nullptr;
}

QString ProfileProblem::Text() const
{
    // Compiled once and shared by later calls. The blanks are cut from a copy, so `message` keeps
    // its line break.
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    QString text = message;
    text.remove(trailing);
    return field.empty() ? text : QString::fromStdString(field) + QStringLiteral(": ") + text;
}

QString ProfileProblem::TextIn(const QString& file) const
{
    if (line <= 0)
        return file + QStringLiteral(": ") + Text();
    return QStringLiteral("%1, line %2, column %3: %4").arg(file).arg(line).arg(column).arg(Text());
}

QString UnknownFieldText(std::string_view name)
{
    QString text = QStringLiteral("no such field in the settings record");
    const QString given = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const RecordField& field : RecordFields()) {
        if (given.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return text + QStringLiteral(" (did you mean %1?)").arg(QLatin1String(field.name));
    }
    return text;
}

namespace {

// The profile of a document that passed the syntax checks.
ParsedProfile ReadDocument(const ProfileDocument& read, const char* codePage)
{
    ParsedProfile out;
    const json& doc = read.json;
    if (!doc.is_object()) {
        out.problem = Problem({},
                              QStringLiteral("not a settings profile: expected an object with "
                                             "version, mode and fields"),
                              read.start);
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "version" && key != "mode" && key != "fields") {
            out.problem = Problem({},
                                  QStringLiteral("not a key of a settings profile (version, "
                                                 "mode, fields)"),
                                  read.Key(key));
            return out;
        }
    }
    const auto version = doc.find("version");
    if (version == doc.end() || WholeNumber(*version) != kProfileVersion) {
        out.problem = Problem("version",
                              QStringLiteral("expected %1: this program reads settings profiles "
                                             "of version %1")
                                  .arg(kProfileVersion),
                              read.Key("version"));
        return out;
    }
    SettingsProfile profile;
    const auto mode = doc.find("mode");
    if (mode != doc.end() && *mode == "setup") {
        profile.mode = ProfileMode::Setup;
    } else if (mode != doc.end() && *mode == "service") {
        profile.mode = ProfileMode::Service;
    } else {
        out.problem =
            Problem("mode", QStringLiteral("expected \"setup\" or \"service\""), read.Key("mode"));
        return out;
    }
    const auto fields = doc.find("fields");
    if (fields == doc.end() || !fields->is_object()) {
        out.problem = Problem("fields", QStringLiteral("expected an object of record fields"),
                              read.Key("fields"));
        return out;
    }
    if (auto problem = ReadOperation(*fields, read, profile)) {
        out.problem = *problem;
        return out;
    }
    for (const auto& [name, value] : fields->items()) {
        if (name == "operation")
            continue;
        const RecordField* field = FindRecordField(name);
        if (field == nullptr) {
            out.problem = Problem({}, UnknownFieldText(name), read.FieldKey(name));
            return out;
        }
        if (FindFieldUse(profile.operation, name) == nullptr) {
            out.problem = Problem(name, QStringLiteral("not a setting of %1").arg(Owner(profile)),
                                  read.FieldKey(name));
            return out;
        }
    }
    // In the pages' order, so that the first problem is the one the pages would show first.
    for (const FieldUse& use : FieldsOfOperation(profile.operation)) {
        const auto value = fields->find(use.field);
        if (value == fields->end())
            continue;
        ProfileValue field;
        if (auto problem = ReadValue(*FindRecordField(use.field), use, *value, codePage, field)) {
            out.problem = *problem;
            return out;
        }
        profile.values.push_back(std::move(field));
    }
    if (auto problem = CheckProfileValues(profile)) {
        out.problem = *problem;
        return out;
    }
    out.profile = std::move(profile);
    return out;
}

} // namespace

ParsedProfile ParseProfile(std::string_view text, const char* codePage)
{
    ParsedProfile out;
    const std::optional<ProfileDocument> read = ReadProfileDocument(text, out.problem);
    if (!read)
        return out;
    return ParseProfileDocument(*read, codePage);
}

ParsedProfile ParseProfileDocument(const ProfileDocument& read, const char* codePage)
{
    ParsedProfile out;
    try {
        out = ReadDocument(read, codePage);
    } catch (const json::exception&) {
        // The reading above tests each value's type first; the library's own text, which
        // quotes the file, is never shown.
        out = {};
        out.problem = Problem({}, QStringLiteral("not a settings profile"), read.start);
    }
    // A problem found in the values is shown at its field's key (the first of several).
    if (!out.profile && out.problem.line == 0) {
        const std::string first = out.problem.field.substr(0, out.problem.field.find(','));
        const TextPosition at = first.empty() ? read.start : read.FieldKey(first);
        out.problem.line = at.line;
        out.problem.column = at.column;
    }
    return out;
}

RecordProfile ProfileOfRecord(const ServerSettings& record, ProfileMode mode, bool withSecrets,
                              const char* codePage)
{
    RecordProfile out;
    out.profile.mode = mode;
    // In setup mode the operation stored in the record is ignored; in service mode it chooses the
    // fields to save.
    out.profile.operation = mode == ProfileMode::Setup ? kOpSetup : record.operation;
    for (const FieldUse& use : FieldsOfOperation(out.profile.operation)) {
        const RecordField& field = *FindRecordField(use.field);
        ProfileValue value;
        value.field = &field;
        if (field.type == FieldType::Flag) {
            value.flag = FlagOf(record, field);
        } else if (field.type == FieldType::Number) {
            value.number = NumberOf(record, field);
        } else {
            value.bytes = std::string(TextOf(record, field));
            // Without withSecrets, each secret field is skipped. With it, an empty adminPassword
            // is still skipped, while an empty ispPassword is saved as an empty text. Neither skip
            // is noted in `left`.
            if (field.secret && (!withSecrets || (value.bytes.empty() &&
                                                  std::string_view(field.name) == "adminPassword")))
                continue;
            // Only bytes that read back as themselves can be written as text.
            if (ToCodePage(FromCodePage(value.bytes, codePage), codePage) != value.bytes) {
                // Unlike a skipped password, a text dropped here is reported by name, so the
                // caller can tell that the profile is incomplete.
                out.left.push_back(field.name);
                continue;
            }
        }
        out.profile.values.push_back(std::move(value));
    }
    return out;
}

// Picks the operation and its fields the same way as ProfileOfRecord, so a password belonging to
// another operation does not count. An empty password does not count either.
bool HoldsSecrets(const ServerSettings& record, ProfileMode mode)
{
    const std::int32_t operation = mode == ProfileMode::Setup ? kOpSetup : record.operation;
    for (const FieldUse& use : FieldsOfOperation(operation)) {
        const RecordField& field = *FindRecordField(use.field);
        if (field.secret && !TextOf(record, field).empty())
            return true;
    }
    return false;
}

std::string ProfileJson(const SettingsProfile& profile, const char* codePage)
{
    // Starts as an object because a default json value is null: a profile without values would be
    // written as "fields": null, which ParseProfile refuses.
    json fields = json::object();
    // Setup profiles must not carry the key, since ReadOperation refuses it there.
    if (profile.mode == ProfileMode::Service)
        fields["operation"] = profile.operation;
    for (const ProfileValue& value : profile.values) {
        switch (value.field->type) {
        case FieldType::Flag:
            fields[value.field->name] = value.flag;
            break;
        case FieldType::Number:
            fields[value.field->name] = value.number;
            break;
        case FieldType::Text:
            // `codePage` must be the one the values were converted to, or the bytes decode to
            // other characters. The JSON itself holds UTF-8.
            fields[value.field->name] = FromCodePage(value.bytes, codePage).toStdString();
            break;
        }
    }
    const json doc = {
        {"version", kProfileVersion}, {"mode", ModeName(profile.mode)}, {"fields", fields}};
    // The ordered json type keeps the order of insertion, so version, mode and fields come out in
    // that order, with the operation first among a service profile's fields.
    return doc.dump(2) + "\n";
}

void ApplyProfile(const SettingsProfile& profile, ServerSettings& record, bool newAppliance)
{
    for (const ProfileValue& value : profile.values) {
        const RecordField& field = *value.field;
        if (std::string_view(field.name) == "adminPassword" && !newAppliance)
            continue;
        switch (field.type) {
        case FieldType::Flag:
            // FlagOf reads a NUL first byte as off, so a record holding that instead of '0'
            // already agrees with a false value. Storing anyway would change its bytes.
            if (FlagOf(record, field) != value.flag)
                StoreFlagOf(record, field, value.flag);
            break;
        case FieldType::Number:
            // Stored without a comparison: an equal number gives the same four bytes.
            StoreNumberOf(record, field, value.number);
            break;
        case FieldType::Text:
            // Whether the text is skipped or stored, the bytes after its NUL keep their old
            // contents.
            if (TextOf(record, field) != value.bytes)
                StoreTextOf(record, field, value.bytes);
            break;
        }
    }
}
