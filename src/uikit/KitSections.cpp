/*
 * Reads and writes the primitives of a binary container stream: exact byte transfers,
 * little-endian 32-bit integers, single bytes, length-prefixed short strings, and sections. A
 * section holds its body either behind a 4-byte length or as a compressed stream from
 * CompressStream and DecompressStream. String lists become CR LF separated text before sectioning.
 * Bitmaps become .bmp file images whose depth is set by a colour count, which is derived from the
 * save pixel format and turned into a bit count, header and sizes. Every transfer loops until the
 * full count is done and throws on a short read or write.
 */
#include "uikit/KitSections.h"

#include "uikit/KitErrors.h"
#include "uikit/KitLZRW.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace {

// Bytes read per piece when the length comes from the stream itself.
constexpr qint64 ReadPiece = 1 << 16;

// Produces the four bytes of value, least significant first, independent of the host byte order.
QByteArray integerBytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

TKitPixelFormat formatOfBits(int bits)
{
    switch (bits) {
    case 1:
        return TKitPixelFormat::pf1bit;
    case 4:
        return TKitPixelFormat::pf4bit;
    case 8:
        return TKitPixelFormat::pf8bit;
    default:
        return TKitPixelFormat::pf24bit;
    }
}

// The bitmap in the depth its .bmp image has for the colour count.
TKitBitmap dibBitmap(const TKitBitmap &bitmap, int colors)
{
    return bitmap.converted(formatOfBits(DIBBitCount(bitmap, colors)));
}

} // namespace

void ReadStreamBuffer(QIODevice &stream, char *data, qint64 count)
{
    qint64 done = 0;
    // read may return fewer bytes than asked for, so the loop keeps reading; 0 (end) or −1 (error)
    // throws. A count of 0 reads nothing.
    while (done < count) {
        const qint64 got = stream.read(data + done, count - done);
        if (got <= 0)
            throw EKitReadError();
        done += got;
    }
}

QByteArray ReadStreamBytes(QIODevice &stream, qint64 count)
{
    // Throws on a negative length from a damaged stream before any allocation.
    if (count < 0)
        throw EKitReadError();
    QByteArray bytes;
    while (bytes.size() < count) {
        // The buffer grows in pieces of at most ReadPiece bytes; a count of 150000 reads 65536,
        // 65536, then 18928.
        const qint64 piece = qMin(ReadPiece, count - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        ReadStreamBuffer(stream, bytes.data() + at, piece);
    }
    return bytes;
}

void WriteStreamBuffer(QIODevice &stream, const char *data, qint64 count)
{
    qint64 done = 0;
    // Loops because write may accept only part of the data; 0 or −1 throws.
    while (done < count) {
        const qint64 put = stream.write(data + done, count - done);
        if (put <= 0)
            throw EKitWriteError();
        done += put;
    }
}

void WriteStreamBytes(QIODevice &stream, QByteArrayView bytes)
{
    WriteStreamBuffer(stream, bytes.data(), bytes.size());
}

void WriteStreamInteger(QIODevice &stream, qint32 value)
{
    WriteStreamBytes(stream, integerBytes(value));
}

qint32 ReadStreamInteger(QIODevice &stream)
{
    char bytes[4];
    // Decoded as little-endian, matching integerBytes.
    ReadStreamBuffer(stream, bytes, 4);
    return qFromLittleEndian<qint32>(bytes);
}

void WriteStreamByte(QIODevice &stream, quint8 value)
{
    const char byte = char(value);
    WriteStreamBuffer(stream, &byte, 1);
}

quint8 ReadStreamByte(QIODevice &stream)
{
    char byte = 0;
    ReadStreamBuffer(stream, &byte, 1);
    return quint8(byte);
}

void WriteStreamBoolean(QIODevice &stream, bool value)
{
    WriteStreamByte(stream, value ? 1 : 0);
}

bool ReadStreamBoolean(QIODevice &stream)
{
    return ReadStreamByte(stream) != 0;
}

bool WriteStreamShortString(QIODevice &stream, QByteArrayView text)
{
    // Example: a 300-byte text is stored as the length byte 255 and its first 255 bytes, and the
    // function returns false.
    const bool whole = text.size() <= KitShortStringMax;
    const QByteArrayView stored = whole ? text : text.first(KitShortStringMax);
    QByteArray bytes;
    bytes.reserve(stored.size() + 1);
    bytes.append(char(stored.size()));
    bytes.append(stored);
    // The length byte and the text go out in one write.
    WriteStreamBytes(stream, bytes);
    return whole;
}

QByteArray ReadStreamShortString(QIODevice &stream)
{
    // The length is 0 to 255, so this never reads more than 255 bytes.
    return ReadStreamBytes(stream, ReadStreamByte(stream));
}

void WriteStreamSection(QIODevice &stream, QByteArrayView body, bool compressed)
{
    if (compressed) {
        // The view is copied into a QByteArray so a QBuffer can serve it as a readable device.
        QByteArray copy = body.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        CompressStream(buffer, stream, copy.size());
        return;
    }
    // The length prefix is a qint32, so larger bodies throw instead of wrapping.
    if (body.size() > std::numeric_limits<qint32>::max())
        throw EKitWriteError();
    QByteArray bytes = integerBytes(qint32(body.size()));
    bytes.append(body);
    WriteStreamBytes(stream, bytes);
}

QByteArray ReadStreamSection(QIODevice &stream, bool compressed)
{
    if (compressed) {
        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        DecompressStream(stream, buffer);
        return body;
    }
    // A negative stored length throws inside ReadStreamBytes.
    return ReadStreamBytes(stream, ReadStreamInteger(stream));
}

QByteArray KitStringsText(const QByteArrayList &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines) {
        // Example: {"a", "b"} gives "a\r\nb\r\n"; an empty list gives an empty text.
        text += line;
        text += "\r\n";
    }
    return text;
}

QByteArrayList KitSplitText(QByteArrayView text)
{
    QByteArrayList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(text.sliced(start, i - start).toByteArray());
            // A CR directly followed by LF is one line end; "a\r\n\nb" gives "a", "", "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only text after the last line end adds a line, so "a\r\n" gives just "a".
    if (start < text.size())
        lines.append(text.sliced(start).toByteArray());
    return lines;
}

void WriteStreamStrings(QIODevice &stream, const QByteArrayList &lines, bool compressed)
{
    WriteStreamSection(stream, KitStringsText(lines), compressed);
}

void ReadStreamStrings(QIODevice &stream, QByteArrayList &lines, bool compressed)
{
    lines = KitSplitText(ReadStreamSection(stream, compressed));
}

int SavePixelFormatColors(TKitSavePixelFormat format)
{
    switch (format) {
    case spfMono:
        return 2;
    case spf4bit:
        return 16;
    case spf8bit:
        return 256;
    default:
        return -1;
    }
}

int DIBBitCount(const TKitBitmap &bitmap, int colors)
{
    int bits;
    switch (colors) {
    case 2:
        bits = 1;
        break;
    case 16:
        bits = 4;
        break;
    case 256:
        bits = 8;
        break;
    default:
        bits = bitmap.bitsPerPixel();
    }
    // Depths of 16 and 32 bits are stored as 24.
    return bits == 16 || bits == 32 ? 24 : bits;
}

void FillDIBHeader(const TKitBitmap &bitmap, TKitBitmapInfoHeader &header, int colors)
{
    // The header is reset first, so fields not set here keep their default-constructed values.
    header = TKitBitmapInfoHeader();
    header.Width = bitmap.width();
    header.Height = bitmap.height();
    header.BitCount = quint16(DIBBitCount(bitmap, colors));
    header.SizeImage =
        quint32(TKitBitmap::bytesPerLine(bitmap.width(), header.BitCount)) * quint32(bitmap.height());
}

void DIBSizes(const TKitBitmap &bitmap, int colors, int &infoSize, int &imageSize)
{
    TKitBitmapInfoHeader header;
    FillDIBHeader(bitmap, header, colors);
    // The colour table costs 4 << bits bytes, for example 8 bytes at 1 bit and 1024 bytes at 8
    // bits; 24-bit images have none.
    infoSize = TKitBitmapInfoHeader::ByteSize + (header.BitCount != 24 ? 4 << header.BitCount : 0);
    imageSize = int(header.SizeImage);
}

bool ReadDIBBits(const TKitBitmap &bitmap, int colors, QByteArray &info, QByteArray &bits)
{
    info.clear();
    bits.clear();
    if (bitmap.isEmpty())
        return false;
    // The .bmp file image holds both blocks right after its file header.
    const QByteArray file = dibBitmap(bitmap, colors).bmpFile();
    int infoSize = 0;
    int imageSize = 0;
    DIBSizes(bitmap, colors, infoSize, imageSize);
    // 14 is the size of the .bmp file header that precedes the info block.
    info = file.mid(14, infoSize);
    bits = file.mid(14 + infoSize, imageSize);
    return true;
}

QByteArray BitmapToDIBFile(const TKitBitmap &bitmap, int colors)
{
    if (bitmap.isEmpty())
        throw EKitInvalidGraphic();
    return dibBitmap(bitmap, colors).bmpFile();
}

void WriteDIBToStream(QIODevice &stream, const TKitBitmap &bitmap, int colors, bool withSize)
{
    const QByteArray file = BitmapToDIBFile(bitmap, colors);
    if (withSize)
        WriteStreamInteger(stream, qint32(file.size()));
    WriteStreamBytes(stream, file);
}

void SaveBitmapAsDIB(QIODevice &stream, const TKitBitmap &bitmap, int colors)
{
    // A 1-bit bitmap is always saved with 2 colours, whatever was asked for.
    if (bitmap.pixelFormat() == TKitPixelFormat::pf1bit)
        colors = 2;
    WriteDIBToStream(stream, bitmap, colors, false);
    // Rewinds so the bytes just written can be read back from the start.
    stream.seek(0);
}

void WriteStreamBitmap(QIODevice &stream, const TKitBitmap &bitmap, bool compressed,
                       TKitSavePixelFormat format)
{
    const int colors = SavePixelFormatColors(format);
    if (compressed) {
        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::ReadWrite);
        // A negative colour count (spfDefault) keeps the bitmap's own saved form.
        if (colors < 0)
            bitmap.saveToStream(buffer);
        else
            SaveBitmapAsDIB(buffer, bitmap, colors);
        // The buffer is rewound so CompressStream reads the whole body from the start.
        buffer.seek(0);
        CompressStream(buffer, stream, body.size());
    } else if (colors >= 0) {
        WriteDIBToStream(stream, bitmap, colors, true);
    } else {
        WriteStreamSection(stream, bitmap.bmpFile(), false);
    }
}

void ReadStreamGraphic(QIODevice &stream, TKitBitmap &bitmap, bool compressed)
{
    // The body is read fully before loading, so the loader works on a bounded buffer instead of
    // the outer stream.
    QByteArray body = ReadStreamSection(stream, compressed);
    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    bitmap.loadFromStream(buffer);
}
