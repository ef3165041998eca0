// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Decoration.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Marks widgets as pictures through a dynamic property, which an accessibility factory then looks
// up when Qt asks for a widget's interface. Marked widgets get an interface with the graphic role;
// others are left to Qt's usual choice.
constexpr char kDecorationProperty[] = "kx20Decoration";

// An image: no name, no actions, neither enabled nor disabled for whoever reads it.
class DecorationAccessible final : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The widget may really be disabled, and the base state would report that.
        s.disabled = false;
        s.focusable = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
};

QAccessibleInterface* DecorationFactory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // nullptr lets Qt go on to its other factories.
    if (widget == nullptr || !IsDecoration(widget))
        return nullptr;
    return new DecorationAccessible(widget);
}

} // namespace

void MarkAsDecoration(QWidget* widget)
{
    // The static initialiser runs once, so marking many widgets installs the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(DecorationFactory);
        return true;
    }();
    (void)installed;
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setProperty(kDecorationProperty, true);
}

bool IsDecoration(const QWidget* widget)
{
    return widget->property(kDecorationProperty).toBool();
}
