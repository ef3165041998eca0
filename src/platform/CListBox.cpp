// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CListBox.h"

#include <QListWidget>

// Gives row-index access to the attached QListWidget, looked up anew on each call, so that without
// one the methods return -1, 0 or an empty text.
QListWidget* CListBox::List() const
{
    return qobject_cast<QListWidget*>(GetSafeHwnd());
}

int CListBox::AddString(const QString& text)
{
    QListWidget* list = List();
    if (list == nullptr)
        return -1;
    list->addItem(text);
    return list->count() - 1;
}

int CListBox::GetCount() const
{
    const QListWidget* list = List();
    return list != nullptr ? list->count() : 0;
}

int CListBox::SetCurSel(int index)
{
    QListWidget* list = List();
    if (list == nullptr)
        return -1;
    if (index < 0 || index >= list->count()) {
        // The current row is dropped before the selection: the handler CDialogBuilder connects
        // reselects the current item whenever the selection becomes empty, so clearing the
        // selection alone would be undone.
        list->setCurrentRow(-1);
        list->clearSelection();
        return -1;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetCurSel() const
{
    const QListWidget* list = List();
    if (list == nullptr)
        return -1;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

QString CListBox::GetText(int index) const
{
    const QListWidget* list = List();
    const QListWidgetItem* item = list != nullptr ? list->item(index) : nullptr;
    return item != nullptr ? item->text() : QString();
}
