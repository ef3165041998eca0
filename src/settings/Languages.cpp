// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Languages.h"

#include <QtGlobal>

namespace {

const Language kLanguages[] = {
    {QT_TRANSLATE_NOOP("Languages", "Chinese (Traditional)"), 950, "adminc"},
    {QT_TRANSLATE_NOOP("Languages", "English (U.S.)"), 437, "admin"},
    {QT_TRANSLATE_NOOP("Languages", "English"), 850, "admin"},
    {QT_TRANSLATE_NOOP("Languages", "German"), 850, "adming"},
    {QT_TRANSLATE_NOOP("Languages", "Italian"), 850, "admini"},
    {QT_TRANSLATE_NOOP("Languages", "Japanese"), 932, "adminj"},
};

} // namespace

std::span<const Language> Languages()
{
    return kLanguages;
}

int FindLanguage(int codePage, std::string_view adminPath)
{
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        // Both must match: 850 is shared by three languages, "admin" by two.
        if (kLanguages[i].codePage == codePage && adminPath == kLanguages[i].adminPath)
            return static_cast<int>(i);
    }
    return -1;
}

const Language& EnglishLanguage()
{
    return kLanguages[2];
}
