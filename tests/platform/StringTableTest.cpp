// SPDX-License-Identifier: GPL-3.0-or-later
// The string-table format and the tables the program ships.
#include <QSet>
#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

namespace {

// Parses small tables written in place to pin down which lines CStringTable accepts, then loads
// the shipped tables and checks them against the ids and text shapes the program counts on. A
// refused table gives an empty result and an error text, so the tests check the result before they
// read from it. The shipped variants are held against kStringIds and against the English table.
// The last test maps locale names to variant ids.
TEST(StringTable, ParsesEntriesEscapesAndOverrides)
{
    QString error;
    const auto base = CStringTable::Parse(QStringLiteral("@variant 1033\n"
                                                         "# a comment\n"
                                                         "\n"
                                                         "1 \"Host Name\"\n"
                                                         "5 \"English\"\n"
                                                         "9 \"a\\nb \\\"c\\\" \\\\ \\t\"  # note\n"
                                                         "33 \" leading and trailing \"\r\n"),
                                          &error);
    ASSERT_TRUE(base) << error.toStdString();
    EXPECT_EQ(base->VariantId(), 1033);
    EXPECT_EQ(base->Load(1), QStringLiteral("Host Name"));
    EXPECT_EQ(base->Load(9), QStringLiteral("a\nb \"c\" \\ \t"));
    EXPECT_EQ(base->Load(33), QStringLiteral(" leading and trailing "));
    EXPECT_EQ(base->Load(6), QString()); // absent ids load as empty text
    // The base is handed in as a table. Id 5 is replaced, while id 1, which the new table does not
    // name, still comes from the base.
    const auto over = CStringTable::Parse(
        QStringLiteral("@variant 1031\n@base english\n5 \"German\"\n"), &error, &*base);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->VariantId(), 1031);
    EXPECT_EQ(over->Load(5), QStringLiteral("German"));
    EXPECT_EQ(over->Load(1), QStringLiteral("Host Name"));
}

TEST(StringTable, RefusesMalformedLines)
{
    for (const char* bad : {"1 Host", "1 \"open", "x \"text\"", "1 \"bad \\q escape\"",
                            "1 \"text\" junk", "@variant", "@colour blue", "70000 \"big\""}) {
        QString error;
        EXPECT_FALSE(CStringTable::Parse(QString::fromUtf8(bad), &error)) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 1"))) << bad;
    }
}

TEST(StringTable, EveryShippedVariantHoldsExactlyTheProgramsIds)
{
    const QSet<int> wanted(std::begin(kStringIds), std::end(kStringIds));
    // Looked up with at(), which throws for an unknown id, so a newly shipped variant needs an
    // entry here.
    const std::map<int, QString> language = {{1028, QStringLiteral("中文")},
                                             {1031, QStringLiteral("German")},
                                             {1040, QStringLiteral("Italian")},
                                             {1041, QStringLiteral("日本語")},
                                             {1033, QStringLiteral("English")}};
    const auto english = CStringTable::LoadResource(QStringLiteral("english"));
    ASSERT_TRUE(english);
    for (const StringVariant& v : StringVariants()) {
        QString error;
        const auto table = CStringTable::LoadResource(QString::fromLatin1(v.name), &error);
        ASSERT_TRUE(table) << v.name << ": " << error.toStdString();
        EXPECT_EQ(table->VariantId(), v.id);
        const QList<int> ids = table->Ids();
        // Compared as sets: order does not matter, but a missing id fails as much as an extra one.
        EXPECT_EQ(QSet<int>(ids.begin(), ids.end()), wanted) << v.name;
        EXPECT_EQ(table->Load(IDS_LANGUAGE_NAME), language.at(v.id));
        // The English variants differ in the language name only.
        if (v.id != 1041) {
            for (int id : wanted) {
                if (id != IDS_LANGUAGE_NAME) {
                    EXPECT_EQ(table->Load(id), english->Load(id)) << v.name << " " << id;
                }
            }
        }
    }
}

// The digit is found by its distance from the colon. In an English text such as "Step 1 :" the
// colon is at index 7, the space at 6 and the digit at 5. The Japanese texts use the full-width
// colon U+FF1A with the digit directly before it.
TEST(StringTable, StepTextsHoldTheirDigitWhereTheStepLabelLooksForIt)
{
    const int stepIds[] = {
        IDS_STEP_WELCOME,  IDS_STEP_SERVER_LIST, IDS_STEP_HOST,     IDS_STEP_LAN,    IDS_STEP_ISP,
        IDS_STEP_INTERNET, IDS_STEP_PASSWORD,    IDS_STEP_LANGUAGE, IDS_STEP_SELECT, IDS_STEP_DISK,
        IDS_STEP_BACKUP,   IDS_STEP_RESTORE,     IDS_STEP_UPDATE,   IDS_STEP_FINISH};
    const auto english = CStringTable::LoadResource(QStringLiteral("english"));
    const auto japanese = CStringTable::LoadResource(QStringLiteral("1041"));
    ASSERT_TRUE(english && japanese);
    for (int id : stepIds) {
        const QString en = english->Load(id);
        const qsizetype colon = en.indexOf(u':');
        // indexOf gives -1 when there is no colon; stopping here keeps the index colon - 2 below
        // from going negative.
        ASSERT_GE(colon, 2) << id;
        EXPECT_TRUE(en[colon - 2].isDigit()) << en.toStdString();
        EXPECT_EQ(en[colon - 1], u' ') << en.toStdString();
        const QString ja = japanese->Load(id);
        EXPECT_EQ(ja.indexOf(u':'), -1) << ja.toStdString();
        const qsizetype wide = ja.indexOf(QChar(0xFF1A));
        ASSERT_GE(wide, 1) << id;
        EXPECT_TRUE(ja[wide - 1].isDigit()) << ja.toStdString();
    }
    EXPECT_EQ(japanese->Load(IDS_COMPLETE), QStringLiteral("正常終了!"));
    // The spaces on both sides belong to the text and have to survive loading.
    EXPECT_EQ(english->Load(IDS_COMPLETE), QStringLiteral("          Complete !!!          "));
}

// The country counts for Chinese, where zh_TW gives 1028 but zh_CN falls back to 1033. It does not
// for German, where de_DE and de_AT both give 1031. Suffixes such as .UTF-8 and @euro do not
// disturb the choice.
TEST(StringTable, TheLocaleChoosesTheVariant)
{
    struct Case {
        const char* locale;
        int variant;
    } cases[] = {{"zh_TW.UTF-8", 1028}, {"zh_CN.UTF-8", 1033}, {"de_DE.UTF-8", 1031},
                 {"de_AT", 1031},       {"it_IT@euro", 1040},  {"ja_JP.UTF-8", 1041},
                 {"en_GB.UTF-8", 1033}, {"C", 1033},           {"", 1033}};
    for (const Case& c : cases)
        EXPECT_EQ(VariantForLocale(QString::fromUtf8(c.locale)), c.variant) << c.locale;
}

} // namespace
