// SPDX-License-Identifier: GPL-3.0-or-later
// Code-page text: byte forms of the three code pages, refusal of what has none, and reading
// of invalid bytes.
#include <gtest/gtest.h>

#include "settings/CodePage.h"

namespace {

TEST(CodePage, VariantsUseTheirCodePages)
{
    EXPECT_STREQ(CodePageForVariant(1041), "CP932");
    EXPECT_STREQ(CodePageForVariant(1028), "CP950");
    for (int other : {1031, 1040, 1033, 0})
        EXPECT_STREQ(CodePageForVariant(other), "CP1252") << other;
}

TEST(CodePage, TextConvertsBothWaysWithWholeCharacters)
{
    struct Case {
        const char* codePage;
        QString text;
        std::string bytes;
    } cases[] = {
        {"CP1252", QStringLiteral("Caf\u00e9 \u20ac"), "Caf\xE9 \x80"},
        {"CP932", QStringLiteral("\u30c6\u30b9\u30c8a"),
         "\x83\x65\x83\x58\x83\x67"
         "a"},
        // CP932 keeps the backslash a backslash (a Shift-JIS table would make it a yen sign).
        {"CP932", QStringLiteral("a\\b"), "a\\b"},
        {"CP950", QStringLiteral("\u4e2d\u6587"), "\xA4\xA4\xA4\xE5"},
        {"CP1252", QString(), ""},
    };
    for (const Case& c : cases) {
        const auto bytes = ToCodePage(c.text, c.codePage);
        ASSERT_TRUE(bytes.has_value()) << c.codePage << " " << c.text.toStdString();
        EXPECT_EQ(*bytes, c.bytes) << c.codePage;
        EXPECT_EQ(FromCodePage(c.bytes, c.codePage), c.text) << c.codePage;
    }
}

TEST(CodePage, TextWithoutAByteFormIsRefused)
{
    EXPECT_FALSE(ToCodePage(QStringLiteral("\u30c6"), "CP1252").has_value());
    EXPECT_FALSE(ToCodePage(QStringLiteral("ok\U0001F600"), "CP932").has_value());
    EXPECT_FALSE(ToCodePage(QStringLiteral("x"), "NO-SUCH-CODE-PAGE").has_value());
}

TEST(CodePage, InvalidBytesReadAsReplacementCharacters)
{
    const QString rep(QChar::ReplacementCharacter);
    // 0x81 is unassigned in CP1252; a lone CP932 lead byte at the end is incomplete.
    EXPECT_EQ(FromCodePage("a\x81z", "CP1252"), QStringLiteral("a") + rep + QStringLiteral("z"));
    EXPECT_EQ(FromCodePage("ab\x83", "CP932"), QStringLiteral("ab") + rep);
    EXPECT_EQ(FromCodePage("\xFF\xFF", "CP932"), rep + rep);
    EXPECT_EQ(FromCodePage("ab", "NO-SUCH-CODE-PAGE"), rep + rep);
}

} // namespace
