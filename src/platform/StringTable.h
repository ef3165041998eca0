// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// String resources by numeric id, in language variants, as a resource script's
// string tables. A variant is a UTF-8 text file in the Qt resources:
//
//   @variant 1031        the variant id
//   @base english        optional: start from the entries of another table
//   5 "German"           id, blank, quoted text with \n \t \" \\ escapes
//
// Lines starting with '#' and blank lines are ignored.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "resources/TextVariants.h"

class CStringTable {
public:
    // Parses one table's text. Entries of `base` (if given) come first and are
    // overridden by this table's. Returns nothing and sets `error` on a malformed line.
    static std::optional<CStringTable> Parse(const QString& text, QString* error = nullptr,
                                             const CStringTable* base = nullptr);

    // Loads variant `name` (the file ":/strings/<name>.txt"), following its @base.
    static std::optional<CStringTable> LoadResource(const QString& name, QString* error = nullptr);

    int VariantId() const { return m_nVariant; }
    QString BaseName() const { return m_strBase; }
    bool Contains(int id) const { return m_strings.contains(id); }
    // The text of `id`, or the empty text when the table has no such id.
    QString Load(int id) const { return m_strings.value(id); }
    QList<int> Ids() const;

private:
    int m_nVariant = 0;
    QString m_strBase;
    QHash<int, QString> m_strings;
};
