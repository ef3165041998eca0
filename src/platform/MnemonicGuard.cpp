// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MnemonicGuard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

bool IsMnemonic(const QString& text, int key)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return !mnemonic.isEmpty() && mnemonic[0].key() == key;
}

class MnemonicGuardFilter final : public QObject {
public:
    explicit MnemonicGuardFilter(QWidget* window) : QObject(window), m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || m_window == nullptr)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != m_window)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        // A live mnemonic has been taken as a shortcut before the press reaches a widget: any
        // press that gets here names a control that cannot take it now.
        for (const QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) {
            if (IsMnemonic(button->text(), key->key()))
                return true;
        }
        for (const QLabel* label : m_window->findChildren<QLabel*>()) {
            if (label->buddy() != nullptr && IsMnemonic(label->text(), key->key()))
                return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

void GuardMnemonics(QWidget* window)
{
    new MnemonicGuardFilter(window);
}
