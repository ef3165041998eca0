// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record's 8-bit texts as kx20ctl prints them (UTF-8) and takes them.

#include <string>
#include <string_view>

// The code page of the record's texts: kx20ctl speaks English, as the wizard's English texts.
inline constexpr const char* kCtlCodePage = "CP1252";

// Record bytes in kCtlCodePage as UTF-8.
std::string ToUtf8(std::string_view recordBytes);
