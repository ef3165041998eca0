// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelClick.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Lives as a child of the label: a left press and release inside it click the button.
class LabelClickFilter final : public QObject {
public:
    // The label is the parent, so the filter is destroyed together with it.
    LabelClickFilter(QLabel* label, QAbstractButton* button) : QObject(label), m_button(button)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = static_cast<QLabel*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick double click arrives as this event instead of a press;
        // without it, the second release would not click the button.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_bPressed = true;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_bPressed)
                break;
            // Cleared before the position is checked, so a release outside the label uses up the
            // press without a click.
            m_bPressed = false;
            if (m_button && m_button->isEnabled() && m_button->isVisible() &&
                label->rect().contains(mouse->position().toPoint())) {
                // click() does not move the focus as a real mouse click would, so that is done
                // here first, if the button accepts it.
                if (m_button->focusPolicy() & Qt::ClickFocus)
                    m_button->setFocus(Qt::MouseFocusReason);
                m_button->click();
            }
            break;
        }
        default:
            break;
        }
        // The event is only observed; the label still gets it.
        return false;
    }

private:
    QPointer<QAbstractButton> m_button;
    bool m_bPressed = false;
};

} // namespace

void ForwardLabelClicks(QLabel* label, QAbstractButton* button)
{
    new LabelClickFilter(label, button);
}
