// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordFields.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "Text.h"

namespace {

// Reads, writes and checks the text fields of a settings record through one table, kTextFields,
// which pairs each JSON name with accessors for its character array. Configuration values go in
// through ApplyRecordFields, which throws on a bad name or value. DescribeRecord walks the same
// table to produce JSON, with secrets masked, and RecordProblems walks it to compare a received
// record with the appliance's own. The two integer fields and the reserved bytes are not in the
// table and are handled by hand in those functions.
enum class FieldKind { Text, Flag, Secret };

// The accessors are plain function pointers because each array width is a different type; behind
// them, fields of every width fit in one table.
struct TextField {
    const char* name;
    FieldKind kind;
    std::size_t width;
    bool (*store)(ServerSettings&, std::string_view);
    std::string_view (*read)(const ServerSettings&);
    std::string_view (*bytes)(const ServerSettings&); // the whole field
};

// Pointer to a member that is a char array of exactly N bytes, so the width is part of the type
// and cannot disagree with the field.
template <std::size_t N> using TextMember = char (ServerSettings::*)[N];

template <std::size_t N, TextMember<N> Member>
bool StoreMember(ServerSettings& s, std::string_view text)
{
    return StoreText(s.*Member, text);
}

template <std::size_t N, TextMember<N> Member> std::string_view ReadMember(const ServerSettings& s)
{
    return FieldText(s.*Member);
}

// Unlike ReadMember this does not stop at a NUL, so RecordProblems can see the bytes behind the
// text and notice a missing terminator.
template <std::size_t N, TextMember<N> Member> std::string_view MemberBytes(const ServerSettings& s)
{
    return {s.*Member, N};
}

// N is taken from sizeof the member itself: a field declared char[16] gets width 16 without the
// table naming it. Changing an array's size in the record therefore needs no change here.
template <auto Member, std::size_t N = sizeof(std::declval<ServerSettings&>().*Member)>
constexpr TextField Field(const char* name, FieldKind kind)
{
    return {
        name, kind, N, &StoreMember<N, Member>, &ReadMember<N, Member>, &MemberBytes<N, Member>};
}

using S = ServerSettings;
using enum FieldKind;

// In record order.
const TextField kTextFields[] = {
    Field<&S::hostName>("hostName", Text),
    Field<&S::localIp>("localIp", Text),
    Field<&S::subnetMask>("subnetMask", Text),
    Field<&S::primaryDns>("primaryDns", Text),
    Field<&S::secondaryDns>("secondaryDns", Text),
    Field<&S::gateway>("gateway", Text),
    Field<&S::domainName>("domainName", Text),
    Field<&S::description>("description", Text),
    Field<&S::workgroup>("workgroup", Text),
    Field<&S::dialUpFlag>("dialUpFlag", Flag),
    Field<&S::ispUser>("ispUser", Text),
    Field<&S::ispPassword>("ispPassword", Secret),
    Field<&S::ispPhone>("ispPhone", Text),
    Field<&S::dhcpFlag>("dhcpFlag", Flag),
    Field<&S::dhcpStart>("dhcpStart", Text),
    Field<&S::dhcpEnd>("dhcpEnd", Text),
    Field<&S::dhcpLease>("dhcpLease", Text),
    Field<&S::fixedIpFlag>("fixedIpFlag", Flag),
    Field<&S::internetIp>("internetIp", Text),
    Field<&S::internetMask>("internetMask", Text),
    Field<&S::ispGateway>("ispGateway", Text),
    Field<&S::mirrorFlag>("mirrorFlag", Flag),
    Field<&S::cleanDiskFlag>("cleanDiskFlag", Flag),
    Field<&S::adminPath>("adminPath", Text),
    Field<&S::adminPassword>("adminPassword", Secret),
};

// The match is exact and case-sensitive. Null means no text field has the name, which
// ApplyRecordFields turns into an error.
const TextField* FindTextField(const std::string& name)
{
    for (const TextField& f : kTextFields) {
        if (name == f.name)
            return &f;
    }
    return nullptr;
}

// Returns the exception instead of throwing it, so the throw stays visible at each call. A wrong
// type for hostName reads "record.hostName: expected a text".
std::invalid_argument FieldError(const std::string& name, const std::string& why)
{
    return std::invalid_argument("record." + name + ": " + why);
}

// Every check comes before the store, so a refused value leaves this field as it was. A flag given
// as a text is stored as written, without a check for "1" or "0".
void StoreTextValue(const TextField& field, const nlohmann::json& value, ServerSettings& record)
{
    std::string text;
    if (field.kind == FieldKind::Flag && value.is_boolean())
        text.assign(1, value.get<bool>() ? '1' : '0');
    else if (value.is_string())
        text = value.get<std::string>();
    else
        throw FieldError(field.name, field.kind == FieldKind::Flag
                                         ? "expected true, false or a text"
                                         : "expected a text");
    // Converted before the length is checked, because the width counts the record's bytes, not
    // those of the JSON text's own encoding.
    const std::optional<std::string> bytes = BytesFromJsonText(text);
    if (!bytes)
        throw FieldError(field.name, "holds a character above U+00FF (texts are 8-bit bytes)");
    // A NUL inside would cut the text short when it is read back: "ab", NUL, "cd" would come back
    // as "ab".
    if (bytes->find('\0') != std::string::npos)
        throw FieldError(field.name, "holds a NUL");
    if (!field.store(record, *bytes))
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

// Fields are stored one at a time, so when one throws, those handled before it are already
// changed. A caller that needs all or nothing should pass a copy.
void ApplyRecordFields(const nlohmann::json& fields, ServerSettings& record)
{
    if (!fields.is_object())
        throw std::invalid_argument("record: expected an object");
    for (const auto& [name, value] : fields.items()) {
        if (name == "rawHex")
            continue; // the base image, applied by the caller before the fields
        if (name == "language")
            record.language = Int32Value(name, value);
        else if (name == "operation")
            record.operation = Int32Value(name, value);
        else if (const TextField* field = FindTextField(name))
            StoreTextValue(*field, value, record);
        else
            throw FieldError(name, "no such field");
    }
}

nlohmann::json DescribeRecord(const ServerSettings& record)
{
    nlohmann::json out = nlohmann::json::object();
    for (const TextField& f : kTextFields) {
        out[f.name] =
            f.kind == FieldKind::Secret ? std::string("***") : JsonTextFromBytes(f.read(record));
    }
    out["language"] = static_cast<std::int32_t>(record.language);
    out["operation"] = static_cast<std::int32_t>(record.operation);
    return out;
}

std::vector<std::string> RecordProblems(const ServerSettings& sent, const ServerSettings& own)
{
    std::vector<std::string> problems;
    for (const TextField& f : kTextFields) {
        // Whole fields are compared, so a difference only in the bytes after the NUL also leads to
        // the checks below.
        const std::string_view bytes = f.bytes(sent);
        if (bytes == f.bytes(own))
            continue;
        if (f.kind == FieldKind::Flag) {
            // The length 2 is given explicitly because a view built from the literal alone would
            // end at the NUL. Only the first two bytes count: "1", NUL and then leftovers passes,
            // "10" does not.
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
        // The casts to unsigned char keep a byte such as 0xff from being sign-extended and printed
        // as ffffffff.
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
