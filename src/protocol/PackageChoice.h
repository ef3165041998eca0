// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The package file chosen for an operation, as one value: the firmware update page chooses
// the patch file, the finish page's file dialog replaces a missing or invalid package, and
// kx20ctl takes --package. The wizard keeps one of them for all its pages.

#include <cstdint>
#include <string>
#include <string_view>

// The package the setup and the disk service look for in the current folder.
inline constexpr const char* kDefaultPackageName = "setup.pkg";

struct PackageChoice {
    std::string path;            // in full, as the file system names it
    bool picked = false;         // picked in place of setup.pkg (file dialog, --package)
    std::int32_t operation = -1; // the operation it was chosen for; -1 before any choice
};

// The file that `operation` sends. The firmware update sends the patch file chosen for it, or
// the record's `description` when none was; a package picked for another operation is no
// patch file. The setup and the disk service send a picked package, whatever operation it was
// picked for, and otherwise setup.pkg of the current folder in any letter case.
std::string PackagePathFor(const PackageChoice& choice, std::int32_t operation,
                           std::string_view description);
