// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RememberedSize.h"

#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

QString Key(const QString& name, const char* what)
{
    return name + QLatin1Char('/') + QLatin1String(what);
}

} // namespace

namespace RememberedSize {

void Restore(QWidget* window, const QString& name)
{
    const QSettings settings;
    QSize size = settings.value(Key(name, "size")).toSize();
    const bool maximized = settings.value(Key(name, "maximized"), false).toBool();
    if (size.isValid()) {
        size = size.expandedTo(window->minimumSize());
        if (const QScreen* screen = window->screen())
            size = size.boundedTo(screen->availableGeometry().size())
                       .expandedTo(window->minimumSize());
        window->resize(size);
    }
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void Save(const QWidget* window, const QString& name, QSize firstSize)
{
    QSettings settings;
    const bool maximized = window->isMaximized();
    // A maximised window keeps the size it returns to.
    const QSize size = maximized && window->normalGeometry().isValid()
                           ? window->normalGeometry().size()
                           : window->size();
    if (size == firstSize)
        settings.remove(Key(name, "size"));
    else
        settings.setValue(Key(name, "size"), size);
    if (maximized)
        settings.setValue(Key(name, "maximized"), true);
    else
        settings.remove(Key(name, "maximized"));
}

} // namespace RememberedSize
