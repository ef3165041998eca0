// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts reaches the wizard's buttons and Qt's own message boxes: Japanese
// with the Japanese texts, English with every other variant.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/CPropertySheet.h"
#include "platform/CTranslations.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "support/ModalHelpers.h"

namespace {

// Checks that installing the translations for a variant changes the captions of the sheet's
// buttons and of a real Qt message box, and that removing them brings English back. Each row pairs
// a variant id with the captions expected for it, held as UTF-8. The test installs first and
// builds the sheet afterwards, then shows a box whose captions are read while it is open.
struct ButtonTexts {
    int variant;
    const char* back;
    const char* next;
    const char* finish;
    const char* cancel;
    const char* boxOk; // a message box's buttons
    const char* boxCancel;
};

// GoogleTest finds this by argument-dependent lookup and names a row by its variant id instead of
// dumping the struct's bytes.
void PrintTo(const ButtonTexts& texts, std::ostream* os)
{
    *os << texts.variant;
}

class Translations : public ::testing::TestWithParam<ButtonTexts> {};

TEST_P(Translations, SheetAndMessageBoxButtonsSpeakTheLanguageOfTheTexts)
{
    const ButtonTexts& c = GetParam();
    if (c.variant == 1041 &&
        !QFile::exists(CTranslations::QtTranslationsFolder() + QStringLiteral("/qtbase_ja.qm"))) {
        // Only the presence of CI counts, not its value. There a missing file fails the test,
        // elsewhere it skips it; both macros return from the test at once.
        if (std::getenv("CI") != nullptr)
            FAIL() << "Qt's Japanese translation is missing (Debian's qt6-translations-l10n)";
        GTEST_SKIP() << "Qt's Japanese translation is missing (Debian's qt6-translations-l10n)";
    }
    CTranslations translations;
    ASSERT_TRUE(translations.Install(c.variant));

    CPropertySheet sheet(QStringLiteral("Sheet"), nullptr, 0);
    EXPECT_EQ(sheet.BackButton()->text(), QString::fromUtf8(c.back));
    EXPECT_EQ(sheet.NextButton()->text(), QString::fromUtf8(c.next));
    EXPECT_EQ(sheet.FinishButton()->text(), QString::fromUtf8(c.finish));
    EXPECT_EQ(sheet.CancelButton()->text(), QString::fromUtf8(c.cancel));

    // The real message box, answered with its Cancel button.
    QString ok, cancel;
    // Has to be set up before Show, which returns only once the box is answered. The captions are
    // copied out here, while the box is sure to exist.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return false;
        ok = box->button(QMessageBox::Ok)->text();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
        return true;
    });
    EXPECT_EQ(Services::MessageBox().Show(&sheet, QStringLiteral("Text"), QStringLiteral("Caption"),
                                          MB_OKCANCEL),
              IDCANCEL);
    EXPECT_EQ(ok, QString::fromUtf8(c.boxOk));
    EXPECT_EQ(cancel, QString::fromUtf8(c.boxCancel));

    // Taken out again, everything is English.
    translations.Remove();
    // A new sheet, built after the removal; the captions of the earlier one are not looked at
    // again.
    CPropertySheet english(QStringLiteral("Sheet"), nullptr, 0);
    EXPECT_EQ(english.NextButton()->text(), QStringLiteral("&Next >"));
}

// The expected captions are the same for every variant but 1041, so only the id varies.
constexpr ButtonTexts kEnglish(int variant)
{
    return {variant, "< &Back", "&Next >", "&Finish", "&Cancel", "OK", "Cancel"};
}

INSTANTIATE_TEST_SUITE_P(Variants, Translations,
                         ::testing::Values(ButtonTexts{1041, "< 戻る(&B)", "次へ(&N) >", "完了(&F)",
                                                       "キャンセル", "OK", "キャンセル"},
                                           kEnglish(1028), kEnglish(1031), kEnglish(1040),
                                           kEnglish(1033)),
                         [](const ::testing::TestParamInfo<ButtonTexts>& info) {
                             // Becomes the last part of the test's name, so it has to be unique
                             // among the rows.
                             return std::to_string(info.param.variant);
                         });

} // namespace
