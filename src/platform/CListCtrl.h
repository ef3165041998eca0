// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A report-style list view taken over from a dialog template: rows of texts in columns, hit
// tests in client coordinates (the item area below the header), and a notification whenever
// an item's selection or focus changes. Left-button presses in the item area reach
// OnLButtonDown before the list handles them.

#include <QPoint>
#include <QString>
#include <functional>

#include "platform/CWnd.h"

class QTreeWidget;

inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

class CListCtrl : public CWnd {
public:
    // Sets column `column` (appending it when it is the next one): title, width in pixels,
    // left-aligned. Returns the column's index, or -1 when no list is attached.
    int InsertColumn(int column, const QString& title, int width);
    // Width in pixels; for the last column LVSCW_AUTOSIZE_USEHEADER makes it fill whatever
    // width the others leave, now and whenever the item area changes.
    bool SetColumnWidth(int column, int width);
    // The width in pixels that column `column` needs to show its title and the texts of its
    // rows whole (of the first thousand rows); 0 when there is no such column.
    int GetColumnContentWidth(int column) const;
    // The width in pixels that column `column` needs for its title alone.
    int GetColumnTitleWidth(int column) const;
    // The width of the item area inside the border, less room for a vertical scroll bar, so
    // that columns that fit it still fit once rows enough for the scroll bar are listed.
    int GetClientWidth() const;
    // Inserts a row with `text` in column 0 before row `index` (at the end when `index` is past
    // it). Returns the new row's index, or -1.
    int InsertItem(int index, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    // Removes every row.
    void DeleteAllItems();
    int GetItemCount() const;
    // The first selected row after row `start` (-1: from the top), or -1 when there is none.
    int GetNextSelectedItem(int start = -1) const;
    // The row under `point` in client coordinates, or -1 when the point lies on no row.
    int HitTest(QPoint point) const;
    // Makes row `row` the selected and current one, as a press on it does (the item-changed
    // notification follows).
    void SelectItem(int row);
    // Scrolls the list so that row `row` can be seen.
    void EnsureVisible(int row);
    // The rectangle of row `row` in client coordinates (empty when there is no such row).
    QRect GetItemRect(int row) const;
    // The widget of the item area, whose coordinates presses and hit tests use.
    QWidget* GetClientWindow() const;

    // The item-changed notification: called whenever an item's state changes (a press or a
    // key moves the selection, rows are removed).
    void SetItemChangedHandler(std::function<void()> handler);
    // Called whenever the list's size changes (its window grew or shrank).
    void SetResizeHandler(std::function<void()> handler);

protected:
    // A left-button press at `point` (client coordinates); the list then handles it as usual.
    virtual void OnLButtonDown(QPoint point);

    bool WindowProc(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* Tree() const;
    // Watches the item area and the list's notifications once a list is attached.
    void Hook();
    void NotifyItemChanged();

    QWidget* m_pHookedTree = nullptr;
    std::function<void()> m_fnItemChanged;
    std::function<void()> m_fnResized;
};
