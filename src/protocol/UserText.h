// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts the protocol composes for people pass through one lookup, so that a program can show
// them in its user's language: kx20-setup installs one over Qt's translators, while kx20ctl
// and the emulator install none and keep the English sources. The translation tools collect
// the sources from UserText() calls and USER_TEXT_NOOP marks, by context.

#include <initializer_list>
#include <string>
#include <string_view>

// Marks a source text where it is defined, for a caller that looks it up where it shows it.
#define USER_TEXT_NOOP(context, text) text

// Gives the text of `source` (UTF-8) in the user's language, or nothing to keep the source.
using UserTextLookup = std::string (*)(const char* context, const char* source);

// Installs the lookup for every later UserText(); nullptr keeps the sources.
void SetUserTextLookup(UserTextLookup lookup);

// The text of `source` in the user's language: what the lookup gives, else `source`.
std::string UserText(const char* context, const char* source);

// `pattern` with %1 ... %9 replaced by args[0] ... args[8], as a translation may order them; any
// other '%' stays as it is.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args);
