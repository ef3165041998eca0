// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StringTable.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

// Reads the quoted text starting at `pos` (just after the opening quote).
std::optional<QString> ParseQuoted(const QString& line, qsizetype pos)
{
    QString out;
    for (qsizetype i = pos; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            // Only a comment may follow the closing quote.
            const QString rest = line.mid(i + 1).trimmed();
            // So 5 "German" # note is accepted, while 5 "German" note is rejected.
            if (!rest.isEmpty() && !rest.startsWith(u'#'))
                return std::nullopt;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // Stepping over the backslash here makes the next character part of the escape, so \" does
        // not end the text. A backslash at the end of the line has nothing to escape and fails.
        if (++i >= line.size())
            return std::nullopt;
        switch (line[i].unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case '"':
            out += u'"';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            // An unknown escape rejects the text instead of being copied as it stands.
            return std::nullopt;
        }
    }
    return std::nullopt; // no closing quote
}

} // namespace

// Works line by line on a copy of the base's entries and variant id, and gives up at the first bad
// line without returning a partial table. An @base line is only recorded here; LoadResource
// follows it.
std::optional<CStringTable> CStringTable::Parse(const QString& text, QString* error,
                                                const CStringTable* base)
{
    CStringTable table;
    if (base != nullptr) {
        table.m_strings = base->m_strings;
        table.m_nVariant = base->m_nVariant;
    }
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        auto fail = [&](const char* what) {
            // Lines are counted from 0 in the loop but reported from 1.
            if (error != nullptr)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(what));
            return std::nullopt;
        };
        if (trimmed.startsWith(u'@')) {
            // Words after the value are ignored.
            const QStringList words = trimmed.split(u' ', Qt::SkipEmptyParts);
            if (words.size() < 2)
                return fail("directive without a value");
            if (words[0] == u"@variant") {
                bool ok = false;
                table.m_nVariant = words[1].toInt(&ok);
                if (!ok)
                    return fail("variant is not a number");
            } else if (words[0] == u"@base") {
                table.m_strBase = words[1];
            } else {
                return fail("unknown directive");
            }
            continue;
        }
        // Exactly one space must separate id and quote. In 5 "German" the blank is at index 1, the
        // quote at 2, and the text starts at 3, which is blank + 2.
        const qsizetype blank = trimmed.indexOf(u' ');
        if (blank <= 0 || blank + 1 >= trimmed.size() || trimmed[blank + 1] != u'"')
            return fail("expected: id \"text\"");
        bool ok = false;
        const int id = trimmed.left(blank).toInt(&ok);
        if (!ok || id < 0 || id > 0xFFFF)
            return fail("id is not a number from 0 to 65535");
        const auto value = ParseQuoted(trimmed, blank + 2);
        if (!value)
            return fail("malformed quoted text");
        // Inserting replaces an earlier entry with the same id, whether it came from the base or
        // from a line above.
        table.m_strings.insert(id, *value);
    }
    return table;
}

std::optional<CStringTable> CStringTable::LoadResource(const QString& name, QString* error)
{
    // Follow @base links, at most a few levels deep.
    QFile file(QStringLiteral(":/strings/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr)
            *error = QStringLiteral("no string table %1").arg(name);
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The first pass runs without a base to learn the @base name, which may stand on any line.
    auto head = Parse(text, error);
    if (!head)
        return std::nullopt;
    if (head->m_strBase.isEmpty())
        return head;
    // Counts the nested loads on this thread. Tables at depth 0 to 4 may follow a base, so a chain
    // holds at most six tables, and tables that name each other in a circle end with an error.
    static thread_local int depth = 0;
    if (depth > 4) {
        if (error != nullptr)
            *error = QStringLiteral("string table bases nest too deep");
        return std::nullopt;
    }
    ++depth;
    auto base = LoadResource(head->m_strBase, error);
    // Lowered before the result is checked, so a failed base does not leave the count raised for
    // later loads.
    --depth;
    if (!base)
        return std::nullopt;
    // The second pass lays this table's entries over those of the complete base.
    auto table = Parse(text, error, &*base);
    // A table without an @variant of its own has id 0 in head and keeps the id of its base.
    if (table && table->m_nVariant == base->m_nVariant && head->m_nVariant != 0)
        table->m_nVariant = head->m_nVariant;
    return table;
}

QList<int> CStringTable::Ids() const
{
    // A QHash returns its keys in no defined order; sorting makes the list ascending and
    // repeatable.
    QList<int> ids = m_strings.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}
