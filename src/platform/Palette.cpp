// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Palette.h"

// Checks and stores palette data, answers realising and recolouring without doing any work, and
// gives the two palette events their types.
bool CPalette::CreatePalette(const LogPalette& logPalette)
{
    // 65535 entries are accepted, 65536 are refused.
    if (logPalette.version != kVersion || logPalette.entries.empty() ||
        logPalette.entries.size() > static_cast<std::size_t>(kMaxEntries))
        return false;
    m_version = logPalette.version;
    m_entries = logPalette.entries;
    return true;
}

int CPalette::RealizePalette(bool /*background*/) const
{
    return 0;
}

void UpdateColors(CWnd* /*window*/) {}

QEvent::Type CPaletteChangedEvent::EventType()
{
    // Each registration yields a new number, so it is kept for senders and receivers to agree on.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CQueryNewPaletteEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
