// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The appliance's system languages, as the language page lists them: the code page it is
// sent as and the path of the administration pages in that language.

#include <span>
#include <string_view>

struct Language {
    const char* name; // English; shown in the user's language (context "Languages")
    int codePage;
    const char* adminPath;
};

// The six languages in list order.
std::span<const Language> Languages();
// The list position of the language with this code page and path, or -1.
int FindLanguage(int codePage, std::string_view adminPath);
// The entry named "English", which stands in where no language is chosen.
const Language& EnglishLanguage();
