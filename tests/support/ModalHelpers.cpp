// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ModalHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/DialogIds.h"
#include "resources/ResourceIds.h"

QString WarningCaption()
{
    return QCoreApplication::translate("CWizardPage", "Warning");
}

int FakeMessageBox::Show(QWidget* /*owner*/, const QString& text, const QString& caption,
                         unsigned type)
{
    shown.push_back({text, caption, type});
    if (onShow)
        onShow(shown.back());
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

::testing::AssertionResult FakeMessageBox::OnlyWarning(const QString& text) const
{
    if (shown.size() == 1 && shown[0].text == text && shown[0].caption == WarningCaption() &&
        shown[0].type == MB_ICONEXCLAMATION)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "expected only the warning \"" << text.toStdString() << "\"; shown " << shown.size()
           << ":";
    for (const ShownMessage& box : shown)
        result << " [" << box.caption.toStdString() << ", type " << box.type << "] \""
               << box.text.toStdString() << "\"";
    return result;
}

std::optional<QString> FakeFileDialog::GetOpenFileName(QWidget*, const QString& filter,
                                                       const QString& defaultExt)
{
    calls.push_back({filter, defaultExt});
    if (answers.empty())
        return std::nullopt;
    // Copied before the erase, which would invalidate a reference to the front. A queued nullopt
    // also means cancel: {nullopt, path} cancels the first dialog and answers the second.
    const std::optional<QString> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

std::optional<QString> FakeFileDialog::GetSaveFileName(QWidget*, const QString&, const QString&,
                                                       const QString& suggestedName)
{
    saveSuggestions.push_back(suggestedName);
    if (saveAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = saveAnswers.front();
    saveAnswers.erase(saveAnswers.begin());
    return answer;
}

ScopedStringVariant::ScopedStringVariant(int variant)
{
    Services::SelectStringVariant(variant);
}
ScopedStringVariant::~ScopedStringVariant()
{
    // Selects 1033 whatever was active before, so the end of an inner scope also ends the outer
    // one's choice.
    Services::SelectStringVariant(1033);
}

void AnswerNextModal(const std::function<bool(QWidget*)>& answer, int timeoutMs)
{
    auto* timer = new QTimer(qApp);
    // Shared with the lambda, because the clock must outlive this function, which returns before
    // the first tick.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, answer, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        // The time limit is looked at only when there is no modal or the answer declined it, so a
        // match on a late tick still counts.
        if ((modal != nullptr && answer(modal)) || clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

bool ActivateModal(QWidget* modal, int timeoutMs)
{
    return QTest::qWaitFor(
        [modal] {
            if (!modal->isActiveWindow())
                modal->activateWindow();
            return modal->isActiveWindow();
        },
        timeoutMs);
}

void AnswerLoginDialog(std::optional<std::string> user, std::string password, QStringList* seen,
                       int timeoutMs)
{
    AnswerNextModal(
        [user = std::move(user), password = std::move(password), seen](QWidget* modal) {
            if (modal->objectName() != QStringLiteral("dialog%1").arg(IDD_LOGIN))
                return false;
            // A failed expectation is recorded without returning, so the lines below still run and
            // close the dialog instead of leaving the test blocked in it.
            EXPECT_TRUE(ActivateModal(modal));
            auto* userBox = qobject_cast<QLineEdit*>(FindDlgItem(modal, IDC_LOGIN_USER));
            auto* passwordBox = qobject_cast<QLineEdit*>(FindDlgItem(modal, IDC_LOGIN_PASSWORD));
            // Taken before the fields are overwritten. The list must still exist when the timer
            // fires, after AnswerLoginDialog has returned.
            if (seen != nullptr)
                *seen = {userBox->text(), passwordBox->text()};
            if (user) {
                userBox->setText(QString::fromStdString(*user));
                passwordBox->setFocus();
                passwordBox->setText(QString::fromStdString(password));
                qobject_cast<QPushButton*>(FindDlgItem(modal, IDOK))->click();
            }
            if (modal->isVisible()) // cancelled, or refused by the dialog
                QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        },
        timeoutMs);
}
