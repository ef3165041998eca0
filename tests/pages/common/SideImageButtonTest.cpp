// SPDX-License-Identifier: GPL-3.0-or-later
// The side picture control: loading bitmap resources and their palettes, the rule that
// decides between the unscaled and the scaled picture, and the mask composition. The
// painting is checked on the pixels the real widget shows.

#include <QPushButton>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "pages/common/CSideImageButton.h"
#include "platform/BitmapResource.h"
#include "resources/ResourceIds.h"

namespace {

// The background the erased control shows; the side picture holds no such colour.
constexpr QRgb kBackground = 0xFFFF00FF;

constexpr int kPicture = IDB_SIDE_PICTURE;
constexpr int kFixture = 4001;
constexpr int kMask = 4002;
constexpr int kMissing = 4999;

QRgb Rgb(QRgb c)
{
    return c | 0xFF000000u;
}

// A bitmap resource: 40-byte header, `table` (4 bytes an entry: blue, green, red, 0), then
// the rows padded to 4 bytes, bottom-up for a positive height. `pixel` gives the value of
// (x, y) counted from the top: a table index up to 8 bits per pixel, else an RGB value.
QByteArray MakeDib(int width, int height, int bpp, const std::vector<QRgb>& table,
                   const std::function<quint32(int, int)>& pixel, quint32 clrUsed = 0)
{
    const int rows = std::abs(height);
    const int stride = (width * bpp + 31) / 32 * 4;
    QByteArray data(40 + 4 * int(table.size()) + stride * rows, '\0');
    auto* d = reinterpret_cast<uchar*>(data.data());
    qToLittleEndian<quint32>(40, d);
    qToLittleEndian<qint32>(width, d + 4);
    qToLittleEndian<qint32>(height, d + 8);
    qToLittleEndian<quint16>(1, d + 12);
    qToLittleEndian<quint16>(quint16(bpp), d + 14);
    qToLittleEndian<quint32>(quint32(stride * rows), d + 20);
    qToLittleEndian<quint32>(clrUsed, d + 32);
    for (std::size_t i = 0; i < table.size(); ++i) {
        d[40 + 4 * i] = uchar(qBlue(table[i]));
        d[41 + 4 * i] = uchar(qGreen(table[i]));
        d[42 + 4 * i] = uchar(qRed(table[i]));
    }
    uchar* bits = d + 40 + 4 * table.size();
    for (int y = 0; y < rows; ++y) {
        uchar* row = bits + (height > 0 ? rows - 1 - y : y) * stride;
        for (int x = 0; x < width; ++x) {
            const quint32 v = pixel(x, y);
            switch (bpp) {
            case 4:
                row[x / 2] |= uchar(x % 2 == 0 ? v << 4 : v);
                break;
            case 8:
                row[x] = uchar(v);
                break;
            default:
                row[x * bpp / 8] = uchar(qBlue(v));
                row[x * bpp / 8 + 1] = uchar(qGreen(v));
                row[x * bpp / 8 + 2] = uchar(qRed(v));
                break;
            }
        }
    }
    return data;
}

// A 24-bit fixture whose every pixel differs from its neighbours.
quint32 Pattern(int x, int y)
{
    return qRgb(20 + 37 * x, 200 - 23 * y, (x * 7 + y * 11) * 5);
}

class SideImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBitmapResourcesForTest();
        m_page.resize(320, 440);
        m_button = new QPushButton(QStringLiteral("caption never shown"), &m_page);
        m_button->setFlat(true);
        m_button->setEnabled(false);
        QPalette palette = m_button->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kBackground));
        m_button->setPalette(palette);
        ASSERT_TRUE(m_control.SubclassWindow(m_button));
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }
    void TearDown() override { ResetBitmapResourcesForTest(); }

    // What the control shows at a size of w × h.
    QImage Show(int w, int h)
    {
        m_button->setGeometry(0, 0, w, h);
        return m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Pixels of `shown` in `area` that differ from `expected` at the same place.
    static int Mismatches(const QImage& shown, const QImage& expected, const QRect& area)
    {
        int bad = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                bad += Rgb(shown.pixel(x, y)) != Rgb(expected.pixel(x, y));
        return bad;
    }

    // Pixels of `shown` in `area` that show the background.
    static int BackgroundPixels(const QImage& shown, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += Rgb(shown.pixel(x, y)) == kBackground;
        return count;
    }

    QWidget m_page;
    QPushButton* m_button = nullptr;
    CSideImageButton m_control;
};

TEST_F(SideImageButtonTest, PictureResourceIsAn8BitBitmapWithoutFileHeader)
{
    const QByteArray data = FindBitmapResource(kPicture);
    BitmapInfoHeader h;
    ASSERT_TRUE(ReadBitmapInfoHeader(data, h));
    EXPECT_FALSE(data.startsWith("BM"));
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 218);
    EXPECT_EQ(h.height, 340);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 8);
    EXPECT_EQ(h.compression, BitmapInfoHeader::kBiRgb);
    EXPECT_TRUE(h.clrUsed == 0 || h.clrUsed == 256) << h.clrUsed;
    EXPECT_EQ(data.size(), 40 + 4 * 256 + DibRowStride(218, 8) * 340);

    EXPECT_EQ(m_control.LoadBitmaps(kPicture, 0), 0);
    EXPECT_EQ(m_control.m_hBitmap.size(), QSize(218, 340));
    EXPECT_TRUE(m_control.m_hMask.isNull());
    ASSERT_TRUE(m_control.m_hPalette.has_value());
    EXPECT_EQ(m_control.m_hPalette->GetVersion(), 0x300);
    ASSERT_EQ(m_control.m_hPalette->GetEntryCount(), 256);
    for (int i = 0; i < 256; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(data.constData()) + 40 + 4 * i;
        const PaletteEntry expected{e[2], e[1], e[0], 0};
        EXPECT_EQ(m_control.m_hPalette->GetEntries()[std::size_t(i)], expected) << i;
    }
}

// Unscaled when the control is at least as wide as the picture and at most 1.2 times as
// wide (1.2 × 218 = 261.6); the control is higher than the picture in every case, so the
// height cannot be what decides.
struct StretchCase {
    int width;
    bool scaled;
};

class SideImageStretchTest : public SideImageButtonTest,
                             public ::testing::WithParamInterface<StretchCase> {};

TEST_P(SideImageStretchTest, ScalesOnlyOutsideTheWidthBand)
{
    const auto [w, scaled] = GetParam();
    const int h = 400;
    m_control.LoadBitmaps(kPicture, 0);
    const QImage shown = Show(w, h);
    ASSERT_EQ(shown.size(), QSize(w, h));
    if (scaled) {
        // The picture fills the control: no background anywhere, down to the last row.
        EXPECT_EQ(BackgroundPixels(shown, shown.rect()), 0);
    } else {
        // The picture at the top-left corner, pixel for pixel; nothing right of or below it.
        EXPECT_EQ(Mismatches(shown, m_control.m_hBitmap, QRect(0, 0, 218, 340)), 0);
        EXPECT_EQ(BackgroundPixels(shown, QRect(0, 340, w, h - 340)), w * (h - 340));
        EXPECT_EQ(BackgroundPixels(shown, QRect(218, 0, w - 218, 340)), (w - 218) * 340);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, SideImageStretchTest,
                         ::testing::Values(StretchCase{217, true}, StretchCase{218, false},
                                           StretchCase{261, false}, StretchCase{262, true}),
                         [](const auto& info) {
                             return std::string("W").append(std::to_string(info.param.width));
                         });

TEST_F(SideImageButtonTest, UnscaledPictureIsCutAtTheBottomOfALowControl)
{
    m_control.LoadBitmaps(kPicture, 0);
    const QImage shown = Show(240, 200);
    ASSERT_EQ(shown.size(), QSize(240, 200));
    EXPECT_EQ(Mismatches(shown, m_control.m_hBitmap, QRect(0, 0, 218, 200)), 0);
}

TEST_F(SideImageButtonTest, PaletteHasAllEntriesOfTheBitCountWhateverTheColoursUsedSay)
{
    // 4 bits per pixel, 16 table entries, but the header claims only 2 colours in use.
    std::vector<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table.push_back(qRgb(i * 16, 255 - i * 8, i * 3));
    SetBitmapResourceForTest(
        kFixture, MakeDib(
                      6, 3, 4, table, [](int x, int y) { return quint32(x + y) % 2; }, 2));

    int colourCount = -1;
    const auto palette =
        CSideImageButton::CreateDibPalette(FindBitmapResource(kFixture), colourCount);
    EXPECT_EQ(colourCount, 16);
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->GetVersion(), 0x300);
    ASSERT_EQ(palette->GetEntryCount(), 16);
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry expected{quint8(qRed(table[std::size_t(i)])),
                                    quint8(qGreen(table[std::size_t(i)])),
                                    quint8(qBlue(table[std::size_t(i)])), 0};
        EXPECT_EQ(palette->GetEntries()[std::size_t(i)], expected) << i;
    }

    // The pixel rows are found past all 16 entries.
    m_control.LoadBitmaps(kFixture, 0);
    ASSERT_EQ(m_control.m_hBitmap.size(), QSize(6, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Rgb(m_control.m_hBitmap.pixel(x, y)), Rgb(table[std::size_t((x + y) % 2)]))
                << x << "," << y;
}

// True-colour bitmaps, bottom-up and top-down: no palette (the earlier one is replaced by
// none), and the picture is still drawn.
struct TrueColourCase {
    int bpp;
    int height;
};

class SideImageTrueColourTest : public SideImageButtonTest,
                                public ::testing::WithParamInterface<TrueColourCase> {};

TEST_P(SideImageTrueColourTest, GetsNoPaletteAndIsStillDrawn)
{
    const auto [bpp, height] = GetParam();
    m_control.LoadBitmaps(kPicture, 0);
    ASSERT_TRUE(m_control.m_hPalette.has_value());

    SetBitmapResourceForTest(kFixture, MakeDib(5, height, bpp, {}, Pattern));
    int colourCount = -1;
    EXPECT_FALSE(CSideImageButton::CreateDibPalette(FindBitmapResource(kFixture), colourCount));
    EXPECT_EQ(colourCount, 0);

    m_control.LoadBitmaps(kFixture, 0);
    EXPECT_FALSE(m_control.m_hPalette.has_value());
    const QImage shown = Show(5, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Rgb(shown.pixel(x, y)), y < 3 ? Rgb(Pattern(x, y)) : kBackground)
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, SideImageTrueColourTest,
                         ::testing::Values(TrueColourCase{24, 3}, TrueColourCase{24, -3},
                                           TrueColourCase{32, 3}),
                         [](const auto& info) {
                             return std::to_string(info.param.bpp) +
                                    (info.param.height > 0 ? "BitBottomUp" : "BitTopDown");
                         });

TEST_F(SideImageButtonTest, MissingBitmapLeavesThePaletteAndDrawsNothing)
{
    m_control.LoadBitmaps(kPicture, 0);
    ASSERT_TRUE(m_control.m_hPalette.has_value());

    EXPECT_EQ(m_control.LoadBitmaps(kMissing, 0), 0);
    EXPECT_TRUE(m_control.m_hBitmap.isNull());
    ASSERT_TRUE(m_control.m_hPalette.has_value());
    EXPECT_EQ(m_control.m_hPalette->GetEntryCount(), 256);

    for (const QSize size : {QSize(150, 280), QSize(230, 400)}) {
        const QImage shown = Show(size.width(), size.height());
        EXPECT_EQ(BackgroundPixels(shown, shown.rect()), size.width() * size.height())
            << size.width();
    }
}

// Resources that exist but cannot be read as a bitmap: no picture, nothing read past the
// data (the sanitizer build checks that), and the palette output written as the header
// allows.
struct MalformedCase {
    const char* name;
    std::function<void(QByteArray&)> damage;
    bool palette;
};

class SideImageMalformedTest : public SideImageButtonTest,
                               public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(SideImageMalformedTest, IsRefusedLikeAMissingBitmap)
{
    const std::vector<QRgb> table(256, qRgb(10, 20, 30));
    QByteArray data = MakeDib(9, 7, 8, table, [](int x, int y) { return quint32(x * y); });
    GetParam().damage(data);
    SetBitmapResourceForTest(kFixture, data);

    m_control.LoadBitmaps(kPicture, 0);
    m_control.LoadBitmaps(kFixture, 0);
    EXPECT_TRUE(m_control.m_hBitmap.isNull());
    EXPECT_EQ(m_control.m_hPalette.has_value(), GetParam().palette);
    const QImage shown = Show(9, 7);
    EXPECT_EQ(BackgroundPixels(shown, shown.rect()), 9 * 7);
}

void Put16(QByteArray& d, int offset, quint16 v)
{
    qToLittleEndian(v, reinterpret_cast<uchar*>(d.data()) + offset);
}
void Put32(QByteArray& d, int offset, quint32 v)
{
    qToLittleEndian(v, reinterpret_cast<uchar*>(d.data()) + offset);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SideImageMalformedTest,
    ::testing::Values(
        MalformedCase{"RowsCutShort", [](QByteArray& d) { d.chop(1); }, true},
        MalformedCase{"TableCutShort", [](QByteArray& d) { d.truncate(40 + 4 * 200); }, false},
        MalformedCase{"HeaderOnly", [](QByteArray& d) { d.truncate(40); }, false},
        MalformedCase{"HeaderCutShort", [](QByteArray& d) { d.truncate(20); }, false},
        MalformedCase{"Compressed", [](QByteArray& d) { Put32(d, 16, 1); }, true},
        MalformedCase{"SixteenBits", [](QByteArray& d) { Put16(d, 14, 16); }, false},
        MalformedCase{"ZeroWidth", [](QByteArray& d) { Put32(d, 4, 0); }, true},
        MalformedCase{"NegativeWidth", [](QByteArray& d) { Put32(d, 4, quint32(-9)); }, true},
        MalformedCase{"HugeHeight", [](QByteArray& d) { Put32(d, 8, 0x7FFFFFFF); }, true},
        MalformedCase{"MostNegativeHeight", [](QByteArray& d) { Put32(d, 8, 0x80000000u); }, true},
        MalformedCase{"HeaderSizeBeyondData", [](QByteArray& d) { Put32(d, 0, 0x7FFFFFF0); }, true},
        MalformedCase{"HeaderSizeTooSmall", [](QByteArray& d) { Put32(d, 0, 12); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SideImageButtonTest, MaskComposesBackgroundOrMaskAndPicture)
{
    // Mask white where the picture shows and black where the background does, plus
    // in-between values that tell the order of the two operations apart.
    const std::vector<std::pair<QRgb, QRgb>> pixels = {
        {0xFFFFFF, 0x123456}, // picture shows
        {0x000000, 0xFFFFFF}, // background shows
        {0x0F0F0F, 0xF0F0F0}, {0x808080, 0x7F7F7F}, {0x3C00F0, 0xA5C35A}, {0x000000, 0x0000FF},
    };
    const int w = int(pixels.size());
    SetBitmapResourceForTest(kMask, MakeDib(w, 1, 24, {}, [&](int x, int) {
                                 return quint32(pixels[std::size_t(x)].first);
                             }));
    SetBitmapResourceForTest(kFixture, MakeDib(w, 1, 24, {}, [&](int x, int) {
                                 return quint32(pixels[std::size_t(x)].second);
                             }));
    m_control.LoadBitmaps(kFixture, kMask);
    ASSERT_FALSE(m_control.m_hMask.isNull());

    const QImage shown = Show(w, 2);
    for (int x = 0; x < w; ++x) {
        const auto [mask, picture] = pixels[std::size_t(x)];
        EXPECT_EQ(Rgb(shown.pixel(x, 0)), Rgb((kBackground | mask) & picture)) << x;
        EXPECT_EQ(Rgb(shown.pixel(x, 1)), kBackground) << x;
    }
    EXPECT_EQ(Rgb(shown.pixel(0, 0)), Rgb(0x123456));
    EXPECT_EQ(Rgb(shown.pixel(1, 0)), kBackground);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(SideImageButtonTest, PaletteChangeOfItsOwnLeadsToNoRepaint)
{
    m_control.LoadBitmaps(kPicture, 0);
    m_button->setGeometry(0, 0, 150, 280);
    QCoreApplication::processEvents();
    PaintCounter counter;
    m_button->installEventFilter(&counter);

    CPaletteChangedEvent own(&m_control);
    QCoreApplication::sendEvent(m_button, &own);
    EXPECT_EQ(counter.paints, 0);

    // Another window's change only remaps the shown colours.
    CButton other;
    CPaletteChangedEvent foreign(&other);
    QCoreApplication::sendEvent(m_button, &foreign);
    EXPECT_EQ(counter.paints, 0);

    // Asked to realise its palette, the control repaints at once.
    CQueryNewPaletteEvent query;
    QCoreApplication::sendEvent(m_button, &query);
    EXPECT_GE(counter.paints, 1);
    EXPECT_FALSE(query.Realised());
    m_button->removeEventFilter(&counter);
}

} // namespace
