// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/TerminalText.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Characters that reorder or break text without showing: the bidirectional marks, embeddings,
// overrides and isolates, and the line and paragraph separators.
bool Invisible(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string Escape(char32_t c)
{
    switch (c) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char text[16];
    if (c < 0x20 || c == 0x7F)
        std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(c));
    else
        std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(c));
    return text;
}

// East Asian wide and full-width ranges: the scripts of the code pages CP932 and CP950.
constexpr std::array<std::pair<char32_t, char32_t>, 12> kWide = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x3FFFD},
}};

} // namespace

std::string TerminalText(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::u32string shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || Invisible(c)) {
            for (const char e : Escape(c))
                shown += static_cast<char32_t>(e);
        } else {
            shown += c;
        }
    }
    return QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size())).toStdString();
}

std::string TerminalLines(std::string_view text)
{
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += TerminalText(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::size_t TerminalWidth(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::size_t width = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            continue;
        bool wide = false;
        for (const auto& [first, last] : kWide)
            wide = wide || (c >= first && c <= last);
        width += wide ? 2 : 1;
    }
    return width;
}
