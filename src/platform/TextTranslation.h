// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own translations of the texts that are not in the string tables: the sheet's
// buttons, the names screen readers read for controls without a text of their own, and the
// few messages the program words itself. Data, like the string tables: the resources hold them.

#include <span>
#include <string_view>

struct TextTranslation {
    const char* context; // the class whose tr() asks, or "DialogTemplate" for template texts
    const char* source;  // the English text, as the code passes it
    const char* text;    // the translation (UTF-8)
};

// The translations into `language` (a Qt language code such as "ja"); empty when there are none.
std::span<const TextTranslation> FindTextTranslations(std::string_view language);
