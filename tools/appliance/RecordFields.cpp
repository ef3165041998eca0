// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFields.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "Text.h"
#include "protocol/RecordFields.h"

namespace {

// Returns the exception instead of throwing it, so the throw stays visible at each call. A wrong
// type for hostName reads "record.hostName: expected a text".
std::invalid_argument FieldError(const std::string& name, const std::string& why)
{
    return std::invalid_argument("record." + name + ": " + why);
}

// A text or flag field from its JSON value.
void StoreTextValue(const RecordField& field, const nlohmann::json& value, ServerSettings& record)
{
    std::string text;
    if (field.type == FieldType::Flag && value.is_boolean())
        text.assign(1, value.get<bool>() ? '1' : '0');
    else if (value.is_string())
        text = value.get<std::string>();
    else
        throw FieldError(field.name, field.type == FieldType::Flag
                                         ? "expected true, false or a text"
                                         : "expected a text");
    const std::optional<std::string> bytes = BytesFromJsonText(text);
    if (!bytes)
        throw FieldError(field.name, "holds a character above U+00FF (texts are 8-bit bytes)");
    if (bytes->find('\0') != std::string::npos)
        throw FieldError(field.name, "holds a NUL");
    if (!StoreTextOf(record, field, *bytes))
        throw FieldError(field.name, "longer than " + std::to_string(field.width - 1) + " bytes");
}

std::int32_t Int32Value(const std::string& name, const nlohmann::json& value)
{
    // A number written as 1.0 is floating point to the JSON library and is refused here.
    if (!value.is_number_integer())
        throw FieldError(name, "expected an integer");
    // Read in 64 bits first, so that 2147483648 is seen as too large rather than wrapped to a
    // negative number.
    const auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        throw FieldError(name, "out of the 32-bit range");
    return static_cast<std::int32_t>(v);
}

} // namespace

void ApplyRecordFields(const nlohmann::json& fields, ServerSettings& record)
{
    if (!fields.is_object())
        throw std::invalid_argument("record: expected an object");
    for (const auto& [name, value] : fields.items()) {
        if (name == "rawHex")
            continue; // the base image, applied by the caller before the fields
        const RecordField* field = FindRecordField(name);
        if (field == nullptr)
            throw FieldError(name, "no such field");
        if (field->type == FieldType::Number)
            StoreNumberOf(record, *field, Int32Value(name, value));
        else
            StoreTextValue(*field, value, record);
    }
}

nlohmann::json DescribeRecord(const ServerSettings& record)
{
    nlohmann::json out = nlohmann::json::object();
    for (const RecordField& f : RecordFields()) {
        if (f.type == FieldType::Number)
            out[f.name] = NumberOf(record, f);
        else
            out[f.name] = f.secret ? std::string("***") : JsonTextFromBytes(TextOf(record, f));
    }
    return out;
}

std::vector<std::string> RecordProblems(const ServerSettings& sent, const ServerSettings& own)
{
    std::vector<std::string> problems;
    for (const RecordField& f : RecordFields()) {
        if (f.type == FieldType::Number)
            continue; // any value is a number
        const std::string_view bytes = BytesOf(sent, f);
        if (bytes == BytesOf(own, f))
            continue;
        if (f.type == FieldType::Flag) {
            if (bytes.substr(0, 2) != std::string_view("1\0", 2) &&
                bytes.substr(0, 2) != std::string_view("0\0", 2))
                problems.push_back(std::string(f.name) + " is neither \"1\" nor \"0\"");
        } else if (bytes.find('\0') == std::string_view::npos) {
            problems.push_back(std::string(f.name) + " fills its " + std::to_string(f.width) +
                               " bytes with no NUL");
        }
    }
    if (std::string_view(sent.reserved, 2) != std::string_view(own.reserved, 2)) {
        char text[80];
        std::snprintf(text, sizeof text,
                      "reserved bytes 450-451 changed (%02x %02x, the appliance sent %02x %02x)",
                      static_cast<unsigned char>(sent.reserved[0]),
                      static_cast<unsigned char>(sent.reserved[1]),
                      static_cast<unsigned char>(own.reserved[0]),
                      static_cast<unsigned char>(own.reserved[1]));
        problems.push_back(text);
    }
    return problems;
}
