// SPDX-License-Identifier: GPL-3.0-or-later
// Which file each operation sends, from the package chosen on the pages before.
#include <gtest/gtest.h>
#include <string_view>

#include "protocol/PackageChoice.h"
#include "protocol/PackageLookup.h"
#include "protocol/ServerSettings.h"

namespace {

TEST(PackageChoice, EachOperationSendsTheFileChosenForIt)
{
    const std::string lookup = FindPackageFile(".", kDefaultPackageName);
    const struct {
        const char* name;
        PackageChoice choice;
        std::int32_t operation;
        const char* description;
        std::string_view sent;
    } cases[] = {
        {"nothing chosen: the setup looks for setup.pkg", PackageChoice{}, kOpSetup, "x.pkg",
         lookup},
        {"nothing chosen: the firmware update takes the record's path", PackageChoice{},
         kOpFirmwareUpdate, "/srv/p.pch", "/srv/p.pch"},
        {"the update page's patch file, in full",
         {"/srv/a long folder/p.pch", false, kOpFirmwareUpdate},
         kOpFirmwareUpdate,
         "",
         "/srv/a long folder/p.pch"},
        {"a patch file is no package for the disk service",
         {"/srv/p.pch", false, kOpFirmwareUpdate},
         kOpDiskService,
         "/srv/p.pch",
         lookup},
        {"a package picked for the disk service is no patch file",
         {"/d/disk.pkg", true, kOpDiskService},
         kOpFirmwareUpdate,
         "/srv/p.pch",
         "/srv/p.pch"},
        {"a picked package is sent again",
         {"/d/disk.pkg", true, kOpDiskService},
         kOpDiskService,
         "setup.pkg",
         "/d/disk.pkg"},
        {"a file picked for the patch serves the disk service",
         {"/d/x.pkg", true, kOpFirmwareUpdate},
         kOpDiskService,
         "",
         "/d/x.pkg"},
        {"a file picked for the setup",
         {"/d/o.pkg", true, kOpSetup},
         kOpSetup,
         "setup.pkg",
         "/d/o.pkg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackagePathFor(c.choice, c.operation, c.description), c.sent) << c.name;
}

} // namespace
