// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window object that takes over an existing widget, as a subclassed control does:
// the widget's events pass through WindowProc first, so a derived class can paint
// the widget itself or react to events while everything else keeps its usual path.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/DlgItemId.h"

class CWnd : public QObject {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Attaches to `widget`; false if this object is already attached or widget is null.
    bool SubclassWindow(QWidget* widget);
    // Attaches to the child of `parent` whose control id is `id`.
    bool SubclassDlgItem(DlgItemId id, QWidget* parent);
    void UnsubclassWindow();

    QWidget* GetSafeHwnd() const { return m_hWnd; }
    // Rectangle of the window in its own coordinates (0, 0, width, height).
    QRect GetWindowRect() const;
    // Schedules a repaint; `erase` is kept for the callers' sake (Qt always erases).
    void Invalidate(bool erase = true);
    // Repaints at once what was invalidated.
    void UpdateWindow();
    // The window that has the keyboard focus among the top-level windows, if it is this one.
    bool IsActiveWindow() const;
    // The text of the attached control: a label's, an edit box's, a button's or a group box's
    // title. A control held this way is looked up once, however often its text changes.
    void SetWindowText(const QString& text);

    // The same for any control (nothing for a null one or of another kind).
    static void SetControlText(QWidget* control, const QString& text);
    static QString ControlText(const QWidget* control);

protected:
    // Called for every event of the attached widget; return true when handled.
    virtual bool WindowProc(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_hWnd;
};
