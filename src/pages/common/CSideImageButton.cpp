// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/common/CSideImageButton.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>

#include "platform/BitmapResource.h"

namespace {

enum class RasterOp { Copy, Paint, And }; // SRCCOPY, SRCPAINT (OR), SRCAND (AND)

// Transfers `source` onto `target` at (0, 0) with `op`, pixel by pixel on RGB.
// Pixels of `source` outside `target` are clipped.
void Transfer(QImage& target, const QImage& source, RasterOp op)
{
    const int w = std::min(target.width(), source.width());
    const int h = std::min(target.height(), source.height());
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb s = src[x] | 0xFF000000u;
            switch (op) {
            case RasterOp::Copy:
                dst[x] = s;
                break;
            case RasterOp::Paint:
                dst[x] |= s;
                break;
            case RasterOp::And:
                dst[x] &= s;
                break;
            }
        }
    }
}

// The source rectangle (0, 0, bw, bh) of `bitmap`, scaled to w × h when `stretch` holds.
// Parts of the rectangle beyond the bitmap read as black. Scaling is smooth: combining
// the dropped pixels with AND, as a default stretch mode does, darkens a reduced picture.
QImage SourceFor(const QImage& bitmap, int bw, int bh, bool stretch, int w, int h)
{
    QImage source = bitmap.size() == QSize(bw, bh) ? bitmap : bitmap.copy(0, 0, bw, bh);
    if (stretch)
        source = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source.convertToFormat(QImage::Format_RGB32);
}

} // namespace

CSideImageButton::~CSideImageButton() = default;

int CSideImageButton::LoadBitmaps(int imageId, int maskId)
{
    m_hBitmap = LoadDibResource(imageId, m_hPalette);
    // A mask's palette, when it has one, replaces the picture's (the last bitmap loaded).
    m_hMask = maskId != 0 ? LoadDibResource(maskId, m_hPalette) : QImage();
    return 0;
}

QImage CSideImageButton::LoadDibResource(int id, std::optional<CPalette>& palette)
{
    const QByteArray data = FindBitmapResource(id);
    if (data.isEmpty())
        return {};
    int colourCount = 0;
    palette = CreateDibPalette(data, colourCount);
    if (palette)
        palette->RealizePalette(false);
    if (data.size() < 4)
        return {};
    // Pixel rows follow the header (its own size) and the colour table.
    const qint64 headerSize = qFromLittleEndian<quint32>(data.constData());
    return CreateDIBitmap(data, headerSize + 4 * qint64(colourCount));
}

std::optional<CPalette> CSideImageButton::CreateDibPalette(QByteArrayView header, int& colourCount)
{
    colourCount = 0;
    BitmapInfoHeader h;
    if (!ReadBitmapInfoHeader(header, h))
        return std::nullopt;
    // Only the bit count decides the size of the table; the count of colours used is ignored.
    const int count = h.bitCount <= 8 ? 1 << h.bitCount : 0;
    if (count == 0)
        return std::nullopt;
    constexpr qint64 kTableOffset = 40;
    if (header.size() < kTableOffset + 4 * qint64(count))
        return std::nullopt;

    LogPalette logPalette;
    logPalette.version = CPalette::kVersion;
    logPalette.entries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Table entries hold blue, green, red and a reserved byte.
        const auto* e = reinterpret_cast<const uchar*>(header.data() + kTableOffset + 4 * i);
        logPalette.entries[static_cast<std::size_t>(i)] = PaletteEntry{e[2], e[1], e[0], 0};
    }
    CPalette palette;
    if (!palette.CreatePalette(logPalette))
        return std::nullopt;
    colourCount = count;
    return palette;
}

void CSideImageButton::OnPaint()
{
    QWidget* window = GetSafeHwnd();
    if (window == nullptr)
        return;
    const QRect rect = GetWindowRect();
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return;

    if (m_hPalette)
        m_hPalette->RealizePalette(!IsActiveWindow());

    // Composed off screen on what the erased control shows, then put on the control.
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(window->palette().color(QPalette::Window));

    const int bw = m_hBitmap.width();
    const int bh = m_hBitmap.height();
    if (bw > 0 && bh > 0) {
        // Scaled unless the control is at least as wide as the picture and at most 1.2
        // times as wide; the height plays no part.
        const bool stretch = w > 1.2 * bw || w < bw;
        RasterOp op = RasterOp::Copy;
        if (!m_hMask.isNull()) {
            // The mask goes with the picture's size, not its own.
            Transfer(canvas, SourceFor(m_hMask, bw, bh, stretch, w, h), RasterOp::Paint);
            op = RasterOp::And;
        }
        Transfer(canvas, SourceFor(m_hBitmap, bw, bh, stretch, w, h), op);
    }

    QPainter painter(window);
    painter.drawImage(0, 0, canvas);
}

void CSideImageButton::OnPaletteChanged(CWnd* changer)
{
    CPaletteChangedEvent message(changer);
    CButton::WindowProc(&message);
    if (changer == this)
        return;
    if (m_hPalette)
        m_hPalette->RealizePalette(false);
    UpdateColors(this);
}

bool CSideImageButton::OnQueryNewPalette()
{
    if (m_hPalette)
        m_hPalette->RealizePalette(false);
    Invalidate(true);
    UpdateWindow();
    CQueryNewPaletteEvent message;
    CButton::WindowProc(&message);
    return message.Realised();
}

bool CSideImageButton::WindowProc(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        OnPaint();
        return true;
    }
    if (event->type() == CPaletteChangedEvent::EventType()) {
        OnPaletteChanged(static_cast<CPaletteChangedEvent*>(event)->Changer());
        return true;
    }
    if (event->type() == CQueryNewPaletteEvent::EventType()) {
        static_cast<CQueryNewPaletteEvent*>(event)->SetRealised(OnQueryNewPalette());
        return true;
    }
    return CButton::WindowProc(event);
}
