/*
 * Checks the stream helpers that write and read binary sections: little-endian integers, bytes and
 * booleans, length-prefixed short strings, string lists stored as CR LF text, device-independent
 * bitmaps and generic bodies. Most sections come in two forms: sized, a 32-bit length followed by
 * the body, and packed, the body run through CompressStream. The written() and readBack() helpers
 * run a lambda against an in-memory device, so the tests compare exact bytes and then read them
 * back. Short or damaged input is expected to throw EKitReadError, and an empty bitmap
 * EKitInvalidGraphic.
 */
#include "uikit/KitBitmap.h"
#include "uikit/KitErrors.h"
#include "uikit/KitLZRW.h"
#include "uikit/KitSections.h"

#include "KitStreamTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <functional>

namespace {

using KitStreamTest::readBack;
using KitStreamTest::written;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Compresses a copy of body the way a packed section does, passing its size along, to give the
// bytes a packed section is expected to equal.
QByteArray compressed(const QByteArray &body)
{
    return written([&](QIODevice &s) {
        QByteArray copy = body;
        QBuffer source(&copy);
        source.open(QIODevice::ReadOnly);
        CompressStream(source, s, copy.size());
    });
}

// Runs DecompressStream over the stream and collects its output, undoing compressed().
QByteArray expanded(const QByteArray &stream)
{
    QByteArray out;
    readBack(stream, [&](QIODevice &s) {
        QBuffer dest(&out);
        dest.open(QIODevice::WriteOnly);
        DecompressStream(s, dest);
    });
    return out;
}

// 17 × 3 pixels cycling four colours along the diagonals; 17 pixels give rows that need padding at
// every depth, for example 51 bytes padded to 52 at 24 bits.
TKitBitmap sample(TKitPixelFormat format = TKitPixelFormat::pf24bit)
{
    TKitBitmap bitmap(17, 3);
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x)
            bitmap.setPixel(x, y, colours[(x + y) % 4]);
    return bitmap.converted(format);
}

} // namespace

TEST(KitSections, IntegersAndBytes)
{
    // Integers take four bytes, low byte first: 0x12345678 becomes 78 56 34 12 and -2 becomes fe
    // ff ff ff; booleans are the single bytes 01 and 00.
    EXPECT_EQ(written([](QIODevice &s) {
                  WriteStreamInteger(s, 0x12345678);
                  WriteStreamInteger(s, -2);
                  WriteStreamByte(s, 200);
                  WriteStreamBoolean(s, true);
                  WriteStreamBoolean(s, false);
              }),
              hex("78563412 feffffff c8 01 00"));
    readBack(hex("78563412 feffffff c8 01 00 07"), [](QIODevice &s) {
        EXPECT_EQ(ReadStreamInteger(s), 0x12345678);
        EXPECT_EQ(ReadStreamInteger(s), -2);
        EXPECT_EQ(ReadStreamByte(s), 200);
        EXPECT_TRUE(ReadStreamBoolean(s));
        EXPECT_FALSE(ReadStreamBoolean(s));
        // The extra byte 07 reads as true, so any non-zero byte counts.
        EXPECT_TRUE(ReadStreamBoolean(s));
    });
}

TEST(KitSections, ShortReadsAndRefusedWrites)
{
    QByteArray three = hex("010203");
    QBuffer buffer(&three);
    buffer.open(QIODevice::ReadOnly);
    try {
        // Three bytes are too few for a four-byte integer.
        ReadStreamInteger(buffer);
        FAIL() << "no exception";
    } catch (const EKitReadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream-Lesefehler"));
    }
    try {
        // The buffer is open read-only, so the write is refused with the write error.
        WriteStreamInteger(buffer, 1);
        FAIL() << "no exception";
    } catch (const EKitWriteError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream-Schreibfehler"));
    }
    QByteArray empty;
    QBuffer none(&empty);
    none.open(QIODevice::ReadOnly);
    // An empty device fails even a one-byte read.
    EXPECT_THROW(ReadStreamByte(none), EKitReadError);
}

TEST(KitSections, ShortStrings)
{
    struct Case
    {
        QByteArray text;
        QByteArray stored;
        bool whole;
    };
    const QByteArray longText = QByteArray("0123456789").repeated(30);
    // A short string is one length byte followed by the raw bytes without any text conversion, so
    // e4 f6 fc is stored as it is.
    const QList<Case> cases = {
        {QByteArray(), hex("00"), true},
        {QByteArray("abc"), hex("03616263"), true},
        {QByteArray("\xe4\xf6\xfc"), hex("03e4f6fc"), true},
        {longText.left(255), hex("ff") + longText.left(255), true},
        // Longer texts are cut at 255 bytes, and the writer says so, rather
        // than keeping the length modulo 256 (300 would become 44).
        {longText.left(256), hex("ff") + longText.left(255), false},
        {longText, hex("ff") + longText.left(255), false},
    };
    for (const Case &c : cases) {
        // whole reports whether the text fitted, and reading back yields at most KitShortStringMax
        // bytes.
        bool whole = false;
        EXPECT_EQ(written([&](QIODevice &s) { whole = WriteStreamShortString(s, c.text); }), c.stored)
            << c.text.size();
        EXPECT_EQ(whole, c.whole);
        readBack(c.stored, [&](QIODevice &s) {
            EXPECT_EQ(ReadStreamShortString(s), c.text.left(KitShortStringMax));
        });
    }
    // The length byte 05 promises five bytes, but only four follow.
    QByteArray cut = hex("0561626364");
    QBuffer buffer(&cut);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadStreamShortString(buffer), EKitReadError);
}

TEST(KitSections, StringListTextForm)
{
    // Each line ends in CR LF, the last one too, and an empty list gives no bytes at all.
    EXPECT_EQ(KitStringsText({"a", "", "bc"}), QByteArray("a\r\n\r\nbc\r\n"));
    EXPECT_EQ(KitStringsText({}), QByteArray());
    struct Case
    {
        QByteArray text;
        QByteArrayList lines;
    };
    // Splitting accepts CR LF, a lone LF or a lone CR as a line end and drops one trailing line
    // end; LF followed by CR counts as two breaks, hence the empty line between a and b.
    const QList<Case> cases = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"one line", {"one line"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KitSplitText(c.text), c.lines) << c.text.toHex(' ').data();
}

TEST(KitSections, StringSectionsByteForByte)
{
    // A sized section of an empty list: length 0 and no bytes.
    EXPECT_EQ(written([](QIODevice &s) { WriteStreamStrings(s, {}, false); }), hex("00000000"));
    // The packed form of an empty list is also just a zero length.
    EXPECT_EQ(written([](QIODevice &s) { WriteStreamStrings(s, {}, true); }), hex("00000000"));
    EXPECT_EQ(written([](QIODevice &s) { WriteStreamStrings(s, {"a", "bc"}, false); }),
              hex("07000000 610d0a 62630d0a"));
    // Seven bytes do not shrink: one stored block.
    EXPECT_EQ(written([](QIODevice &s) { WriteStreamStrings(s, {"a", "bc"}, true); }),
              hex("0c000000 08000000 80 610d0a62630d0a"));

    // 3000 numbered lines make a long, repetitive body for both forms.
    QByteArrayList many;
    for (int i = 0; i < 3000; ++i)
        many << "Zeile " + QByteArray::number(i);
    for (bool packed : {false, true}) {
        for (const QByteArrayList &lines : {QByteArrayList(), QByteArrayList{"x"}, many}) {
            const QByteArray bytes = written([&](QIODevice &s) { WriteStreamStrings(s, lines, packed); });
            const QByteArray body = KitStringsText(lines);
            const QByteArray length =
                written([&](QIODevice &s) { WriteStreamInteger(s, qint32(body.size())); });
            // An unpacked section is the 32-bit length followed by the CR LF text, and a packed
            // one is exactly what CompressStream makes of that text.
            EXPECT_EQ(bytes, packed ? compressed(body) : length + body);
            // back starts non-empty to show that reading replaces the list rather than appending
            // to it.
            QByteArrayList back{"old"};
            readBack(bytes, [&](QIODevice &s) { ReadStreamStrings(s, back, packed); });
            EXPECT_EQ(back, lines);
        }
    }
}

TEST(KitSections, DamagedSectionsRaiseReadErrors)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool packed;
    } cases[] = {
        {"negative length", hex("ffffffff 61"), false},
        {"length beyond the stream", hex("10000000 6162"), false},
        {"huge length", hex("ffffff7f 6162"), false},
        {"no length", hex("0100"), false},
        {"compressed stream cut", hex("0c000000 08000000 80 6162"), true},
    };
    // Each case promises more than it holds, with a negative or 0x7fffffff length, a length past
    // the end, a length cut short, or a compressed block missing its data, and each must throw
    // EKitReadError.
    for (const auto &c : cases) {
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QByteArrayList lines;
        EXPECT_THROW(ReadStreamStrings(buffer, lines, c.packed), EKitReadError) << c.what;
    }
}

TEST(KitSections, DIBHeaderAndSizes)
{
    struct Case
    {
        TKitPixelFormat format;
        int colors;
        int bits;
        int line;
        int infoSize;
    };
    // Worked sizes for 17 × 3: 24-bit rows take 51 bytes padded to 52, 1-bit rows take 17 bits
    // rounded up to 4 bytes, 4-bit rows take 68 bits or 9 bytes padded to 12, and 8-bit rows take
    // 17 padded to 20. The info size is the 40-byte header plus 4 bytes per palette entry, giving
    // 48, 104 and 1064.
    const Case cases[] = {
        {TKitPixelFormat::pf24bit, 0, 24, 52, 40},
        {TKitPixelFormat::pf24bit, 2, 1, 4, 48},
        {TKitPixelFormat::pf24bit, 16, 4, 12, 104},
        {TKitPixelFormat::pf24bit, 256, 8, 20, 1064},
        {TKitPixelFormat::pf32bit, 0, 24, 52, 40}, // 32 bits are stored as 24
        {TKitPixelFormat::pf1bit, 0, 1, 4, 48},
        {TKitPixelFormat::pf8bit, 0, 8, 20, 1064},
        {TKitPixelFormat::pf8bit, 2, 1, 4, 48},
        {TKitPixelFormat::pf24bit, 5, 24, 52, 40}, // other counts: the own depth
    };
    for (const Case &c : cases) {
        const TKitBitmap bitmap(17, 3, c.format);
        TKitBitmapInfoHeader header;
        // Width is preset to a wrong value to show that FillDIBHeader overwrites it.
        header.Width = 99;
        FillDIBHeader(bitmap, header, c.colors);
        EXPECT_EQ(header.Size, 40u);
        EXPECT_EQ(header.Width, 17);
        EXPECT_EQ(header.Height, 3);
        EXPECT_EQ(header.Planes, 1);
        EXPECT_EQ(header.BitCount, c.bits) << int(c.format) << " bits, " << c.colors;
        EXPECT_EQ(header.Compression, 0u);
        EXPECT_EQ(header.SizeImage, quint32(3 * c.line));
        EXPECT_EQ(header.ClrUsed, 0u);
        int infoSize = 0;
        int imageSize = 0;
        DIBSizes(bitmap, c.colors, infoSize, imageSize);
        EXPECT_EQ(infoSize, c.infoSize);
        EXPECT_EQ(imageSize, 3 * c.line);

        QByteArray info;
        QByteArray bits;
        ASSERT_TRUE(ReadDIBBits(bitmap, c.colors, info, bits));
        EXPECT_EQ(info.size(), c.infoSize);
        EXPECT_EQ(info.left(40), header.toBytes());
        EXPECT_EQ(bits.size(), 3 * c.line);

        const QByteArray file = BitmapToDIBFile(bitmap, c.colors);
        // A DIB file is "BM", twelve more file header bytes, then the info block and then the
        // pixel bits.
        EXPECT_EQ(file, hex("424d") + file.mid(2, 12) + info + bits);
        // Bytes 10 and 11, low byte first, hold the offset of the pixel bits: the 14-byte file
        // header plus the info block.
        EXPECT_EQ(quint32(quint8(file[10])) | quint32(quint8(file[11])) << 8, quint32(14 + c.infoSize));
    }
    QByteArray info("x");
    QByteArray bits("y");
    // For an empty bitmap ReadDIBBits fails and clears both output arrays rather than leaving
    // their old contents.
    EXPECT_FALSE(ReadDIBBits(TKitBitmap(), 0, info, bits));
    EXPECT_TRUE(info.isEmpty() && bits.isEmpty());
}

TEST(KitSections, DIBFilesOpenInQtsReader)
{
    const TKitBitmap bitmap = sample();
    // Each colour count is written and then decoded by Qt's BMP reader, so the files must be
    // readable by it.
    for (int colors : {0, 2, 16, 256}) {
        QByteArray file = BitmapToDIBFile(bitmap, colors);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << colors << ": " << reader.errorString().toStdString();
        ASSERT_EQ(image.size(), QSize(17, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 17; ++x) {
                QRgb expected = bitmap.pixel(x, y);
                if (colors == 2 && expected != qRgb(255, 255, 255))
                    expected = qRgb(0, 0, 0); // red and blue are nearer to black
                // Alpha is forced to opaque on the reader's pixel, so only the colour is compared.
                ASSERT_EQ(image.pixel(x, y) | 0xFF000000, expected) << colors << ": " << x << "," << y;
            }
    }
}

TEST(KitSections, AnEmptyBitmapIsInvalid)
{
    try {
        BitmapToDIBFile(TKitBitmap(), 0);
        FAIL() << "no exception";
    } catch (const EKitInvalidGraphic &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Bitmap ist ungültig"));
    }
    // A bitmap of zero width counts as invalid too, in a bitmap section as in a DIB file.
    EXPECT_THROW(written([](QIODevice &s) { WriteStreamBitmap(s, TKitBitmap(0, 5), false, spf8bit); }),
                 EKitInvalidGraphic);
}

TEST(KitSections, DIBStreamsWithAndWithoutSize)
{
    const TKitBitmap bitmap = sample();
    const QByteArray file = BitmapToDIBFile(bitmap, 16);
    // Without a size the stream holds the plain DIB file; with one, a 32-bit file length comes
    // first.
    EXPECT_EQ(written([&](QIODevice &s) { WriteDIBToStream(s, bitmap, 16, false); }), file);
    const QByteArray sized = written([&](QIODevice &s) { WriteDIBToStream(s, bitmap, 16, true); });
    EXPECT_EQ(sized.mid(4), file);
    EXPECT_EQ(sized.left(4), written([&](QIODevice &s) { WriteStreamInteger(s, qint32(file.size())); }));

    // A monochrome bitmap is always written with 2 colours, and the stream
    // goes back to its start.
    const TKitBitmap mono = sample(TKitPixelFormat::pf1bit);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // 256 colours are requested, yet the monochrome bitmap comes out equal to
    // BitmapToDIBFile(mono, 2).
    SaveBitmapAsDIB(buffer, mono, 256);
    // SaveBitmapAsDIB leaves the device at position 0.
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_EQ(bytes, BitmapToDIBFile(mono, 2));
    const QByteArray colour = written([&](QIODevice &s) { SaveBitmapAsDIB(s, bitmap, 256); });
    EXPECT_EQ(colour, BitmapToDIBFile(bitmap, 256));
}

TEST(KitSections, BitmapSectionsByteForByte)
{
    const TKitBitmap deep = sample(TKitPixelFormat::pf32bit);
    // The unpacked layout is a 32-bit body length followed by the body.
    const auto sized = [](const QByteArray &body) {
        return written([&](QIODevice &s) { WriteStreamInteger(s, qint32(body.size())); }) + body;
    };
    struct Case
    {
        bool packed;
        TKitSavePixelFormat format;
        QByteArray body; // what the section holds
    };
    const QList<Case> cases = {
        // Own form keeps the 32 bits; a colour count of 0 would give 24.
        {false, spfDefault, deep.bmpFile()},
        {true, spfDefault, deep.bmpFile()},
        {false, spfMono, BitmapToDIBFile(deep, 2)},
        {true, spfMono, BitmapToDIBFile(deep, 2)},
        {false, spf4bit, BitmapToDIBFile(deep, 16)},
        {true, spf8bit, BitmapToDIBFile(deep, 256)},
    };
    // Reading back replaces the 1 × 1 bitmap, and the file in its own form must equal the section
    // body byte for byte.
    for (const Case &c : cases) {
        const QByteArray bytes = written([&](QIODevice &s) { WriteStreamBitmap(s, deep, c.packed, c.format); });
        EXPECT_EQ(bytes, c.packed ? compressed(c.body) : sized(c.body)) << c.packed << " " << c.format;
        TKitBitmap back(1, 1);
        readBack(bytes, [&](QIODevice &s) { ReadStreamGraphic(s, back, c.packed); });
        EXPECT_EQ(back.bmpFile(), c.body);
    }
    // spfDefault, the own form, maps to -1, and the other formats give their palette sizes.
    EXPECT_EQ(SavePixelFormatColors(spfDefault), -1);
    EXPECT_EQ(SavePixelFormatColors(spfMono), 2);
    EXPECT_EQ(SavePixelFormatColors(spf4bit), 16);
    EXPECT_EQ(SavePixelFormatColors(spf8bit), 256);
}

TEST(KitSections, GraphicSectionsRoundTripPixels)
{
    // Every combination must give back the same pixels, so the four sample colours have to survive
    // the 16- and 256-colour palettes unchanged.
    for (bool packed : {false, true})
        for (TKitSavePixelFormat format : {spfDefault, spf4bit, spf8bit}) {
            const TKitBitmap bitmap = sample();
            const QByteArray bytes =
                written([&](QIODevice &s) { WriteStreamBitmap(s, bitmap, packed, format); });
            TKitBitmap back;
            readBack(bytes, [&](QIODevice &s) { ReadStreamGraphic(s, back, packed); });
            ASSERT_EQ(back.width(), 17);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 17; ++x)
                    ASSERT_EQ(back.pixel(x, y), bitmap.pixel(x, y)) << packed << " " << format;
        }
    // An empty sized section gives an empty bitmap.
    TKitBitmap back(4, 4);
    // A zero length means no body, so the bitmap that was 4 × 4 becomes empty.
    readBack(hex("00000000"), [&](QIODevice &s) { ReadStreamGraphic(s, back, false); });
    EXPECT_TRUE(back.isEmpty());
}

TEST(KitSections, GenericSectionsCarryAnyBody)
{
    // A body that repeats, so it compresses well.
    const QByteArray body = QByteArray("RIFF....WAVEfmt ").repeated(40);
    // A packed generic section is the compressed body with nothing added.
    EXPECT_EQ(written([&](QIODevice &s) { WriteStreamSection(s, body, true); }), compressed(body));
    EXPECT_EQ(expanded(compressed(body)), body);
    for (bool packed : {false, true}) {
        const QByteArray bytes = written([&](QIODevice &s) { WriteStreamSection(s, body, packed); });
        readBack(bytes, [&](QIODevice &s) { EXPECT_EQ(ReadStreamSection(s, packed), body); });
    }
}
