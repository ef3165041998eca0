// SPDX-License-Identifier: GPL-3.0-or-later
// The server list's column widths: every text whole when the columns fit, the description
// cut first when they do not, then every column down to its title, so that all stay in view.
#include <gtest/gtest.h>

#include <vector>

#include "discovery/ServerColumns.h"

namespace {

TEST(ServerColumns, TheDescriptionGivesWayFirstThenEveryColumnDownToItsTitle)
{
    using Widths = std::vector<int>;
    const Widths titles = {30, 30, 30, 30};
    const struct {
        const char* what;
        Widths natural;
        int available;
        Widths widths;
    } cases[] = {
        {"they fit: the rest goes to the description", {80, 100, 70, 40}, 400, {80, 210, 70, 40}},
        {"exactly", {80, 100, 70, 40}, 290, {80, 100, 70, 40}},
        {"the description gives what is missing", {80, 300, 70, 40}, 390, {80, 200, 70, 40}},
        {"down to its title if need be", {80, 300, 70, 200}, 390, {80, 40, 70, 200}},
        {"then all give in proportion to what they have beyond the title",
         {200, 90, 150, 100},
         390,
         {157, 30, 120, 83}},
        {"no room at all: the titles, and the list scrolls", {80, 300, 70, 40}, 0, titles},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitColumnWidths(c.natural, titles, 1, c.available), c.widths) << c.what;
    // A title wider than its texts is no reason to widen the column beyond them.
    EXPECT_EQ(FitColumnWidths({80, 300}, {100, 30}, 1, 200), (Widths{80, 120}));
    EXPECT_EQ(FitColumnWidths({80, 100}, {30, 30}, 5, 400), (Widths{80, 100})) << "no such column";
}

} // namespace
