// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CWnd.h"

#include <QApplication>

#include "platform/DialogIds.h"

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
