// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlOutput.h"

#include <algorithm>
#include <cstdio>

#include "ctl/CtlChanges.h"
#include "ctl/CtlNetwork.h"
#include "ctl/RecordText.h"
#include "ctl/TerminalText.h"
#include "protocol/NetInterfaces.h"
#include "protocol/RecordFields.h"

namespace {

std::string OrDash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

// A text that is empty where nothing is known, as null.
CtlJson OrNull(const std::string& text)
{
    return text.empty() ? CtlJson(nullptr) : CtlJson(text);
}

// A partition ratio's text as the number it stands for; the text itself when it is none.
CtlJson RatioJson(const QString& text)
{
    bool ok = false;
    const double ratio = text.toDouble(&ok);
    return ok ? CtlJson(ratio) : CtlJson(text.toStdString());
}

} // namespace

std::string TableText(const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows)
{
    // Each cell as the terminal shows it, measured as shown: one line a row, whatever a
    // cell holds.
    std::vector<std::vector<std::string>> shown;
    shown.reserve(rows.size() + 1);
    const auto add = [&shown](const std::vector<std::string>& row) {
        std::vector<std::string>& cells = shown.emplace_back();
        for (const std::string& cell : row)
            cells.push_back(TerminalText(cell));
    };
    add(header);
    for (const auto& row : rows)
        add(row);
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : shown) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], TerminalWidth(row[c]));
    }
    std::string text;
    for (const auto& row : shown) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            text += row[c];
            if (c + 1 < row.size() && c + 1 < widths.size())
                text += std::string(widths[c] - TerminalWidth(row[c]) + 2, ' ');
        }
        text += "\n";
    }
    return text;
}

// Same order and count as the cells of ApplianceRow: a column added to one must be added to the
// other, or the cells stand under the wrong titles.
std::vector<std::string> ApplianceHeader()
{
    return {"ID",      "HOST NAME", "DESCRIPTION", "STATE",
            "ADDRESS", "INTERFACE", "MAC ADDRESS", "VERSION"};
}

// A new appliance shows fixed words for host name and description, whatever its reply carried.
std::vector<std::string> ApplianceRow(const FoundAppliance& a, const CtlNetwork& network)
{
    return {std::to_string(a.serverId),
            a.newServer ? "New Server" : OrDash(ToUtf8(a.hostName)),
            a.newServer ? "Need to configure" : OrDash(ToUtf8(a.description)),
            a.newServer ? "new" : "configured",
            DottedAddress(a.sender),
            OrDash(network.InterfaceOf(a)),
            OrDash(network.HardwareOf(a)),
            OrDash(ToUtf8(a.versionText))};
}

CtlJson ApplianceJson(const FoundAppliance& a, const CtlNetwork& network)
{
    return {{"id", a.serverId},
            {"hostName", ToUtf8(a.hostName)},
            {"description", ToUtf8(a.description)},
            {"new", a.newServer},
            {"address", DottedAddress(a.sender)},
            {"interface", OrNull(network.InterfaceOf(a))},
            {"hardwareAddress", OrNull(network.HardwareOf(a))},
            {"version", a.version},
            {"versionText", ToUtf8(a.versionText)}};
}

std::string RecordTable(const ServerSettings& record)
{
    std::vector<std::vector<std::string>> rows;
    for (const RecordField& field : RecordFields()) {
        if (std::string_view(field.name) == "language")
            continue;
        std::string value;
        // Tested before the type, so that the content of a secret field is not read at all.
        if (field.secret)
            value = kHiddenText;
        else if (field.type == FieldType::Flag)
            value = FlagOf(record, field) ? "on" : "off";
        else if (field.type == FieldType::Number)
            value = std::to_string(NumberOf(record, field));
        else
            value = ToUtf8(TextOf(record, field));
        rows.push_back({field.name, value});
    }
    return TableText({"FIELD", "VALUE"}, rows);
}

CtlJson RecordJson(const ServerSettings& record, bool newAppliance)
{
    CtlJson fields = CtlJson::object();
    for (const RecordField& field : RecordFields()) {
        // The login empties a configured appliance's administrator password.
        if (!newAppliance && std::string_view(field.name) == "adminPassword")
            fields[field.name] = nullptr;
        else
            fields[field.name] = ValueJson(ValueOf(record, field, CtlCodePage()));
    }
    return fields;
}

CtlJson ValueJson(const FieldValue& value)
{
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* text = std::get_if<QString>(&value))
        return text->toStdString();
    if (const auto* secret = std::get_if<SecretValue>(&value))
        return {{"set", secret->set}};
    return nullptr;
}

std::string ChangesText(const std::vector<FieldChange>& changes, std::int32_t operation)
{
    std::vector<std::vector<std::string>> rows;
    if (ShowsOperationFields(operation)) {
        if (changes.empty())
            return "Nothing but the operation is sent.\n";
        for (const FieldChange& c : changes)
            rows.push_back({c.label.toStdString(), c.after.toStdString()});
        return TableText({"SETTING", "TO BE SENT"}, rows);
    }
    if (changes.empty())
        return "Nothing will change.\n";
    for (const FieldChange& c : changes)
        rows.push_back({c.field->name, OrDash(c.page.toStdString()), c.before.toStdString(),
                        c.after.toStdString()});
    return TableText({"FIELD", "PAGE", "NOW", "TO BE SENT"}, rows);
}

CtlJson ChangesJson(const std::vector<FieldChange>& changes, std::int32_t operation)
{
    CtlJson list = CtlJson::array();
    for (const FieldChange& c : changes) {
        const FieldMeaning meaning = MeaningOf(operation, c.field->name);
        CtlJson before = ValueJson(c.beforeValue);
        CtlJson after = ValueJson(c.afterValue);
        const auto* text = std::get_if<QString>(&c.afterValue);
        if (meaning.ratio && text != nullptr)
            after = RatioJson(*text);
        // A password that differs from the one reported is told as changed.
        if (after.is_object() && before.is_object())
            after["changed"] = true;
        list.push_back({{"field", c.field->name},
                        {"meaning", meaning.name},
                        {"page", OrNull(c.page.toStdString())},
                        {"label", c.label.toStdString()},
                        {"before", std::move(before)},
                        {"after", std::move(after)}});
    }
    return list;
}

// The caller builds both forms and one is written. The JSON gets a newline added; the text must
// bring its own.
void PrintOut(bool asJson, const std::string& text, const CtlJson& json)
{
    const std::string out = asJson ? json.dump(2) + "\n" : text;
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Output to a pipe or file is buffered in blocks; the flush hands the result over here instead
    // of at exit.
    std::fflush(stdout);
}

CtlJson ResultJson(int status, const std::string& message, std::optional<std::int32_t> code)
{
    return {{"status", status},
            {"message", message},
            {"code", code ? CtlJson(*code) : CtlJson(nullptr)}};
}
