// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A modal box that shows a paragraph and, below it, a table of texts, with a Close button: for
// what a message box cannot lay out, such as a list of changes. The table can be read with
// the keyboard and copied from; nothing in it can be edited.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

struct TableBoxContent {
    QString caption;
    QString text; // above the table
    QStringList columns;
    std::vector<QStringList> rows; // one text per column; no rows: the table is not shown
};

class CTableBox {
public:
    // Shows the box over `owner` until it is closed.
    static void Show(QWidget* owner, const TableBoxContent& content);

    // The object names by which tests find the parts of a shown box.
    static constexpr const char* kTableName = "tableBoxTable";
    static constexpr const char* kTextName = "tableBoxText";
};
