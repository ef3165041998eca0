// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/PackageLookup.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <memory>
#include <vector>

// Finds the spelling a folder really uses for a name, by comparing each entry with letter case
// folded.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char may hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string FindPackageFile(const std::string& folder, std::string_view name)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return std::string(name);
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir.get())) {
        if (SameIgnoringCase(entry->d_name, name))
            matches.emplace_back(entry->d_name);
    }
    if (matches.empty())
        return std::string(name);
    // readdir has no fixed order; with "Setup.pkg" and "SETUP.PKG" present, the latter wins even
    // if the former was asked for.
    return *std::min_element(matches.begin(), matches.end());
}
