// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks' command lines have in common.

#include <charconv>
#include <cstring>

// `text` as a whole decimal number from `min` to `max`, into `out`; false for anything else.
inline bool ParseCount(const char* text, int min, int max, int& out)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}
