// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Record and datagram texts are 8-bit bytes. JSON (configuration, trace, state) holds them as
// text whose characters U+0000 to U+00FF stand for the bytes 0x00 to 0xFF, so every byte can be
// written ("\u00e9" is the byte 0xE9) and every byte read back can be shown.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The bytes that a JSON text (UTF-8) stands for; nothing when it holds a character above
// U+00FF or is not valid UTF-8.
std::optional<std::string> BytesFromJsonText(std::string_view utf8);

// The JSON text (UTF-8) for these bytes.
std::string JsonTextFromBytes(std::string_view bytes);

// Hex digits, two per byte, lower case.
std::string HexFromBytes(std::span<const std::uint8_t> bytes);

// The bytes of a hex text; white space between the digit pairs is ignored. Nothing when a
// character is not a hex digit or the digits do not pair up.
std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view hex);
