// SPDX-License-Identifier: GPL-3.0-or-later
// The login dialog: its texts, the first Enter that only moves to the password, Cancel, and
// input that does not fit the login block.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

#include "discovery/CAuthDialog.h"
#include "platform/DialogIds.h"
#include "protocol/ServerSettings.h"
#include "support/ModalHelpers.h"

namespace {

QLineEdit* Edit(QWidget* dialog, DlgItemId id)
{
    return qobject_cast<QLineEdit*>(FindDlgItem(dialog, id));
}

// Runs a login dialog over `login` and calls `drive` once it is shown. A dialog that `drive`
// leaves open is cancelled, so no test can hang on it.
int RunDialog(LoginBlock& login, const std::function<void(QWidget*)>& drive)
{
    // Stays false if DoModal returns without the callback having run, which would otherwise let a
    // test's inner checks be skipped unnoticed.
    bool driven = false;
    AnswerNextModal([&](QWidget* modal) {
        if (modal->objectName() != QStringLiteral("dialog%1").arg(IDD_LOGIN))
            return false;
        driven = true;
        EXPECT_TRUE(ActivateModal(modal));
        drive(modal);
        if (modal->isVisible())
            QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    });
    // The modal handler has to be registered before this point, because DoModal does not return
    // until the dialog is closed.
    CAuthDialog dialog(login);
    const int result = dialog.DoModal(nullptr);
    EXPECT_TRUE(driven) << "the dialog was never shown";
    return result;
}

// Fills every byte, padding included, so that a later memcmp over the whole block is meaningful
// and any byte written by the dialog stands out. newServer is then given a definite 0 instead of
// the pattern.
LoginBlock Filled(char byte)
{
    LoginBlock login;
    std::memset(&login, byte, sizeof login);
    login.newServer = 0;
    return login;
}

TEST(AuthDialog, FirstEnterInTheUserNameOnlyMovesToThePasswordThenEnterConfirms)
{
    FakeMessageBox boxes;
    LoginBlock login = Filled('Z');
    const int result = RunDialog(login, [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Authentication"));
        EXPECT_EQ(qobject_cast<QPushButton*>(FindDlgItem(dialog, IDOK))->text(),
                  QStringLiteral("OK"));
        EXPECT_EQ(QApplication::focusWidget(), Edit(dialog, IDC_LOGIN_USER));
        QTest::keyClicks(Edit(dialog, IDC_LOGIN_USER), "admin");
        QTest::keyClick(Edit(dialog, IDC_LOGIN_USER), Qt::Key_Return);
        // A failed ASSERT leaves only this lambda. RunDialog then closes the dialog with Escape,
        // and the checks after it still run.
        ASSERT_TRUE(dialog->isVisible()) << "the first Enter closed the dialog";
        EXPECT_EQ(QApplication::focusWidget(), Edit(dialog, IDC_LOGIN_PASSWORD));
        QTest::keyClicks(Edit(dialog, IDC_LOGIN_PASSWORD), "kx20demo");
        QTest::keyClick(Edit(dialog, IDC_LOGIN_PASSWORD), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.shown.empty());
    // Each text with its NUL; the bytes after it keep their values.
    EXPECT_EQ(std::string(login.userName, 7), std::string("admin\0Z", 7));
    // The explicit length keeps the embedded NUL in the comparison: 8 letters, the NUL and one
    // untouched 'Z' make 10 bytes.
    EXPECT_EQ(std::string(login.password, 10), std::string("kx20demo\0Z", 10));
    EXPECT_EQ(login.userName[49], 'Z');
}

TEST(AuthDialog, CancelCopiesNothingEvenAfterThePasswordHadTheFocus)
{
    FakeMessageBox boxes;
    LoginBlock login = Filled('Z');
    const LoginBlock before = login;
    const int result = RunDialog(login, [](QWidget* dialog) {
        QTest::keyClicks(Edit(dialog, IDC_LOGIN_USER), "admin");
        Edit(dialog, IDC_LOGIN_PASSWORD)->setFocus();
        QTest::keyClicks(Edit(dialog, IDC_LOGIN_PASSWORD), "secret");
        qobject_cast<QPushButton*>(FindDlgItem(dialog, IDCANCEL))->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::memcmp(&login, &before, sizeof login), 0);
}

TEST(AuthDialog, InputLongerThanItsFieldInTheCodePageIsRefusedNeverCut)
{
    const QString kana10 = QString(10, QChar(0x30C6)); // 20 bytes in CP932
    struct Case {
        const char* name;
        int variant;
        QString user;
        QString password;
        bool accepted;
        const char* field; // named by the warning, in the language of the texts
        std::string storedPassword;
    } cases[] = {
        {"longest user name", 1033, QString(49, u'u'), QStringLiteral("pw"), true, "", "pw"},
        {"user name of 50", 1033, QString(50, u'u'), QStringLiteral("pw"), false, "user name", ""},
        {"longest password", 1033, QStringLiteral("u"), QString(21, u'p'), true, "",
         std::string(21, 'p')},
        {"password of 22", 1033, QStringLiteral("u"), QString(22, u'p'), false, "password", ""},
        {"20 bytes of kana", 1041, QStringLiteral("u"), kana10, true, "",
         [] {
             std::string s;
             for (int i = 0; i < 10; ++i)
                 s += "\x83\x65";
             return s;
         }()},
        {"22 bytes of kana", 1041, QStringLiteral("u"), kana10 + QChar(0x30C6), false, "パスワード",
         ""},
        {"kana without a byte form", 1033, QStringLiteral("u"), QStringLiteral("\u30c6"), false,
         "password", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedStringVariant variant(c.variant);
        FakeMessageBox boxes;
        LoginBlock login = Filled('Z');
        const LoginBlock before = login;
        bool openAfterOk = false;
        const int result = RunDialog(login, [&](QWidget* dialog) {
            Edit(dialog, IDC_LOGIN_USER)->setText(c.user);
            Edit(dialog, IDC_LOGIN_PASSWORD)->setFocus();
            Edit(dialog, IDC_LOGIN_PASSWORD)->setText(c.password);
            qobject_cast<QPushButton*>(FindDlgItem(dialog, IDOK))->click();
            openAfterOk = dialog->isVisible();
        });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(openAfterOk, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(FieldText(login.password), c.storedPassword);
            EXPECT_EQ(FieldText(login.userName), c.user.toStdString());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].caption, WarningCaption());
            EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
            EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(c.field)))
                << boxes.shown[0].text.toStdString();
            EXPECT_EQ(std::memcmp(&login, &before, sizeof login), 0);
        }
    }
}

} // namespace
