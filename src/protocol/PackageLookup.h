// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the package file as users name it: Linux file names are case-sensitive, but the
// wizard's messages spell the package "Setup.pkg" and people copy it as SETUP.PKG.

#include <string>
#include <string_view>

// Whether the two texts are equal in any ASCII letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The name of the entry of `folder` that equals `name` in any ASCII letter case (the first in
// byte order when several do); `name` itself when none does or the folder cannot be read.
std::string FindPackageFile(const std::string& folder, std::string_view name);
