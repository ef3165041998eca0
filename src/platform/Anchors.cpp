// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Anchors.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

constexpr char kTemplateSizeProperty[] = "kx20.templateSize";
constexpr char kTemplateRectProperty[] = "kx20.templateRect";
constexpr char kAnchorsProperty[] = "kx20.anchors";

QRect Placed(const QRect& rect, unsigned anchors, QSize growth)
{
    QRect r = rect;
    if (anchors & ANCHOR_MOVE_RIGHT)
        r.translate(growth.width(), 0);
    else if (anchors & ANCHOR_GROW_WIDTH)
        r.setWidth(r.width() + growth.width());
    if (anchors & ANCHOR_MOVE_DOWN)
        r.translate(0, growth.height());
    else if (anchors & ANCHOR_GROW_HEIGHT)
        r.setHeight(r.height() + growth.height());
    return r;
}

// The growth of `dialog` beyond its template's size; never negative.
QSize Growth(const QWidget* dialog)
{
    const QSize base = dialog->property(kTemplateSizeProperty).toSize();
    if (!base.isValid())
        return {0, 0};
    return {std::max(dialog->width() - base.width(), 0),
            std::max(dialog->height() - base.height(), 0)};
}

void Place(QWidget* control)
{
    const QVariant rect = control->property(kTemplateRectProperty);
    if (!rect.isValid() || control->parentWidget() == nullptr)
        return;
    control->setGeometry(
        Placed(rect.toRect(), Anchors::Of(control), Growth(control->parentWidget())));
}

class AnchorFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* dialog = static_cast<QWidget*>(watched);
            for (QObject* child : dialog->children()) {
                if (child->isWidgetType())
                    Place(static_cast<QWidget*>(child));
            }
        }
        return false;
    }
};

} // namespace

namespace Anchors {

void Install(QWidget* dialog, QSize templateSize)
{
    dialog->setProperty(kTemplateSizeProperty, templateSize);
    if (dialog->findChild<AnchorFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        dialog->installEventFilter(new AnchorFilter(dialog));
}

void SetTemplateRect(QWidget* control, const QRect& rect)
{
    control->setProperty(kTemplateRectProperty, rect);
    Place(control);
}

void Set(QWidget* control, unsigned anchors)
{
    control->setProperty(kAnchorsProperty, anchors);
    Place(control);
}

unsigned Of(const QWidget* control)
{
    return control->property(kAnchorsProperty).toUInt();
}

} // namespace Anchors
