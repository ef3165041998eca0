// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogIds.h"

#include <QVariant>

// Finds widgets by the control id stored on them as a property.
QWidget* FindDlgItem(const QWidget* parent, int id)
{
    if (parent == nullptr)
        return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // The first match wins; id 0 also matches a child that carries no id.
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(const QWidget* widget)
{
    if (widget == nullptr)
        return 0;
    const QVariant v = widget->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}
