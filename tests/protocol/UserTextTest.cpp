// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol's texts for people: English without a lookup, the lookup's text with one, and
// patterns whose values a translation may put in any order.
#include <gtest/gtest.h>

#include "protocol/UserText.h"

namespace {

TEST(UserText, FillTextPutsEachValueWhereItsNumberStands)
{
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    } cases[] = {
        {"The request did not reach %1 on %2: %3.",
         {"a:7788", "eth0", "why"},
         "The request did not reach a:7788 on eth0: why."},
        // A translation orders them as its language does.
        {"要求が%2から%1に届きませんでした（%3）。",
         {"a:7788", "eth0", "why"},
         "要求がeth0からa:7788に届きませんでした（why）。"},
        // Other percent signs stay; a value is never read as a pattern.
        {"users %1 %, %0 and %9", {"50"}, "users 50 %, %0 and %9"},
        {"%1%2", {"%2", "x"}, "%2x"},
        {"ends with %", {}, "ends with %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(UserText, TheSourceUnlessTheLookupHasATextForIt)
{
    EXPECT_EQ(UserText("ResultText", "Error"), "Error");
    SetUserTextLookup([](const char* context, const char* source) -> std::string {
        return std::string_view(context) == "ResultText" && std::string_view(source) == "Error"
                   ? "エラー"
                   : "";
    });
    EXPECT_EQ(UserText("ResultText", "Error"), "エラー");
    EXPECT_EQ(UserText("ResultText", "Information"), "Information");
    EXPECT_EQ(UserText("CComm", "Error"), "Error");
    SetUserTextLookup(nullptr);
    EXPECT_EQ(UserText("ResultText", "Error"), "Error");
}

} // namespace
