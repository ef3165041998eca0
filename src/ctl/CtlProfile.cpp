// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlProfile.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "ctl/RecordText.h"
#include "settings/OperationFields.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileSyntax.h"

namespace {

using json = nlohmann::ordered_json;

// Must be words ParseProfile accepts, as Profile puts them in a document and parses it.
const char* ModeWord(ProfileMode mode)
{
    return mode == ProfileMode::Service ? "service" : "setup";
}

// The JSON value of "--set FIELD=VALUE" for the field's kind.
std::optional<json> SetValue(const std::string& field, const std::string& value, std::string& error)
{
    const RecordField* known = FindRecordField(field);
    if (known == nullptr) {
        error = "--set " + field + ": " + UnknownFieldText(field).toStdString();
        return std::nullopt;
    }
    if (known->type == FieldType::Text) {
        // JSON holds Unicode text only; bytes of another encoding are no text of any field.
        if (QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).toUtf8() !=
            QByteArray::fromStdString(value)) {
            error = "--set " + field + ": not UTF-8 text";
            return std::nullopt;
        }
        return json(value);
    }
    if (known->type == FieldType::Flag) {
        if (value == "true" || value == "on" || value == "yes" || value == "1")
            return json(true);
        if (value == "false" || value == "off" || value == "no" || value == "0")
            return json(false);
        error = "--set " + field + ": expected true or false (on/off, yes/no, 1/0)";
        return std::nullopt;
    }
    std::int64_t number = 0;
    const char* end = value.data() + value.size();
    if (const auto [at, ec] = std::from_chars(value.data(), end, number);
        ec != std::errc() || at != end) {
        error = "--set " + field + ": expected a whole number";
        return std::nullopt;
    }
    return json(number);
}

} // namespace

std::string WithNumber(std::string text, int number)
{
    const std::string n = std::to_string(number);
    // The search goes on behind the digits just put in. With 12, "nas{n}-{n}" matches at 3,
    // becomes "nas12-{n}" and is searched again from 5.
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at)) {
        text.replace(at, 3, n);
        at += n.size();
    }
    return text;
}

bool CtlProfileSource::Load(const CtlOptions& options, std::string& error)
{
    m_options = &options;
    if (options.settingsFile.empty())
        return true;
    const std::optional<std::string> text = ReadProfileFile(options.settingsFile, error);
    if (!text)
        return false;
    // The file's own problems in the file's words, before anything is added to it.
    ParsedProfile own;
    std::optional<ProfileDocument> read = ReadProfileDocument(*text, own.problem);
    if (read)
        own = ParseProfileDocument(*read, CtlCodePage());
    if (!own.profile) {
        error = own.problem.TextIn(QString::fromStdString(options.settingsFile)).toStdString();
        return false;
    }
    m_doc = std::move(read->json);
    m_own = std::move(*own.profile);
    // Decided on the fields read, whatever way the file spells them.
    const bool holdsPassword =
        std::any_of(m_own.values.begin(), m_own.values.end(), [](const ProfileValue& value) {
            return value.field->secret && !value.bytes.empty();
        });
    struct stat st {};
    m_bExposed =
        holdsPassword && stat(options.settingsFile.c_str(), &st) == 0 && (st.st_mode & 077) != 0;
    return true;
}

std::optional<SettingsProfile> CtlProfileSource::Profile(ProfileMode mode, int operation,
                                                         std::optional<int> number,
                                                         std::string& error) const
{
    const std::string& file = m_options->settingsFile;
    json doc = {{"version", kProfileVersion}, {"mode", ModeWord(mode)}, {"fields", json::object()}};
    if (m_doc) {
        if (m_own.mode != mode) {
            error = file + (mode == ProfileMode::Setup
                                ? " holds the settings of a service operation: use \"kx20ctl "
                                  "service\""
                                : " holds setup settings: use \"kx20ctl setup\"");
            return std::nullopt;
        }
        if (mode == ProfileMode::Service && m_own.operation != operation) {
            error = file + " holds the settings of the " + OperationName(m_own.operation) +
                    " operation, not of " + OperationName(operation);
            return std::nullopt;
        }
        doc = *m_doc;
    }
    json& fields = doc["fields"];
    if (mode == ProfileMode::Service)
        fields["operation"] = operation;
    for (const std::string& set : m_options->sets) {
        const auto eq = set.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "--set takes FIELD=VALUE, such as hostName=nas, not \"" + set + "\"";
            return std::nullopt;
        }
        const std::string field = set.substr(0, eq);
        const std::string value =
            number ? WithNumber(set.substr(eq + 1), *number) : set.substr(eq + 1);
        if (const RecordField* known = FindRecordField(field); known != nullptr && known->secret) {
            error = "--set " + field +
                    ": a password is never given on the command line; put it "
                    "in the settings file (readable by you alone: chmod 600)";
            return std::nullopt;
        }
        if (field == "operation") {
            error = "--set operation: the command chooses the operation";
            return std::nullopt;
        }
        std::optional<json> v = SetValue(field, value, error);
        if (!v)
            return std::nullopt;
        fields[field] = std::move(*v);
    }
    ParsedProfile parsed = ParseProfile(doc.dump(), CtlCodePage());
    if (!parsed.profile) {
        // The file passed on its own: what fails now comes of --set.
        error = (m_options->sets.empty() ? file + ": " : std::string("--set ")) +
                parsed.problem.Text().toStdString();
        return std::nullopt;
    }
    return parsed.profile;
}
