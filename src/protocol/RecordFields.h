// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings record's fields by name: what profiles, reviews, the command line and the
// emulator's configuration and trace call them (the record's own field names), their kind and
// their place in the record. Plain data: the one table of the layout besides the struct itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/ServerSettings.h"

enum class FieldType {
    Text,   // NUL-terminated code-page text
    Flag,   // "1" or "0"
    Number, // 32-bit little-endian integer
};

struct RecordField {
    const char* name; // "hostName"
    FieldType type;
    std::size_t offset; // from the start of the record
    std::size_t width;  // in bytes; a text holds width - 1 bytes and its NUL
    bool secret;        // a password: its text is never shown
};

// Every named field, in record order (the two reserved bytes have no name).
std::span<const RecordField> RecordFields();
// The field of that name (exact case), or nullptr.
const RecordField* FindRecordField(std::string_view name);

// All `width` bytes of the field, whatever they hold.
std::string_view BytesOf(const ServerSettings& record, const RecordField& field);
// A text field up to its NUL (the whole width when it has none).
std::string_view TextOf(const ServerSettings& record, const RecordField& field);
// Stores the bytes and a NUL, the bytes after it left as they were; false and nothing
// written when they do not fit or hold a NUL (StoreText's rule).
bool StoreTextOf(ServerSettings& record, const RecordField& field, std::string_view bytes);
// A flag is set when its first byte is '1'.
bool FlagOf(const ServerSettings& record, const RecordField& field);
// Writes "1" or "0" with its NUL; the other bytes keep their values.
void StoreFlagOf(ServerSettings& record, const RecordField& field, bool on);
std::int32_t NumberOf(const ServerSettings& record, const RecordField& field);
void StoreNumberOf(ServerSettings& record, const RecordField& field, std::int32_t value);
