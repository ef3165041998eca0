// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The administrator password rule: at least six bytes in the record's code page, typed twice
// alike. The password page enables Next only then; it has no warning of its own.

#include <QString>
#include <cstddef>

inline constexpr std::size_t kMinAdminPasswordBytes = 6;
inline constexpr const char* kShortAdminPasswordText =
    "The administrator password must be at least six characters long.";

// The length of `text` in bytes of `codePage`; a text without a byte form there is measured
// in UTF-8 (storing it is refused with its own message).
std::size_t RecordByteLength(const QString& text, const char* codePage);
