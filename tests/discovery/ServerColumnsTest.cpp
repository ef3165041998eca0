// SPDX-License-Identifier: GPL-3.0-or-later
// The server list's column widths: every text whole when the columns fit, the description
// cut first when they do not.
#include <gtest/gtest.h>

#include <vector>

#include "discovery/ServerColumns.h"

namespace {

TEST(ServerColumns, TheDescriptionTakesTheRoomLeftOrGivesWayDownToAThird)
{
    using Widths = std::vector<int>;
    const struct {
        const char* what;
        Widths natural;
        int available;
        Widths widths;
    } cases[] = {
        {"they fit: the rest goes to the description", {80, 100, 70, 40}, 400, {80, 210, 70, 40}},
        {"exactly", {80, 100, 70, 40}, 290, {80, 100, 70, 40}},
        {"the description gives what is missing", {80, 300, 70, 40}, 390, {80, 200, 70, 40}},
        {"but no more than down to a third", {80, 300, 70, 200}, 390, {80, 130, 70, 200}},
        {"a short description stays whole", {200, 90, 150, 100}, 390, {200, 90, 150, 100}},
        {"no room at all", {80, 300, 70, 40}, 0, {80, 0, 70, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitColumnWidths(c.natural, 1, c.available), c.widths) << c.what;
    EXPECT_EQ(FitColumnWidths({80, 100}, 5, 400), (Widths{80, 100})) << "no such column";
}

} // namespace
