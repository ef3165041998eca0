// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Logical palettes. The data model is kept (version, entries of red, green, blue and
// flags) so that code written for palette displays builds and can be checked, but every
// display this runs on is true colour: there is no system palette, so realising a
// palette maps nothing and remapping a window's shown colours changes nothing.

#include <QEvent>
#include <QtGlobal>
#include <vector>

class CWnd;

struct PaletteEntry {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 flags = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The description a palette is created from.
struct LogPalette {
    quint16 version = 0x300;
    std::vector<PaletteEntry> entries;
};

class CPalette {
public:
    static constexpr quint16 kVersion = 0x300;
    static constexpr int kMaxEntries = 0xFFFF;

    // False (and the palette left unchanged) for a wrong version, no entries or too many.
    bool CreatePalette(const LogPalette& logPalette);

    bool IsEmpty() const { return m_entries.empty(); }
    quint16 GetVersion() const { return m_version; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PaletteEntry>& GetEntries() const { return m_entries; }

    // Maps the palette into the system palette, in the foreground or the background;
    // returns the number of entries that changed there: always 0 on true-colour displays.
    int RealizePalette(bool background) const;

private:
    quint16 m_version = kVersion;
    std::vector<PaletteEntry> m_entries;
};

// Remaps the colours a window shows after the system palette changed. Nothing to do on
// true-colour displays.
void UpdateColors(CWnd* window);

// Sent to a window when some window (`changer`) changed the system palette.
class CPaletteChangedEvent : public QEvent {
public:
    explicit CPaletteChangedEvent(CWnd* changer) : QEvent(EventType()), m_pChanger(changer) {}
    static QEvent::Type EventType();
    CWnd* Changer() const { return m_pChanger; }

private:
    CWnd* m_pChanger;
};

// Sent to a window that is about to receive the focus and may realise its palette.
class CQueryNewPaletteEvent : public QEvent {
public:
    CQueryNewPaletteEvent() : QEvent(EventType()) {}
    static QEvent::Type EventType();
    // Whether the window realised a palette (the answer to the notification).
    bool Realised() const { return m_bRealised; }
    void SetRealised(bool realised) { m_bRealised = realised; }

private:
    bool m_bRealised = false;
};
