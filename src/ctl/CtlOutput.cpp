// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlOutput.h"

#include <algorithm>
#include <cstdio>

#include "ctl/CtlNetwork.h"
#include "ctl/RecordText.h"
#include "protocol/NetInterfaces.h"
#include "protocol/RecordFields.h"

namespace {

// Characters of UTF-8 text: bytes that do not continue a character.
std::size_t Width(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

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
    std::vector<std::size_t> widths(header.size(), 0);
    const auto measure = [&widths](const std::vector<std::string>& row) {
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], Width(row[c]));
    };
    measure(header);
    for (const auto& row : rows)
        measure(row);
    std::string text;
    const auto line = [&](const std::vector<std::string>& row) {
        std::string out;
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            out += row[c];
            if (c + 1 < row.size())
                out += std::string(widths[c] - Width(row[c]) + 2, ' ');
        }
        text += out + "\n";
    };
    line(header);
    for (const auto& row : rows)
        line(row);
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
