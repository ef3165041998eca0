// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CTableBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

// Builds a modal dialog on the stack from the given content, fills it from top to bottom with the
// paragraph, the table and the Close button, and then runs it, so the call returns only after the
// box is closed. The child widgets belong to the box and go away with it. The number of rows
// decides whether the table is visible and whether a minimum size is worked out for it.
void CTableBox::Show(QWidget* owner, const TableBoxContent& content)
{
    QDialog box(owner);
    box.setWindowTitle(content.caption);
    box.setModal(true);
    auto* layout = new QVBoxLayout(&box);

    auto* text = new QLabel(content.text, &box);
    text->setObjectName(QString::fromLatin1(kTextName));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(text);

    auto* table = new QTableWidget(static_cast<int>(content.rows.size()),
                                   static_cast<int>(content.columns.size()), &box);
    table->setObjectName(QString::fromLatin1(kTableName));
    table->setAccessibleName(content.caption);
    table->setHorizontalHeaderLabels(content.columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStringList& cells = content.rows[static_cast<std::size_t>(row)];
        // Both limits count: in a table of three columns, a row with two texts leaves its third
        // cell without an item, and a fourth text in a row is not shown.
        for (int column = 0; column < table->columnCount() && column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setVisible(table->rowCount() > 0);
    layout->addWidget(table, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &box);
    // Close has the reject role, so pressing it arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    layout->addWidget(buttons);

    // Wide enough for every column, within the screen.
    if (table->rowCount() > 0) {
        int width = 2 * table->frameWidth() + 40;
        for (int column = 0; column < table->columnCount(); ++column)
            width += table->columnWidth(column);
        const QScreen* shown = owner != nullptr && owner->screen() != nullptr
                                   ? owner->screen()
                                   : QGuiApplication::primaryScreen();
        const QRect screen = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
        // At most 14 rows count towards the height; with 30 rows the others are reached by
        // scrolling.
        const int rows = std::min(table->rowCount(), 14);
        const int height = table->horizontalHeader()->height() +
                           rows * table->verticalHeader()->defaultSectionSize() +
                           2 * table->frameWidth() + 8;
        // The screen limit is applied last and wins over the lower bound of 480: on a screen 1000
        // wide, columns needing 1200 get 800, and on one 500 wide the minimum drops to 400.
        table->setMinimumSize(std::min(std::max(width, 480), screen.width() * 4 / 5),
                              std::min(height, screen.height() / 2));
    }
    table->setFocus();
    box.exec();
}
