// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BitmapResource.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Holds the overrides that SetBitmapResourceForTest stores and FindBitmapResource consults first.
// The map is created at first use and has no lock, so its users have to stay on one thread.
QHash<int, QByteArray>& TestBitmaps()
{
    static QHash<int, QByteArray> bitmaps;
    return bitmaps;
}

// Larger pictures than this are refused rather than allocated.
constexpr qint64 kMaxDimension = 16384;

// Does no bounds check: the caller must know that offset + 4 bytes are there. ReadBitmapInfoHeader
// tests for 40 bytes before its reads, the last of which covers bytes 36 to 39. The address need
// not be aligned.
quint32 Read32(QByteArrayView data, qint64 offset)
{
    return qFromLittleEndian<quint32>(data.data() + offset);
}

quint16 Read16(QByteArrayView data, qint64 offset)
{
    return qFromLittleEndian<quint16>(data.data() + offset);
}

} // namespace

QByteArray FindBitmapResource(int id)
{
    const auto& tests = TestBitmaps();
    // Testing for the entry rather than for its bytes lets an empty override count as a missing
    // resource instead of falling through to the Qt resource.
    if (const auto it = tests.constFind(id); it != tests.constEnd())
        return it.value();
    QFile file(QStringLiteral(":/bitmaps/%1.dib").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void SetBitmapResourceForTest(int id, QByteArray bytes)
{
    TestBitmaps().insert(id, std::move(bytes));
}

void ResetBitmapResourcesForTest()
{
    TestBitmaps().clear();
}

bool ReadBitmapInfoHeader(QByteArrayView data, BitmapInfoHeader& header)
{
    if (data.size() < BitmapInfoHeader::kSize)
        return false;
    header.size = Read32(data, 0);
    header.width = static_cast<qint32>(Read32(data, 4));
    header.height = static_cast<qint32>(Read32(data, 8));
    header.planes = Read16(data, 12);
    header.bitCount = Read16(data, 14);
    header.compression = Read32(data, 16);
    header.sizeImage = Read32(data, 20);
    header.xPelsPerMeter = static_cast<qint32>(Read32(data, 24));
    header.yPelsPerMeter = static_cast<qint32>(Read32(data, 28));
    header.clrUsed = Read32(data, 32);
    header.clrImportant = Read32(data, 36);
    return true;
}

qint64 DibRowStride(qint64 width, int bitCount)
{
    // Rounds the bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes, of which 9 hold pixels.
    return (width * bitCount + 31) / 32 * 4;
}

QImage CreateDIBitmap(QByteArrayView info, qint64 bitsOffset)
{
    BitmapInfoHeader h;
    if (!ReadBitmapInfoHeader(info, h))
        return {};
    const qint64 size = info.size();
    const int bpp = h.bitCount;
    // The header may be longer than 40 bytes, and its own size decides where the colour table
    // starts, so that size must lie within the data.
    if (h.size < static_cast<quint32>(BitmapInfoHeader::kSize) || h.size > size || h.planes != 1 ||
        h.compression != BitmapInfoHeader::kBiRgb)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return {};
    const qint64 width = h.width;
    // Widened before the absolute value is taken, because -2147483648 has no positive 32-bit
    // counterpart.
    const qint64 height = std::llabs(static_cast<qint64>(h.height));
    if (width <= 0 || width > kMaxDimension || height == 0 || height > kMaxDimension)
        return {};

    // Colour table: right after the header, clrUsed entries (all 2^bpp when 0).
    std::vector<QRgb> table;
    if (bpp <= 8) {
        const qint64 maxColours = qint64(1) << bpp;
        const qint64 colours = h.clrUsed == 0 ? maxColours : qint64(h.clrUsed);
        if (colours > maxColours || h.size + 4 * colours > size)
            return {};
        // The table gets its full length even when fewer entries are stored. With 4 bits and
        // clrUsed 3, entries 3 to 15 stay black, so a pixel value up to 15 still finds an entry.
        table.resize(static_cast<std::size_t>(maxColours), qRgb(0, 0, 0));
        for (qint64 i = 0; i < colours; ++i) {
            // An entry is four bytes: blue, green, red and one that is not used.
            const auto* e = reinterpret_cast<const uchar*>(info.data() + h.size + 4 * i);
            table[static_cast<std::size_t>(i)] = qRgb(e[2], e[1], e[0]);
        }
    }

    const qint64 stride = DibRowStride(width, bpp);
    // Dividing avoids multiplying stride by height. With a stride of 12 and 2 rows, 23 remaining
    // bytes give 1, which is too few; the last row needs its padding as well.
    if (bitsOffset < 0 || bitsOffset > size || (size - bitsOffset) / stride < height)
        return {};

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool bottomUp = h.height > 0;
    const auto* bits = reinterpret_cast<const uchar*>(info.data() + bitsOffset);
    for (qint64 y = 0; y < height; ++y) {
        // In a bottom-up bitmap of 3 rows, image row 0 comes from stored row 2.
        const uchar* row = bits + (bottomUp ? height - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                out[x] = table[(row[x / 8] >> (7 - x % 8)) & 0x1];
                break;
            case 4:
                // Two pixels share a byte, the even x in its high half.
                out[x] = table[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
                break;
            case 8:
                out[x] = table[row[x]];
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                // The fourth byte of the pixel is ignored, and qRgb makes the result opaque.
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return image;
}
