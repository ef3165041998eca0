// SPDX-License-Identifier: GPL-3.0-or-later
// Appliance texts as kx20ctl prints them: every control character as a visible escape, and
// table columns measured in the columns the terminal shows.
#include <gtest/gtest.h>

#include "ctl/TerminalText.h"

namespace {

TEST(TerminalText, ControlCharactersBecomeVisibleEscapes)
{
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"nas-01 caf\u00e9 \u6771\u4eac", "nas-01 caf\u00e9 \u6771\u4eac"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        // C1 controls (a single-byte CSI), line separators and the marks that reorder text.
        {"\u009b2J", "\\u009b2J"},
        {"a\u2028b\u202egnp.exe", "a\\u2028b\\u202egnp.exe"},
        // Bytes that are not UTF-8.
        {"bad\xff\xc3", "bad\ufffd\ufffd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.shown);
        // What was shown once is shown the same again.
        EXPECT_EQ(TerminalText(c.shown), c.shown);
    }
    EXPECT_EQ(TerminalLines("one \x1b[2J\ntwo\r\n"), "one \\x1b[2J\ntwo\\r\n");
}

TEST(TerminalText, WidthCountsTheColumnsShown)
{
    EXPECT_EQ(TerminalWidth("nas"), 3u);
    EXPECT_EQ(TerminalWidth("caf\u00e9"), 4u);
    EXPECT_EQ(TerminalWidth("cafe\u0301"), 4u);            // a combining accent takes none
    EXPECT_EQ(TerminalWidth("\u6771\u4eac-01"), 7u);       // kanji take two each
    EXPECT_EQ(TerminalWidth("\uff83\uff7d\uff84"), 3u);    // half-width katakana one
    EXPECT_EQ(TerminalWidth(TerminalText("\x1b[1m")), 7u); // "\x1b[1m" as shown
}

} // namespace
