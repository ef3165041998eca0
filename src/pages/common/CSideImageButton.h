// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture in the tall strip at the left edge of every wizard page: a disabled
// push button whose painting this class takes over. It loads a bitmap resource, keeps
// a palette built from the bitmap's colour table, and draws the picture, scaled to the
// control unless the control is about as wide as the picture.

#include <QByteArrayView>
#include <QImage>
#include <optional>

#include "platform/CButton.h"
#include "platform/Palette.h"

class CSideImageButton : public CButton {
public:
    CSideImageButton() = default;
    ~CSideImageButton() override;

    // Loads picture `imageId` and, unless `maskId` is 0, mask `maskId`. Always 0.
    int LoadBitmaps(int imageId, int maskId);

    // Bitmap resource `id` in the screen's format, or a null image when the resource is
    // missing or not a bitmap this can read. When the resource exists, `palette` receives
    // the palette built from its colour table (empty for more than 8 bits per pixel).
    QImage LoadDibResource(int id, std::optional<CPalette>& palette);

    // The palette of the colour table that follows `header` (read at byte 40), with
    // 2^bitCount entries for up to 8 bits per pixel; empty otherwise, or when the header
    // or table is cut short. `colourCount` receives the number of entries used.
    static std::optional<CPalette> CreateDibPalette(QByteArrayView header, int& colourCount);

    void OnPaint();
    void OnPaletteChanged(CWnd* changer);
    bool OnQueryNewPalette();

    QImage m_hBitmap; // the picture; null when none
    QImage m_hMask;   // white where the picture shows, black where the background does
    std::optional<CPalette> m_hPalette;

protected:
    bool WindowProc(QEvent* event) override;
};
