// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record's 8-bit texts as kx20ctl prints them (UTF-8) and takes them.

#include <string>
#include <string_view>

// The code page of the record's texts, the one the wizard uses in the same language variant
// (--lang, else the locale's): set once at the start, before any text is read or sent.
void SetCtlCodePage(const char* codePage);
const char* CtlCodePage();

// Record bytes in CtlCodePage() as UTF-8.
std::string ToUtf8(std::string_view recordBytes);
