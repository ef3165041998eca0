// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/CDialogBuilder.h"
#include "platform/DialogIds.h"
#include "platform/LabelRoles.h"

// Attaches to a widget by installing itself as its event filter, hands the widget's events to the
// virtual WindowProc, and detaches on destruction. The widget is not owned, and one object serves
// one widget at a time.
CWnd::~CWnd()
{
    UnsubclassWindow();
}

bool CWnd::SubclassWindow(QWidget* widget)
{
    if (widget == nullptr || m_hWnd != nullptr)
        return false;
    m_hWnd = widget;
    widget->installEventFilter(this);
    return true;
}

bool CWnd::SubclassDlgItem(DlgItemId id, QWidget* parent)
{
    return SubclassWindow(FindDlgItem(parent, id));
}

void CWnd::UnsubclassWindow()
{
    // The guarded pointer turns null when the widget is destroyed first, so there may be nothing
    // left to detach from.
    if (m_hWnd != nullptr)
        m_hWnd->removeEventFilter(this);
    m_hWnd = nullptr;
}

QRect CWnd::GetWindowRect() const
{
    return m_hWnd != nullptr ? QRect(QPoint(0, 0), m_hWnd->size()) : QRect();
}

void CWnd::Invalidate(bool /*erase*/)
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CWnd::UpdateWindow()
{
    if (m_hWnd != nullptr)
        m_hWnd->repaint();
}

bool CWnd::IsActiveWindow() const
{
    return m_hWnd != nullptr && QApplication::activeWindow() == m_hWnd;
}

void CWnd::SetWindowText(const QString& text)
{
    SetControlText(m_hWnd, text);
}

void CWnd::SetControlText(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        ChangedLabelText(label);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

QString CWnd::ControlText(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

bool CWnd::WindowProc(QEvent* /*event*/)
{
    return false;
}

bool CWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hWnd)
        return WindowProc(event);
    return false;
}
