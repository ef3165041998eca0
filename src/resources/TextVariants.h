// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language variants of the program's texts, and the one a locale chooses: for the wizard's
// string tables and for kx20ctl, which reads the appliance's texts in that variant's code page.

#include <QString>
#include <vector>

// The variants the program ships, by resource name.
struct StringVariant {
    int id;           // 1028, 1031, 1040, 1041, or 1033 for the English fallback
    const char* name; // resource name under :/strings/
    // The language (a Qt language code) whose translations of the texts outside the tables go
    // with the variant, when the program has them; nullptr: those texts stay English.
    const char* language = nullptr;
};
const std::vector<StringVariant>& StringVariants();

// Chooses the variant for a locale name such as "de_DE.UTF-8" or "ja": zh_TW -> 1028,
// de -> 1031, it -> 1040, ja -> 1041, anything else 1033.
int VariantForLocale(const QString& locale);
// The locale name that governs messages: LC_ALL, else LC_MESSAGES, else LANG.
QString MessagesLocaleFromEnvironment();
