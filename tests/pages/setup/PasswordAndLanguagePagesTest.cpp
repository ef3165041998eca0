// SPDX-License-Identifier: GPL-3.0-or-later
// The administrator password page (Next only for two equal entries of six bytes or more) and
// the language page (default from the string table, the code page and path it stores).
#include <QListWidget>

#include "pages/setup/CLanguagePage.h"
#include "pages/setup/SetupPageFixture.h"

namespace {

// Runs the password and language pages inside a real wizard sheet and checks when Next is offered,
// what it stores and which page follows. Open builds a new wizard for a case and sets the record,
// the new-server flag and the step counter, so no case inherits entries from the one before. The
// tests then type or select, press Next or Back, and read the result from theSettings, the active
// page index and the step counter. A string table variant is put in place before Open, so the
// pages are built under it.
class PasswordPage : public SetupPageTest {};

TEST_F(PasswordPage, NextIsEnabledByEditsOfTheConfirmationOnly)
{
    struct Case {
        const char* name;
        QString password, confirm;
        bool confirmFirst;
        bool enabled;
    } cases[] = {
        {"six equal characters", "abcdef", "abcdef", false, true},
        {"five equal characters", "abcde", "abcde", false, false},
        {"letter case differs", "Secret", "secret", false, false},
        {"confirmation typed first", "abcdef", "abcdef", true, false},
        {"three two-byte characters", QStringLiteral("\u30c6\u30b9\u30c8"),
         QStringLiteral("\u30c6\u30b9\u30c8"), false, true},
    };
    ScopedStringVariant japanese(1041); // the record's code page counts kana as two bytes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(SetupPage::Password, AcceptedRecord(), 1, 7);
        EXPECT_FALSE(NextEnabled());
        // Typed character by character (an input method's commits for the kana).
        const auto typeInto = [this](DlgItemId id, const QString& text) {
            for (QChar ch : text)
                Edit(id)->insert(QString(ch));
        };
        if (c.confirmFirst) {
            typeInto(IDC_PASSWORD_CONFIRM, c.confirm);
            typeInto(IDC_PASSWORD, c.password);
        } else {
            typeInto(IDC_PASSWORD, c.password);
            typeInto(IDC_PASSWORD_CONFIRM, c.confirm);
        }
        EXPECT_EQ(NextEnabled(), c.enabled);
    }
}

TEST_F(PasswordPage, NextStoresThePasswordAsTypedAndEveryVisitStartsEmpty)
{
    Open(SetupPage::Password, AcceptedRecord(), 1, 7);
    EXPECT_EQ(Edit(IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Edit(IDC_PASSWORD_CONFIRM)->echoMode(), QLineEdit::Password);
    QTest::keyClicks(Edit(IDC_PASSWORD), " pass word ");
    QTest::keyClicks(Edit(IDC_PASSWORD_CONFIRM), " pass word ");
    ASSERT_TRUE(NextEnabled());
    // Once enabled Next stays so; with entries that differ it keeps the page silently.
    QTest::keyClick(Edit(IDC_PASSWORD_CONFIRM), Qt::Key_Backspace);
    EXPECT_TRUE(NextEnabled());
    w->sheet->PressNext();
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    EXPECT_EQ(TakeWarning(), QString());
    EXPECT_EQ(theSettings.adminPassword[0], '\0');
    QTest::keyClicks(Edit(IDC_PASSWORD_CONFIRM), " ");
    w->sheet->PressNext();
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Language);
    EXPECT_EQ(F(theSettings.adminPassword), " pass word ");
    EXPECT_EQ(theApp.m_nStep, 8);

    w->sheet->PressBack();
    ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    EXPECT_EQ(Edit(IDC_PASSWORD)->text(), QString());
    EXPECT_EQ(Edit(IDC_PASSWORD_CONFIRM)->text(), QString());
    EXPECT_FALSE(NextEnabled());
}

TEST_F(PasswordPage, APasswordTooLongForTheRecordIsRefusedNeverCut)
{
    // A masked box takes one character more than the field holds, so a pasted password that
    // is too long shows as too long at Next rather than being cut unseen.
    Open(SetupPage::Password, AcceptedRecord(), 1, 7);
    for (DlgItemId id : {IDC_PASSWORD, IDC_PASSWORD_CONFIRM}) {
        Edit(id)->setFocus();
        Edit(id)->insert(QString(130, u'p'));
        EXPECT_EQ(Edit(id)->text().size(), 122);
    }
    ASSERT_TRUE(NextEnabled());
    w->sheet->PressNext();
    EXPECT_EQ(TakeWarning(), QStringLiteral("The Password is too long: at most 121 characters."));
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    EXPECT_EQ(theSettings.adminPassword[0], '\0');

    ScopedStringVariant japanese(1041);
    Open(SetupPage::Password, AcceptedRecord(), 1, 7);
    const QString kana61 = QString(61, QChar(0x30C6)); // 122 bytes in CP932
    Type(IDC_PASSWORD, kana61);
    Type(IDC_PASSWORD_CONFIRM, kana61);
    ASSERT_TRUE(NextEnabled());
    w->sheet->PressNext();
    EXPECT_TRUE(TakeWarning().contains(QStringLiteral("121文字以内")));
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Password);
    EXPECT_EQ(theSettings.adminPassword[0], '\0');
    EXPECT_EQ(theApp.m_nStep, 7);

    Type(IDC_PASSWORD, kana61.left(60));
    Type(IDC_PASSWORD_CONFIRM, kana61.left(60));
    w->sheet->PressNext();
    EXPECT_EQ(w->sheet->GetActiveIndex(), SetupPage::Language);
    EXPECT_EQ(FieldText(theSettings.adminPassword).size(), 120u);
}

class LanguagePage : public SetupPageTest {
protected:
    // The list belongs to the current wizard, and Open destroys that wizard, so call this again
    // after each Open rather than keep the reference.
    CListBox& List() { return w->sheet->m_languagePage.m_list; }
};

TEST_F(LanguagePage, TheDefaultFollowsTheStringTablesLanguage)
{
    const std::pair<int, int> cases[] = {{1028, 0}, {1033, 2}, {1031, 3}, {1040, 4}, {1041, 5}};
    for (const auto& [variant, position] : cases) {
        SCOPED_TRACE(variant);
        ScopedStringVariant table(variant);
        Open(SetupPage::Language, AcceptedRecord(), 1, 8);
        EXPECT_EQ(List().GetCount(), 6);
        EXPECT_EQ(List().GetCurSel(), position);
    }
    // "English (U.S.)" is never the default.
    EXPECT_EQ(CLanguagePage::DefaultPosition(QStringLiteral("English (U.S.)")), 2);
}

TEST_F(LanguagePage, NextStoresTheCodePageAndPathOfTheChoice)
{
    struct Case {
        const char* text;
        int codePage;
        const char* path;
    } expected[] = {{"Chinese (Traditional)", 950, "adminc"},
                    {"English (U.S.)", 437, "admin"},
                    {"English", 850, "admin"},
                    {"German", 850, "adming"},
                    {"Italian", 850, "admini"},
                    {"Japanese", 932, "adminj"}};
    for (int position = 0; position < 6; ++position) {
        SCOPED_TRACE(position);
        ServerSettings record = AcceptedRecord();
        StoreText(record.adminPath, "previous!");
        record.language = 1252;
        Open(SetupPage::Language, record, 1, 8);
        EXPECT_EQ(List().GetText(position), QString::fromLatin1(expected[position].text));
        List().SetCurSel(position);
        w->sheet->PressNext();
        ASSERT_EQ(w->sheet->GetActiveIndex(), SetupPage::Finish);
        EXPECT_EQ(static_cast<int>(theSettings.language), expected[position].codePage);
        EXPECT_EQ(F(theSettings.adminPath), expected[position].path);
        EXPECT_EQ(theApp.m_nStep, 9);
    }
}

TEST_F(LanguagePage, TheChoiceOutlivesBackAndCannotBeClearedAndBackSkipsThePasswordPage)
{
    for (int newServer : {1, 0}) {
        SCOPED_TRACE(newServer);
        Open(SetupPage::Language, AcceptedRecord(), newServer, 8);
        auto* list = qobject_cast<QListWidget*>(List().GetSafeHwnd());
        ASSERT_NE(list, nullptr);
        const QRect italian = list->visualItemRect(list->item(4));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, italian.center());
        EXPECT_EQ(List().GetCurSel(), 4);
        // A click with Ctrl held leaves the row selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, italian.center());
        EXPECT_EQ(List().GetCurSel(), 4);

        w->sheet->PressBack();
        EXPECT_EQ(w->sheet->GetActiveIndex(),
                  newServer ? SetupPage::Password : SetupPage::InternetAddress);
        EXPECT_EQ(theApp.m_nStep, 7);
        ASSERT_TRUE(w->sheet->SetActivePage(SetupPage::Language));
        EXPECT_EQ(List().GetCurSel(), 4);
    }
}

} // namespace
