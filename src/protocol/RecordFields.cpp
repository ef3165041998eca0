// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/RecordFields.h"

#include <cstring>

namespace {

using S = ServerSettings;
using enum FieldType;

#define KX20_FIELD(member, type, secret)                                                           \
    RecordField                                                                                    \
    {                                                                                              \
#member, type, offsetof(S, member), sizeof(S::member), secret                              \
    }

constexpr RecordField kFields[] = {
    KX20_FIELD(hostName, Text, false),      KX20_FIELD(localIp, Text, false),
    KX20_FIELD(subnetMask, Text, false),    KX20_FIELD(primaryDns, Text, false),
    KX20_FIELD(secondaryDns, Text, false),  KX20_FIELD(gateway, Text, false),
    KX20_FIELD(domainName, Text, false),    KX20_FIELD(description, Text, false),
    KX20_FIELD(workgroup, Text, false),     KX20_FIELD(dialUpFlag, Flag, false),
    KX20_FIELD(ispUser, Text, false),       KX20_FIELD(ispPassword, Text, true),
    KX20_FIELD(ispPhone, Text, false),      KX20_FIELD(dhcpFlag, Flag, false),
    KX20_FIELD(dhcpStart, Text, false),     KX20_FIELD(dhcpEnd, Text, false),
    KX20_FIELD(dhcpLease, Text, false),     KX20_FIELD(fixedIpFlag, Flag, false),
    KX20_FIELD(internetIp, Text, false),    KX20_FIELD(internetMask, Text, false),
    KX20_FIELD(ispGateway, Text, false),    KX20_FIELD(mirrorFlag, Flag, false),
    KX20_FIELD(cleanDiskFlag, Flag, false), KX20_FIELD(language, Number, false),
    KX20_FIELD(operation, Number, false),   KX20_FIELD(adminPath, Text, false),
    KX20_FIELD(adminPassword, Text, true),
};

#undef KX20_FIELD

// The table names every byte of the record once, in order: each field starts where the one
// before it ends, the reserved bytes alone left out.
consteval bool CoversTheRecord()
{
    std::size_t next = 0;
    for (const RecordField& field : kFields) {
        if (next == offsetof(S, reserved))
            next += sizeof(S::reserved);
        if (field.offset != next)
            return false;
        next += field.width;
    }
    return next == kServerSettingsSize;
}
static_assert(CoversTheRecord(), "the table must name each byte but the reserved ones, in order");

const char* At(const ServerSettings& record, const RecordField& field)
{
    return reinterpret_cast<const char*>(&record) + field.offset;
}

char* At(ServerSettings& record, const RecordField& field)
{
    return reinterpret_cast<char*>(&record) + field.offset;
}

} // namespace

std::span<const RecordField> RecordFields()
{
    return kFields;
}

const RecordField* FindRecordField(std::string_view name)
{
    for (const RecordField& field : kFields) {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

std::string_view BytesOf(const ServerSettings& record, const RecordField& field)
{
    return {At(record, field), field.width};
}

std::string_view TextOf(const ServerSettings& record, const RecordField& field)
{
    const std::string_view whole = BytesOf(record, field);
    return whole.substr(0, whole.find('\0'));
}

bool StoreTextOf(ServerSettings& record, const RecordField& field, std::string_view bytes)
{
    if (bytes.size() >= field.width || bytes.find('\0') != std::string_view::npos)
        return false;
    char* text = At(record, field);
    std::memmove(text, bytes.data(), bytes.size());
    text[bytes.size()] = '\0';
    return true;
}

bool FlagOf(const ServerSettings& record, const RecordField& field)
{
    return At(record, field)[0] == '1';
}

void StoreFlagOf(ServerSettings& record, const RecordField& field, bool on)
{
    char* flag = At(record, field);
    flag[0] = on ? '1' : '0';
    flag[1] = '\0';
}

std::int32_t NumberOf(const ServerSettings& record, const RecordField& field)
{
    LeInt32 value;
    std::memcpy(&value, At(record, field), sizeof value);
    return value;
}

void StoreNumberOf(ServerSettings& record, const RecordField& field, std::int32_t value)
{
    LeInt32 bytes;
    bytes = value;
    std::memcpy(At(record, field), &bytes, sizeof bytes);
}
