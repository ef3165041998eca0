// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <cctype>

// Converts between 8-bit bytes and two printable forms, JSON text and hex digits, with an encoder
// and a decoder for each. The JSON pair maps a byte to the code point of the same number, so bytes
// from 0x80 up take two UTF-8 bytes. Both decoders give up with nullopt at the first bad input
// instead of returning a partial result.
std::optional<std::string> BytesFromJsonText(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        // Only two-byte sequences reach U+0080..U+07FF; of those only lead bytes 0xC2 and 0xC3
        // stay at or below U+00FF.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // The lead byte gives the top two bits and the next byte the low six: 0xC3 0xA9 becomes
        // 0xC0 | 0x29 = 0xE9.
        bytes += static_cast<char>(((c & 0x1F) << 6) | (next & 0x3F));
        ++i;
    }
    return bytes;
}

std::string JsonTextFromBytes(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string HexFromBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (const char c : hex) {
        // White space is skipped only while no high digit is waiting, so "4f 0a" is accepted but
        // in "4 f" the space reaches HexValue and fails.
        if (high < 0 && std::isspace(static_cast<unsigned char>(c)))
            continue;
        const int v = HexValue(c);
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    // A high digit left without its partner means an odd number of digits.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}
