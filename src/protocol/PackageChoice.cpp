// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/PackageChoice.h"

#include "protocol/PackageLookup.h"
#include "protocol/ServerSettings.h"

std::string PackagePathFor(const PackageChoice& choice, std::int32_t operation,
                           std::string_view description)
{
    if (operation == kOpFirmwareUpdate)
        return choice.operation == kOpFirmwareUpdate ? choice.path : std::string(description);
    return choice.picked ? choice.path : FindPackageFile(".", kDefaultPackageName);
}
