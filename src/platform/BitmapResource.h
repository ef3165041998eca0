// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bitmap resources: device-independent bitmaps as stored in a program's resources
// (a bitmap information header, the colour table, the pixel rows; no file header),
// found by numeric id, and turned into images in the screen's format.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QtGlobal>

// The bytes of bitmap resource `id` (Qt resource ":/bitmaps/<id>.dib"), or empty when
// there is none. A bitmap set for a test takes precedence.
QByteArray FindBitmapResource(int id);

// Makes FindBitmapResource(id) answer `bytes` (empty bytes: as if the resource were missing).
void SetBitmapResourceForTest(int id, QByteArray bytes);
// Forgets every bitmap set for a test.
void ResetBitmapResourcesForTest();

// The fields of the 40-byte bitmap information header, little-endian on disk.
struct BitmapInfoHeader {
    static constexpr int kSize = 40;
    static constexpr quint32 kBiRgb = 0; // uncompressed

    quint32 size = 0; // the header's own size
    qint32 width = 0;
    qint32 height = 0; // positive: rows stored bottom-up; negative: top-down
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 sizeImage = 0;
    qint32 xPelsPerMeter = 0;
    qint32 yPelsPerMeter = 0;
    quint32 clrUsed = 0;
    quint32 clrImportant = 0;
};

// Reads the header at the start of `data`; false when fewer than 40 bytes are there.
bool ReadBitmapInfoHeader(QByteArrayView data, BitmapInfoHeader& header);

// Bytes per pixel row: rows are padded to a multiple of 4 bytes.
qint64 DibRowStride(qint64 width, int bitCount);

// An image in the screen's format (QImage::Format_RGB32) made from the bitmap whose
// header and colour table start `info` and whose pixel rows start at `bitsOffset`
// bytes into `info`. The colour table follows the header (at its own size) and holds
// `clrUsed` entries, or 2^bitCount when that is 0; its entries are read as RGB values.
// Takes uncompressed bitmaps of 1, 4, 8, 24 and 32 bits per pixel; anything else, and
// any header, table or pixel rows reaching past the end of `info`, gives a null image.
QImage CreateDIBitmap(QByteArrayView info, qint64 bitsOffset);
