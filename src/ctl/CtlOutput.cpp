// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlOutput.h"

#include <algorithm>
#include <cstdio>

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

bool Shown(const RecordField& field)
{
    return !field.secret && std::string_view(field.name) != "language";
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

std::vector<std::string> ApplianceHeader()
{
    return {"ID",      "HOST NAME", "DESCRIPTION", "STATE",
            "ADDRESS", "INTERFACE", "MAC ADDRESS", "VERSION"};
}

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
            {"interface", network.InterfaceOf(a)},
            {"hardwareAddress", network.HardwareOf(a)},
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

CtlJson RecordJson(const ServerSettings& record)
{
    CtlJson fields = CtlJson::object();
    for (const RecordField& field : RecordFields()) {
        if (!Shown(field))
            continue;
        if (field.type == FieldType::Flag)
            fields[field.name] = FlagOf(record, field);
        else if (field.type == FieldType::Number)
            fields[field.name] = NumberOf(record, field);
        else
            fields[field.name] = ToUtf8(TextOf(record, field));
    }
    return fields;
}

std::string ChangesText(const std::vector<FieldChange>& changes)
{
    if (changes.empty())
        return "Nothing will change.\n";
    std::vector<std::vector<std::string>> rows;
    for (const FieldChange& c : changes)
        rows.push_back({c.field->name, OrDash(c.page.toStdString()), c.before.toStdString(),
                        c.after.toStdString()});
    return TableText({"FIELD", "PAGE", "NOW", "TO BE SENT"}, rows);
}

CtlJson ChangesJson(const std::vector<FieldChange>& changes)
{
    CtlJson list = CtlJson::array();
    for (const FieldChange& c : changes)
        list.push_back({{"field", c.field->name},
                        {"page", c.page.toStdString()},
                        {"label", c.label.toStdString()},
                        {"before", c.before.toStdString()},
                        {"after", c.after.toStdString()}});
    return list;
}

void PrintOut(bool asJson, const std::string& text, const CtlJson& json)
{
    const std::string out = asJson ? json.dump(2) + "\n" : text;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}
