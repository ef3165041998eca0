// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Languages.h"

namespace {

const Language kLanguages[] = {
    {"Chinese (Traditional)", 950, "adminc"},
    {"English (U.S.)", 437, "admin"},
    {"English", 850, "admin"},
    {"German", 850, "adming"},
    {"Italian", 850, "admini"},
    {"Japanese", 932, "adminj"},
};

} // namespace

std::span<const Language> Languages()
{
    return kLanguages;
}

int FindLanguage(int codePage, std::string_view adminPath)
{
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        if (kLanguages[i].codePage == codePage && adminPath == kLanguages[i].adminPath)
            return static_cast<int>(i);
    }
    return -1;
}

const Language& EnglishLanguage()
{
    return kLanguages[2];
}
