/*
 * Checks TKitBitmap in 1, 4, 8, 24 and 32 bits per pixel: row layout, pixel access, resizing,
 * depth conversion, QImage exchange, writing and reading BMP streams, and copying areas. The
 * helpers feed the tests. randomBitmap makes a repeatable picture from a seed. loadBitmap reads
 * one bitmap from a byte array through a QBuffer and reports where reading stopped. putLe patches
 * little-endian header fields to build damaged files. Cut data must throw EKitReadError, and
 * headers the reader refuses must throw EKitInvalidGraphic.
 */
#include "uikit/KitBitmap.h"
#include "uikit/KitErrors.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Builds a bitmap from seeded pseudo-random pixel bytes, so equal seeds give equal pictures.
// Indexed depths also get a full random colour table of 2^bits entries: 2, 16 or 256.
TKitBitmap randomBitmap(int width, int height, TKitPixelFormat format, quint32 seed)
{
    TKitBitmap bitmap(width, height, format);
    QRandomGenerator random(seed);
    // The bytes after each row's last pixel stay 0.
    const int used = (width * bitmap.bitsPerPixel() + 7) / 8;
    // used counts only the bytes that hold pixels: 17 pixels at 4 bits give (68 + 7) / 8 = 9 of
    // the row's 12 bytes.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < used; ++i)
            bitmap.scanLine(y)[i] = quint8(random.bounded(256));
    if (bitmap.isIndexed()) {
        QList<QRgb> table;
        for (int i = 0; i < (1 << bitmap.bitsPerPixel()); ++i)
            table << qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        bitmap.setColorTable(table);
    }
    return bitmap;
}

// Loads through a QBuffer over a private copy, because this QBuffer constructor takes a non-const
// pointer. When end is given, it receives the stream position after loading, so tests can check
// that the reader consumed exactly one bitmap.
TKitBitmap loadBitmap(const QByteArray &bytes, qint64 *end = nullptr)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TKitBitmap bitmap;
    bitmap.loadFromStream(buffer);
    if (end)
        *end = buffer.pos();
    return bitmap;
}

// Writes the low size bytes of value at offset at, least significant first, as BMP headers store
// them; value 0x4d43 with size 2 writes 0x43 then 0x4d.
void putLe(QByteArray &bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

} // namespace

// Each row is padded to a multiple of four bytes. For example, 17 pixels at 24 bits take 51 bytes
// and round up to 52, 33 pixels at 1 bit take 5 bytes and round up to 8, and width 0 needs none.
TEST(KitBitmap, RowsArePaddedToFourBytes)
{
    struct Case
    {
        int width, bits, bytes;
    };
    const Case cases[] = {
        {17, 1, 4},  {17, 4, 12}, {17, 8, 20}, {17, 24, 52}, {17, 32, 68}, {1, 24, 4},
        {4, 24, 12}, {32, 1, 4},  {33, 1, 8},  {0, 24, 0},   {3, 8, 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TKitBitmap::bytesPerLine(c.width, c.bits), c.bytes) << c.width << "x" << c.bits;
        // The format enum is built straight from the bit count, since each case gives bits rather
        // than a named value.
        const TKitBitmap bitmap(c.width, 2, TKitPixelFormat(c.bits));
        EXPECT_EQ(bitmap.bytesPerLine(), c.bytes);
        // A bitmap of zero width holds no bytes at all, whatever its height.
        EXPECT_EQ(bitmap.byteCount(), c.width ? 2 * c.bytes : 0);
    }
}

TEST(KitBitmap, PixelsLieInScanlinesBlueGreenRed)
{
    // The default depth is 24 bits. Three pixels fill 9 bytes, padded to 12, which is the distance
    // between scanlines. Pixel 1 starts at byte 3 and is stored blue, green, red.
    TKitBitmap bitmap(3, 2);
    bitmap.setPixel(1, 1, qRgb(10, 20, 30));
    const quint8 *row = bitmap.scanLine(1);
    EXPECT_EQ(bitmap.scanLine(1) - bitmap.scanLine(0), 12);
    EXPECT_EQ(row[3], 30);
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 0));

    // In 1-bit rows the leftmost pixel is the most significant bit, so pixel 0 sets 0x80 of byte 0
    // and pixel 9 sets bit 6 of byte 1. Index 1 of the default two-colour table is white.
    TKitBitmap mono(10, 1, TKitPixelFormat::pf1bit);
    mono.setPixelIndex(0, 0, 1);
    mono.setPixelIndex(9, 0, 1);
    EXPECT_EQ(mono.scanLine(0)[0], 0x80);
    EXPECT_EQ(mono.scanLine(0)[1], 0x40);
    EXPECT_EQ(mono.pixel(9, 0), qRgb(255, 255, 255));

    // At 4 bits the left pixel takes the high nibble; the third pixel starts byte 1 and leaves its
    // low nibble 0.
    TKitBitmap nibbles(3, 1, TKitPixelFormat::pf4bit);
    nibbles.setPixelIndex(0, 0, 0xA);
    nibbles.setPixelIndex(1, 0, 0x5);
    nibbles.setPixelIndex(2, 0, 0xC);
    EXPECT_EQ(nibbles.scanLine(0)[0], 0xA5);
    EXPECT_EQ(nibbles.scanLine(0)[1], 0xC0);
}

// Resizing keeps every pixel that lies inside both the old and the new size. New area is filled
// with table entry 0 for indexed depths and black otherwise, and the colour table is left alone.
// The sizes cover shrinking, growing and mixed directions, and a zero width gives an empty bitmap.
TEST(KitBitmap, ResizingKeepsTheSharedArea)
{
    for (TKitPixelFormat format : {TKitPixelFormat::pf1bit, TKitPixelFormat::pf4bit,
                                   TKitPixelFormat::pf8bit, TKitPixelFormat::pf24bit,
                                   TKitPixelFormat::pf32bit}) {
        const TKitBitmap original = randomBitmap(13, 5, format, 11);
        for (const QSize &size : {QSize(5, 3), QSize(20, 7), QSize(13, 2), QSize(9, 9)}) {
            TKitBitmap resized = original;
            resized.setSize(size.width(), size.height());
            ASSERT_EQ(resized.width(), size.width());
            ASSERT_EQ(resized.height(), size.height());
            EXPECT_EQ(resized.colorTable(), original.colorTable());
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const bool shared = x < 13 && y < 5;
                    const QRgb expected = shared ? original.pixel(x, y)
                        : original.isIndexed()   ? original.colorTable()[0]
                                                 : qRgb(0, 0, 0);
                    ASSERT_EQ(resized.pixel(x, y), expected)
                        << int(format) << " bits, " << x << "," << y;
                }
        }
        TKitBitmap gone = original;
        gone.setSize(0, 4);
        EXPECT_TRUE(gone.isEmpty());
    }
}

// Conversion from 24 to 32 bits and back loses nothing. At 4 bits, (200, 10, 10) lands on pure
// red, (40, 40, 40) on black, and silver on index 7. At 1 bit, red goes to black and silver to
// white. At 8 bits, a 256-entry table turns (40, 40, 40) into (38, 38, 38).
TEST(KitBitmap, ConversionsBetweenDepths)
{
    TKitBitmap colours(4, 1);
    colours.setPixel(0, 0, qRgb(255, 0, 0));
    colours.setPixel(1, 0, qRgb(200, 10, 10));
    colours.setPixel(2, 0, qRgb(192, 192, 192));
    colours.setPixel(3, 0, qRgb(40, 40, 40));

    const TKitBitmap deep = colours.converted(TKitPixelFormat::pf32bit);
    EXPECT_EQ(deep.pixelFormat(), TKitPixelFormat::pf32bit);
    EXPECT_TRUE(deep.converted(TKitPixelFormat::pf24bit) == colours);

    const TKitBitmap vga = colours.converted(TKitPixelFormat::pf4bit);
    EXPECT_EQ(vga.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(vga.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(vga.pixel(2, 0), qRgb(192, 192, 192));
    EXPECT_EQ(vga.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(vga.pixelIndex(2, 0), 7);

    const TKitBitmap mono = colours.converted(TKitPixelFormat::pf1bit);
    EXPECT_EQ(mono.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(2, 0), qRgb(255, 255, 255));

    const TKitBitmap palette = colours.converted(TKitPixelFormat::pf8bit);
    EXPECT_EQ(palette.colorTable().size(), 256);
    EXPECT_EQ(palette.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(palette.pixel(2, 0), qRgb(192, 192, 192));
    EXPECT_EQ(palette.pixel(3, 0), qRgb(38, 38, 38));

    // An indexed bitmap keeps its own table in its own depth.
    TKitBitmap own(2, 1, TKitPixelFormat::pf8bit);
    // A two-entry table on an 8-bit bitmap is padded to 256 entries, and setting the depth the
    // bitmap already has changes nothing.
    own.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    own.setPixelIndex(1, 0, 1);
    TKitBitmap same = own;
    same.setPixelFormat(TKitPixelFormat::pf8bit);
    EXPECT_TRUE(same == own);
    EXPECT_EQ(own.colorTable().size(), 256);
    EXPECT_EQ(own.converted(TKitPixelFormat::pf24bit).pixel(1, 0), qRgb(4, 5, 6));
}

// fromImage picks the depth from the QImage format: ARGB32 becomes 24 bits, MonoLSB becomes 1 bit
// with its bits reordered into most-significant-first rows, and a null image gives an empty
// bitmap. toImage of a 24-bit bitmap gives Format_BGR888, the same byte order the bitmap stores.
TEST(KitBitmap, QImagesInAndOut)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(x * 50, y * 80, 7));
    const TKitBitmap bitmap = TKitBitmap::fromImage(image);
    EXPECT_EQ(bitmap.pixelFormat(), TKitPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.pixel(4, 2), qRgb(200, 160, 7));
    const QImage back = bitmap.toImage();
    // Both 24- and 32-bit bitmaps must hand the original colours back through toImage.
    for (TKitPixelFormat format : {TKitPixelFormat::pf24bit, TKitPixelFormat::pf32bit}) {
        const QImage out = bitmap.converted(format).toImage();
        ASSERT_EQ(out.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(out.pixel(x, y), image.pixel(x, y)) << int(format);
    }
    EXPECT_EQ(back.format(), QImage::Format_BGR888);

    QImage mono(9, 2, QImage::Format_MonoLSB);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 1, 1);
    const TKitBitmap monoBitmap = TKitBitmap::fromImage(mono);
    EXPECT_EQ(monoBitmap.pixelFormat(), TKitPixelFormat::pf1bit);
    EXPECT_EQ(monoBitmap.pixel(8, 1), qRgb(255, 255, 255));
    EXPECT_EQ(monoBitmap.pixel(7, 1), qRgb(0, 0, 0));

    // A 4-bit bitmap converts to an image that shows the same colour at every pixel.
    const TKitBitmap nibbles = randomBitmap(7, 3, TKitPixelFormat::pf4bit, 3);
    const QImage indexed = nibbles.toImage();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(indexed.pixel(x, y), nibbles.pixel(x, y));
    EXPECT_TRUE(TKitBitmap::fromImage(QImage()).isEmpty());
}

// imageView wraps the bitmap's own memory as a QImage, so painting on the view changes the bitmap.
// Each view and painter live in an inner block, so painting has ended before the bitmap is read.
TEST(KitBitmap, PaintersDrawStraightIntoTheBitmap)
{
    TKitBitmap bitmap(6, 4);
    {
        QImage view = bitmap.imageView();
        QPainter painter(&view);
        painter.fillRect(QRect(1, 1, 3, 2), QColor(255, 0, 0));
    }
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(4, 2), qRgb(0, 0, 0));
    // Byte 3 + 2 of row 1 is the red byte of pixel 1, because 24-bit pixels are stored blue,
    // green, red.
    EXPECT_EQ(bitmap.scanLine(1)[3 + 2], 255);

    TKitBitmap mono(20, 2, TKitPixelFormat::pf1bit);
    {
        QImage view = mono.imageView();
        view.setPixel(17, 1, 1);
    }
    EXPECT_EQ(mono.pixelIndex(17, 1), 1);
    // A 4-bit bitmap gives a null view instead of a usable one.
    EXPECT_TRUE(TKitBitmap(3, 3, TKitPixelFormat::pf4bit).imageView().isNull());
}

// For every depth, the written file holds a 14-byte file header, a 40-byte info header, four bytes
// per table entry and the padded rows. Reading it back from a stream with trailing bytes must give
// an equal bitmap and stop at the file's end. Qt's BMP reader must also see the same colours.
TEST(KitBitmap, OwnStreamFormRoundTripsEveryDepth)
{
    for (TKitPixelFormat format : {TKitPixelFormat::pf1bit, TKitPixelFormat::pf4bit,
                                   TKitPixelFormat::pf8bit, TKitPixelFormat::pf24bit,
                                   TKitPixelFormat::pf32bit}) {
        const TKitBitmap bitmap = randomBitmap(17, 5, format, quint32(format));
        const QByteArray file = bitmap.bmpFile();
        // At 4 bits the table takes 4 << 4 = 64 bytes, so a 17 × 5 picture makes 14 + 40 + 64 + 5
        // × 12 = 178 bytes.
        const int table = bitmap.isIndexed() ? 4 << bitmap.bitsPerPixel() : 0;
        ASSERT_EQ(file.size(), 14 + 40 + table + 5 * bitmap.bytesPerLine());
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        qint64 end = 0;
        // The four appended bytes must stay unread, which end confirms.
        const TKitBitmap back = loadBitmap(file + "next", &end);
        EXPECT_EQ(end, file.size());
        EXPECT_TRUE(back == bitmap) << int(format) << " bits";

        // Qt's reader sees the same pixels.
        QImage image;
        ASSERT_TRUE(image.loadFromData(file, "BMP")) << int(format) << " bits";
        ASSERT_EQ(image.size(), QSize(17, 5));
        // The OR sets the alpha byte to opaque, so only the colour is compared with pixel's
        // result.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 17; ++x)
                ASSERT_EQ(image.pixel(x, y) | 0xFF000000, bitmap.pixel(x, y)) << x << "," << y;
    }
}

TEST(KitBitmap, SmallFileByteForByte)
{
    // Two 24-bit rows of 6 bytes each are padded to 8, giving 16 pixel bytes after the 54 header
    // bytes.
    TKitBitmap bitmap(2, 2);
    bitmap.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));
    bitmap.setPixel(1, 1, qRgb(0xAA, 0xBB, 0xCC));
    const QByteArray expected = QByteArray::fromHex(
        "424d 46000000 0000 0000 36000000"            // file header: size 70, bits at 54
        "28000000 02000000 02000000 0100 1800"        // 40, 2 x 2, 1 plane, 24 bits
        "00000000 10000000 00000000 00000000 00000000 00000000"
        "000000 ccbbaa 0000"                          // bottom row first
        "332211 000000 0000");
    // Comparing hex text with spaces prints a readable byte dump on failure.
    EXPECT_EQ(bitmap.bmpFile().toHex(' '), expected.toHex(' '));
}

// The reader must accept files it did not write: Qt's output for an RGB32 image, a top-down 8-bit
// file, and a 32-bit file with bit fields.
TEST(KitBitmap, ReadsFilesOfOtherWriters)
{
    // Qt's writer.
    QImage image(7, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 60, 99));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "BMP").write(image));
    const TKitBitmap bitmap = loadBitmap(file);
    ASSERT_EQ(bitmap.width(), 7);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(bitmap.pixel(x, y), image.pixel(x, y));

    // Rows stored top-down (negative height), a short colour table and a
    // gap before the bits.
    TKitBitmap indexed(3, 2, TKitPixelFormat::pf8bit);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(40, 50, 60)});
    indexed.setPixelIndex(0, 0, 1);
    indexed.setPixelIndex(2, 1, 2);
    // Height 0xfffffffe is -2, so the first stored row is the top one. Three table entries fill
    // bytes 54 to 65, the bits start at 68, and the two bytes in between are skipped. Each 3-byte
    // row is padded to 4, giving indices 1, 0, 0 on top and 0, 0, 2 below. Table bytes are blue,
    // green, red, so 1e140a00 reads as (10, 20, 30).
    QByteArray topDown = QByteArray::fromHex("424d 00000000 0000 0000 44000000"
                                             "28000000 03000000 feffffff 0100 0800"
                                             "00000000 08000000 00000000 00000000 03000000 00000000"
                                             "00000000 1e140a00 3c322800"
                                             "aaaa"
                                             "01000000 00000200");
    EXPECT_TRUE(loadBitmap(topDown) == indexed);

    // 32 bits with the plain bit fields.
    QByteArray fields = QByteArray::fromHex("424d 00000000 0000 0000 42000000"
                                            "28000000 01000000 01000000 0100 2000"
                                            "03000000 04000000 00000000 00000000 00000000 00000000"
                                            "0000ff00 00ff0000 ff000000"
                                            "30201000");
    // Compression 3 selects bit fields. The masks read 0x00ff0000, 0x0000ff00 and 0x000000ff for
    // red, green and blue. The pixel bytes 30 20 10 00 form 0x00102030, giving red 0x10, green
    // 0x20 and blue 0x30.
    const TKitBitmap deep = loadBitmap(fields);
    EXPECT_EQ(deep.pixelFormat(), TKitPixelFormat::pf32bit);
    EXPECT_EQ(deep.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
}

// Each case patches one header field of a good 4 × 3 file or cuts the file short. The fields sit
// at BMP offsets 10 (bits offset), 14 (header size), 18 (width), 22 (height), 26 (planes), 28 (bit
// count) and 30 (compression).
TEST(KitBitmap, DamagedFilesAreRefused)
{
    const QByteArray good = TKitBitmap(4, 3).bmpFile();
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool readError; // else an invalid graphic
    };
    QList<Case> cases;
    const auto patched = [&](int at, quint32 value, int size) {
        QByteArray bytes = good;
        putLe(bytes, at, value, size);
        return bytes;
    };
    cases.append({"not BM", patched(0, 0x4d43, 2), false});
    cases.append({"header too small", patched(14, 12, 4), false});
    cases.append({"no width", patched(18, 0, 4), false});
    cases.append({"no height", patched(22, 0, 4), false});
    cases.append({"two planes", patched(26, 2, 2), false});
    cases.append({"16 bits", patched(28, 16, 2), false});
    cases.append({"run-length compressed", patched(30, 1, 4), false});
    cases.append({"bits before the header's end", patched(10, 20, 4), false});
    cases.append({"giant picture", patched(18, 0x7FFFFFFF, 4), false});
    {
        // Row bytes times rows beyond 64 bits.
        QByteArray giant = patched(18, 0x7FFFFFFF, 4);
        // Width and height both 0x7FFFFFFF at 32 bits make rows of about 8.6 billion bytes, times
        // about 2.1 billion rows.
        putLe(giant, 22, 0x7FFFFFFF, 4);
        putLe(giant, 28, 32, 2);
        cases.append({"giant both ways", giant, false});
        // As a signed height, 0x80000001 is -2147483647: the same size, stored top-down.
        putLe(giant, 22, 0x80000001, 4);
        cases.append({"giant both ways, top-down", giant, false});
    }
    // Nine bytes cut the file header, 30 bytes cut the info header, and one byte short cuts the
    // last row.
    cases.append({"file header cut", good.left(9), true});
    cases.append({"info header cut", good.left(30), true});
    cases.append({"rows cut", good.left(good.size() - 1), true});
    for (const Case &c : cases) {
        if (c.readError)
            EXPECT_THROW(loadBitmap(c.bytes), EKitReadError) << c.what;
        else
            EXPECT_THROW(loadBitmap(c.bytes), EKitInvalidGraphic) << c.what;
    }
    // Nothing left to read: an empty bitmap.
    EXPECT_TRUE(loadBitmap(QByteArray()).isEmpty());
    // An empty bitmap writes no bytes at all.
    EXPECT_TRUE(TKitBitmap().bmpFile().isEmpty());
}

// A load that throws must leave the bitmap as it was. Here the 60 bytes stop 6 bytes into the
// first 12-byte row of the 4 × 4 file.
TEST(KitBitmap, AFailedLoadKeepsThePicture)
{
    TKitBitmap bitmap(2, 2);
    bitmap.fill(qRgb(1, 2, 3));
    const TKitBitmap before = bitmap;
    QByteArray damaged = TKitBitmap(4, 4).bmpFile().left(60);
    QBuffer buffer(&damaged);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(bitmap.loadFromStream(buffer), EKitReadError);
    EXPECT_TRUE(bitmap == before);
}

// Each of 2000 rounds overwrites one to three random bytes among the first 118: both headers and
// the 16-entry table of the 4-bit file. A load may throw any EKitError, but one that succeeds must
// never hold more pixel bytes than the file had.
TEST(KitBitmap, RandomlyDamagedHeadersNeverReachBeyondTheFile)
{
    TKitBitmap indexed(9, 4, TKitPixelFormat::pf4bit);
    const QByteArray good = indexed.bmpFile();
    QRandomGenerator random(21);
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = good;
        for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
            damaged[random.bounded(14 + 40 + 64)] = char(random.bounded(256));
        try {
            const TKitBitmap bitmap = loadBitmap(damaged);
            EXPECT_LE(bitmap.byteCount(), damaged.size());
        } catch (const EKitError &) {
        }
    }
}

// KitCopyBitmapArea clips the rectangle to both bitmaps. Each case checks one target pixel against
// the source pixel that should land there. For example, a target offset of -3 puts source (3, 3)
// on target (0, 0), and a 9 × 9 area from (2, 2) shrinks to the 2 × 2 the source has.
TEST(KitBitmap, AreaCopiesStayInsideBothBitmaps)
{
    TKitBitmap source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgb(x * 10, y * 10, 1));
    struct Case {
        const char *name;
        TKitPixelFormat target;
        int sx, sy, w, h, tx, ty;
        QPoint probe;  // a target pixel and the source pixel it must hold
        QPoint from;
    } cases[] = {
        {"inside", TKitPixelFormat::pf24bit, 1, 1, 2, 2, 0, 0, {1, 1}, {2, 2}},
        {"beyond the target", TKitPixelFormat::pf24bit, 0, 0, 4, 4, 2, 2, {2, 2}, {0, 0}},
        {"before the target", TKitPixelFormat::pf32bit, 0, 0, 4, 4, -3, -3, {0, 0}, {3, 3}},
        {"beyond the source", TKitPixelFormat::pf24bit, 2, 2, 9, 9, 0, 0, {1, 1}, {3, 3}},
        {"into 8 bits", TKitPixelFormat::pf8bit, 0, 0, 4, 4, 0, 0, {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TKitBitmap target(3, 3, c.target);
        KitCopyBitmapArea(source, c.sx, c.sy, c.w, c.h, target, c.tx, c.ty);
        const QRgb want = source.pixel(c.from.x(), c.from.y());
        const QRgb got = target.pixel(c.probe.x(), c.probe.y());
        // When copying into 8 bits, the colour becomes its nearest table entry, found the same way
        // as nearestColorIndex.
        if (c.target == TKitPixelFormat::pf8bit)
            EXPECT_EQ(got, target.colorTable()[TKitBitmap::nearestColorIndex(target.colorTable(), want)]);
        else
            EXPECT_EQ(got, want);
    }
    // Nothing outside the target changes, and a copy wholly outside is nothing.
    TKitBitmap target(3, 3);
    // Target position 3 lies past the 3-wide target and source position 5 lies past the 4 × 4
    // source, so neither copy writes anything.
    KitCopyBitmapArea(source, 0, 0, 4, 4, target, 3, 0);
    KitCopyBitmapArea(source, 5, 5, 2, 2, target, 0, 0);
    EXPECT_EQ(target, TKitBitmap(3, 3));
}
