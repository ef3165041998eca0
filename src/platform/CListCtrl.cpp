// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

// Uses a QTreeWidget as a flat table whose rows are its top-level items. Each method fetches the
// tree anew and returns a failure or empty value when none is attached. Hook connects the tree to
// this object and is called from several entry points, because a tree may be attached after the
// object was set up. Presses then travel from the viewport through eventFilter to OnLButtonDown,
// and state changes through NotifyItemChanged to the stored handler.
QTreeWidget* CListCtrl::Tree() const
{
    return qobject_cast<QTreeWidget*>(m_hWnd.data());
}

void CListCtrl::Hook()
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr || m_pHookedTree == tree)
        return;
    m_pHookedTree = tree;
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, this, [this] { NotifyItemChanged(); });
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, this,
                     [this] { NotifyItemChanged(); });
}

void CListCtrl::NotifyItemChanged()
{
    if (m_fnItemChanged) {
        const auto handler = m_fnItemChanged; // the handler may replace itself
        handler();
    }
}

int CListCtrl::InsertColumn(int column, const QString& title, int width)
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr || column < 0)
        return -1;
    Hook();
    // An index past the end is pulled back to the next free one: with 2 columns, asking for column
    // 5 appends column 2 and returns 2. An existing column is just retitled and resized.
    if (column >= tree->columnCount()) {
        column = tree->columnCount();
        tree->setColumnCount(column + 1);
    }
    tree->headerItem()->setText(column, title);
    tree->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    tree->header()->resizeSection(column, width);
    return column;
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr || column < 0 || column >= tree->columnCount())
        return false;
    const bool last = column == tree->columnCount() - 1;
    const bool fill = width == LVSCW_AUTOSIZE_USEHEADER && last;
    // Stretching is a switch of the whole header that acts on its last section. A plain width for
    // the last column must turn it off, or the header would override that width.
    if (last)
        tree->header()->setStretchLastSection(fill);
    if (!fill)
        tree->header()->resizeSection(column, std::max(width, 0));
    return true;
}

int CListCtrl::GetColumnContentWidth(int column) const
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr || column < 0 || column >= tree->columnCount())
        return 0;
    // Applies the style and font first, since the measurements depend on them.
    tree->ensurePolished();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the cast;
    // the virtual call still reaches the tree's version.
    return std::max(tree->header()->sectionSizeHint(column),
                    static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column));
}

int CListCtrl::GetColumnTitleWidth(int column) const
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr || column < 0 || column >= tree->columnCount())
        return 0;
    tree->ensurePolished();
    return tree->header()->sectionSizeHint(column);
}

int CListCtrl::GetClientWidth() const
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr)
        return 0;
    const int bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // The bar's room is taken off whether or not it shows: a width of 300, a frame of 1 and a bar
    // of 16 leave 282.
    return std::max(tree->width() - 2 * tree->frameWidth() - bar, 0);
}

int CListCtrl::InsertItem(int index, const QString& text)
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr)
        return -1;
    Hook();
    const int count = tree->topLevelItemCount();
    // Negative indexes also mean the end: with 3 rows, -1 and 7 both insert at 3.
    if (index < 0 || index > count)
        index = count;
    auto* item = new QTreeWidgetItem(QStringList{text});
    tree->insertTopLevelItem(index, item);
    return index;
}

bool CListCtrl::SetItemText(int row, int column, const QString& text)
{
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(row) : nullptr;
    // The item itself would store a text beyond the last column, where it could not be seen, so
    // the bound is checked here.
    if (item == nullptr || column < 0 || column >= tree->columnCount())
        return false;
    item->setText(column, text);
    return true;
}

QString CListCtrl::GetItemText(int row, int column) const
{
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(row) : nullptr;
    return item != nullptr ? item->text(column) : QString();
}

void CListCtrl::DeleteAllItems()
{
    if (QTreeWidget* tree = Tree()) {
        // Hooked before clearing, so that the changes it causes reach the handler.
        Hook();
        tree->clear();
    }
}

int CListCtrl::GetItemCount() const
{
    QTreeWidget* tree = Tree();
    return tree != nullptr ? tree->topLevelItemCount() : 0;
}

int CListCtrl::GetNextSelectedItem(int start) const
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr)
        return -1;
    // The search starts after the given row, so passing each result back in walks through all
    // selected rows.
    for (int row = std::max(start + 1, 0); row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

int CListCtrl::HitTest(QPoint point) const
{
    QTreeWidget* tree = Tree();
    if (tree == nullptr)
        return -1;
    QTreeWidgetItem* item = tree->itemAt(point);
    return item != nullptr ? tree->indexOfTopLevelItem(item) : -1;
}

void CListCtrl::SelectItem(int row)
{
    QTreeWidget* tree = Tree();
    if (QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(row) : nullptr) {
        tree->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CListCtrl::EnsureVisible(int row)
{
    QTreeWidget* tree = Tree();
    if (QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(row) : nullptr)
        tree->scrollToItem(item);
}

QRect CListCtrl::GetItemRect(int row) const
{
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = tree != nullptr ? tree->topLevelItem(row) : nullptr;
    return item != nullptr ? tree->visualItemRect(item) : QRect();
}

QWidget* CListCtrl::GetClientWindow() const
{
    QTreeWidget* tree = Tree();
    return tree != nullptr ? tree->viewport() : nullptr;
}

void CListCtrl::SetItemChangedHandler(std::function<void()> handler)
{
    // Without a tree this does nothing and a later call hooks it. The handler is read at each
    // notification, so replacing it needs no new connection.
    Hook();
    m_fnItemChanged = std::move(handler);
}

void CListCtrl::SetResizeHandler(std::function<void()> handler)
{
    Hook();
    m_fnResized = std::move(handler);
}

void CListCtrl::OnLButtonDown(QPoint /*point*/) {}

bool CListCtrl::WindowProc(QEvent* /*event*/)
{
    Hook();
    return false;
}

bool CListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    QTreeWidget* tree = Tree();
    if (tree != nullptr && watched == tree->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            OnLButtonDown(press->position().toPoint());
        return false; // the list still handles the press
    }
    if (tree != nullptr && watched == tree && event->type() == QEvent::Resize && m_fnResized) {
        const auto handler = m_fnResized;
        handler();
    }
    return CWnd::eventFilter(watched, event);
}
