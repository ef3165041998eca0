#include "support/ModalHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "platform/DialogIds.h"

int FakeMessageBox::Show(QWidget* /*owner*/, const QString& text, const QString& caption,
                         unsigned type)
{
    shown.push_back({text, caption, type});
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

ScopedStringVariant::ScopedStringVariant(int variant)
{
    Services::SelectStringVariant(variant);
}
ScopedStringVariant::~ScopedStringVariant()
{
    Services::SelectStringVariant(1033);
}

void AnswerNextModal(const std::function<bool(QWidget*)>& answer, int timeoutMs)
{
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, answer, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal != nullptr && answer(modal)) || clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
