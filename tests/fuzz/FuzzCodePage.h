// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The code page a fuzz input picks with its first byte: one of each kind the string variants
// use (Japanese, Traditional Chinese, the Western one).

#include <cstdint>

#include "settings/CodePage.h"

inline const char* FuzzCodePage(std::uint8_t pick)
{
    static const char* const kCodePages[] = {CodePageForVariant(1041), CodePageForVariant(1028),
                                             CodePageForVariant(1033)};
    return kCodePages[pick % 3];
}
