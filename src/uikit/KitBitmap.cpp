/*
 * Holds a device-independent bitmap: 1, 4, 8, 24 or 32 bits per pixel, rows padded to 4 bytes and
 * stored top row first. Indexed formats carry a colour table that setColorTable keeps at exactly
 * the format's size. pixel and setPixel translate between colours and stored values. Format
 * changes, resizes and copies between bitmaps build on readIndex and writeIndex and on
 * nearest-colour matching. The bitmap converts to and from QImage, directly or through a view that
 * shares its pixel memory. It also writes and reads BMP files, turning the stored row order into
 * the file's bottom-up order and back.
 */
#include "uikit/KitBitmap.h"

#include "uikit/KitErrors.h"
#include "uikit/KitSections.h"

#include <QHash>
#include <QIODevice>
#include <QtEndian>
#include <climits>
#include <cstring>

namespace {

constexpr int FileHeaderSize = 14;
constexpr quint16 BmpType = 0x4D42; // "BM"
constexpr quint32 CompressionNone = 0;
constexpr quint32 CompressionBitFields = 3;
// Larger pictures than this are refused rather than allocated.
constexpr qint64 MaxImageBytes = qint64(1) << 30;

// These are the bit counts TKitPixelFormat can hold. The code uses its numeric value as the bits
// per pixel.
bool isValidFormat(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Gives 2, 16 or 256 entries for the indexed formats and 0 for 24 and 32 bits.
int tableSize(TKitPixelFormat format)
{
    const int bits = int(format);
    return bits <= 8 ? 1 << bits : 0;
}

// Pixels are packed from the most significant bit. For 1 bit, x = 10 is in byte 1 at bit 5. For 4
// bits, even x is the high nibble. Wider formats read one byte.
int readIndex(const quint8 *row, int x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

// Changes only the bits of pixel x and keeps its neighbours in the same byte. index is masked to
// the field width.
void writeIndex(quint8 *row, int x, int bits, int index)
{
    switch (bits) {
    case 1: {
        const quint8 mask = quint8(0x80 >> (x & 7));
        row[x >> 3] = index & 1 ? quint8(row[x >> 3] | mask) : quint8(row[x >> 3] & ~mask);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = quint8((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = quint8((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = quint8(index);
    }
}

// Nearest-colour lookups of one conversion share their answers.
class NearestCache
{
public:
    // The cache keeps a reference to the table, so it must not outlive that table.
    explicit NearestCache(const QList<QRgb> &table) : table_(table) {}
    int index(QRgb color)
    {
        // Alpha is dropped, so colours that differ only in alpha share one lookup.
        color &= 0x00FFFFFF;
        auto it = cache_.constFind(color);
        if (it != cache_.constEnd())
            return *it;
        const int found = TKitBitmap::nearestColorIndex(table_, color);
        cache_.insert(color, found);
        return found;
    }

private:
    const QList<QRgb> &table_;
    QHash<QRgb, int> cache_;
};

// These helpers read and write little-endian values at byte offsets. The caller must make sure the
// array is long enough.
void putU16(QByteArray &out, int at, quint16 v) { qToLittleEndian<quint16>(v, out.data() + at); }
void putU32(QByteArray &out, int at, quint32 v) { qToLittleEndian<quint32>(v, out.data() + at); }
quint16 getU16(const QByteArray &in, int at) { return qFromLittleEndian<quint16>(in.constData() + at); }
quint32 getU32(const QByteArray &in, int at) { return qFromLittleEndian<quint32>(in.constData() + at); }

} // namespace

// Writes the header fields little-endian at their offsets within ByteSize bytes. Bytes not written
// stay zero.
QByteArray TKitBitmapInfoHeader::toBytes() const
{
    QByteArray out(ByteSize, '\0');
    putU32(out, 0, Size);
    putU32(out, 4, quint32(Width));
    putU32(out, 8, quint32(Height));
    putU16(out, 12, Planes);
    putU16(out, 14, BitCount);
    putU32(out, 16, Compression);
    putU32(out, 20, SizeImage);
    putU32(out, 24, quint32(XPelsPerMeter));
    putU32(out, 28, quint32(YPelsPerMeter));
    putU32(out, 32, ClrUsed);
    putU32(out, 36, ClrImportant);
    return out;
}

// Negative sizes become 0. An empty bitmap has both dimensions zero, so a 0 × 5 request yields 0 ×
// 0 with no pixel memory. Pixels start as all-zero bytes, which is index 0 or black.
TKitBitmap::TKitBitmap(int width, int height, TKitPixelFormat format)
    : width_(qMax(0, width)), height_(qMax(0, height)), format_(format)
{
    if (isEmpty())
        width_ = height_ = 0;
    bits_.assign(size_t(bytesPerLine()) * size_t(height_), 0);
    table_ = standardColorTable(format);
}

// Rounds each row up to a multiple of 32 bits. For example, width 10 at 4 bits gives (40 + 31) /
// 32 × 4 = 8 bytes. The 64-bit product keeps wide rows from overflowing.
int TKitBitmap::bytesPerLine(int width, int bitsPerPixel)
{
    return int((qint64(width) * bitsPerPixel + 31) / 32 * 4);
}

// Keeps the overlapping top-left area and the colour table. Any new area is zero.
void TKitBitmap::setSize(int width, int height)
{
    TKitBitmap resized(width, height, format_);
    resized.table_ = table_;
    const int w = qMin(width_, resized.width_);
    const int h = qMin(height_, resized.height_);
    const int bits = bitsPerPixel();
    // For example, 4 bits and w = 5 give 2 whole bytes, which copy pixels 0 to 3. Pixel 4 is then
    // copied alone, so the bits past the kept width are not brought over. At 24 or 32 bits,
    // wholeBytes covers the full width.
    const int wholeBytes = w * bits / 8;
    for (int y = 0; y < h; ++y) {
        const quint8 *from = scanLine(y);
        quint8 *to = resized.scanLine(y);
        std::memcpy(to, from, size_t(wholeBytes));
        // The pixels sharing a byte with the cut-off part go one by one.
        for (int x = wholeBytes * 8 / bits; x < w; ++x)
            writeIndex(to, x, bits, readIndex(from, x, bits));
    }
    *this = std::move(resized);
}

void TKitBitmap::setPixelFormat(TKitPixelFormat format)
{
    if (format != format_)
        *this = converted(format);
}

// An indexed target uses the standard table of its format, not the source's table. Each source
// colour is mapped to its nearest entry, and the cache keeps repeated colours from being searched
// again.
TKitBitmap TKitBitmap::converted(TKitPixelFormat format) const
{
    if (format == format_)
        return *this;
    TKitBitmap result(width_, height_, format);
    if (result.isIndexed()) {
        NearestCache nearest(result.table_);
        for (int y = 0; y < height_; ++y) {
            quint8 *row = result.scanLine(y);
            for (int x = 0; x < width_; ++x)
                writeIndex(row, x, result.bitsPerPixel(), nearest.index(pixel(x, y)));
        }
    } else {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                result.setPixel(x, y, pixel(x, y));
    }
    return result;
}

// The bounds checks are Q_ASSERT, so they apply only in debug builds.
quint8 *TKitBitmap::scanLine(int y)
{
    Q_ASSERT(y >= 0 && y < height_);
    return bits_.data() + size_t(y) * size_t(bytesPerLine());
}

const quint8 *TKitBitmap::scanLine(int y) const
{
    Q_ASSERT(y >= 0 && y < height_);
    return bits_.data() + size_t(y) * size_t(bytesPerLine());
}

// Ignored for 24 and 32 bits. The table is cut or padded with black to the format's size, and
// every entry is made opaque, so pixel() never sees a missing entry.
void TKitBitmap::setColorTable(const QList<QRgb> &table)
{
    if (!isIndexed())
        return;
    table_ = table.mid(0, tableSize(format_));
    for (QRgb &c : table_)
        c |= 0xFF000000;
    while (table_.size() < tableSize(format_))
        table_.append(qRgb(0, 0, 0));
}

// For 8 bits the table is 16 base colours, then a 6 × 6 × 6 cube in steps of 51, then 24 greys,
// 256 entries in all.
QList<QRgb> TKitBitmap::standardColorTable(TKitPixelFormat format)
{
    static const QList<QRgb> vga = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    switch (format) {
    case TKitPixelFormat::pf1bit:
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    case TKitPixelFormat::pf4bit:
        return vga;
    case TKitPixelFormat::pf8bit: {
        QList<QRgb> table = vga;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.append(qRgb(r * 51, g * 51, b * 51));
        for (int i = 0; i < 24; ++i)
            table.append(qRgb(8 + 10 * i, 8 + 10 * i, 8 + 10 * i));
        return table;
    }
    default:
        return {};
    }
}

// Measures squared distance in red, green and blue, ignoring alpha. Ties keep the lowest index,
// and an exact match ends the search. An empty table gives 0.
int TKitBitmap::nearestColorIndex(const QList<QRgb> &table, QRgb color)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(color);
        const int dg = qGreen(table[i]) - qGreen(color);
        const int db = qBlue(table[i]) - qBlue(color);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

QRgb TKitBitmap::pixel(int x, int y) const
{
    Q_ASSERT(x >= 0 && x < width_);
    const quint8 *row = scanLine(y);
    switch (format_) {
    case TKitPixelFormat::pf24bit:
        // Stored byte order is blue, green, red. In 32-bit pixels the fourth byte is ignored on
        // reading.
        return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case TKitPixelFormat::pf32bit:
        return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default:
        // Always opaque. An index beyond the table would read as black, but setColorTable keeps
        // the table full.
        return table_.value(readIndex(row, x, bitsPerPixel()), qRgb(0, 0, 0)) | 0xFF000000;
    }
}

void TKitBitmap::setPixel(int x, int y, QRgb color)
{
    Q_ASSERT(x >= 0 && x < width_);
    quint8 *row = scanLine(y);
    switch (format_) {
    case TKitPixelFormat::pf24bit:
        row[3 * x] = quint8(qBlue(color));
        row[3 * x + 1] = quint8(qGreen(color));
        row[3 * x + 2] = quint8(qRed(color));
        break;
    case TKitPixelFormat::pf32bit:
        row[4 * x] = quint8(qBlue(color));
        row[4 * x + 1] = quint8(qGreen(color));
        row[4 * x + 2] = quint8(qRed(color));
        row[4 * x + 3] = 0;
        break;
    default:
        // Indexed formats store the nearest table entry. This is a full table search per call,
        // with no cache.
        writeIndex(row, x, bitsPerPixel(), nearestColorIndex(table_, color));
    }
}

int TKitBitmap::pixelIndex(int x, int y) const
{
    Q_ASSERT(isIndexed() && x >= 0 && x < width_);
    return readIndex(scanLine(y), x, bitsPerPixel());
}

void TKitBitmap::setPixelIndex(int x, int y, int index)
{
    Q_ASSERT(isIndexed() && x >= 0 && x < width_);
    writeIndex(scanLine(y), x, bitsPerPixel(), index);
}

// Only row 0 is set pixel by pixel. The rest are byte copies of it, so any nearest-colour search
// runs width times, not width × height times.
void TKitBitmap::fill(QRgb color)
{
    if (isEmpty())
        return;
    for (int x = 0; x < width_; ++x)
        setPixel(x, 0, color);
    for (int y = 1; y < height_; ++y)
        std::memcpy(scanLine(y), scanLine(0), size_t(bytesPerLine()));
}

QImage TKitBitmap::toImage() const
{
    if (isEmpty())
        return {};
    switch (format_) {
    // QImage has no 4-bit format, so each index is widened to a byte of an 8-bit image that uses
    // the 16-entry table.
    case TKitPixelFormat::pf4bit: {
        QImage image(width_, height_, QImage::Format_Indexed8);
        image.setColorTable(table_);
        for (int y = 0; y < height_; ++y) {
            uchar *to = image.scanLine(y);
            for (int x = 0; x < width_; ++x)
                to[x] = uchar(pixelIndex(x, y));
        }
        return image;
    }
    // Goes through pixel(), so the output is opaque whatever the fourth stored byte holds.
    case TKitPixelFormat::pf32bit: {
        QImage image(width_, height_, QImage::Format_RGB32);
        for (int y = 0; y < height_; ++y) {
            auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width_; ++x)
                to[x] = pixel(x, y);
        }
        return image;
    }
    // For the remaining formats the view wraps the pixel memory, and copy() gives the result
    // memory of its own. The view is only read, which the const_cast allows.
    default: {
        const QImage view = const_cast<TKitBitmap *>(this)->imageView();
        return view.copy();
    }
    }
}

TKitBitmap TKitBitmap::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    switch (image.format()) {
    case QImage::Format_Mono:
    // Both bit orders are normalised to most-significant-first, the order readIndex uses, so the
    // bytes copy straight across.
    case QImage::Format_MonoLSB: {
        const QImage mono = image.convertToFormat(QImage::Format_Mono);
        TKitBitmap result(mono.width(), mono.height(), TKitPixelFormat::pf1bit);
        result.setColorTable(mono.colorTable());
        for (int y = 0; y < result.height_; ++y)
            std::memcpy(result.scanLine(y), mono.constScanLine(y), size_t((mono.width() + 7) / 8));
        return result;
    }
    // Only width bytes per row are copied, which leaves the row padding zero. A table shorter than
    // 256 entries is padded with black.
    case QImage::Format_Indexed8: {
        TKitBitmap result(image.width(), image.height(), TKitPixelFormat::pf8bit);
        result.setColorTable(image.colorTable());
        for (int y = 0; y < result.height_; ++y)
            std::memcpy(result.scanLine(y), image.constScanLine(y), size_t(image.width()));
        return result;
    }
    // Every other format becomes 24-bit blue-green-red, dropping any alpha.
    default: {
        const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
        TKitBitmap result(bgr.width(), bgr.height(), TKitPixelFormat::pf24bit);
        for (int y = 0; y < result.height_; ++y)
            std::memcpy(result.scanLine(y), bgr.constScanLine(y), size_t(bgr.width()) * 3);
        return result;
    }
    }
}

TKitBitmap TKitBitmap::fromImage(const QImage &image, TKitPixelFormat format)
{
    return fromImage(image).converted(format);
}

// Shares bits_ without copying. The view is valid only while this bitmap is alive and its pixel
// memory unchanged. 4-bit bitmaps have no matching QImage format and give a null image.
QImage TKitBitmap::imageView()
{
    if (isEmpty())
        return {};
    QImage::Format format;
    switch (format_) {
    case TKitPixelFormat::pf1bit:
        format = QImage::Format_Mono;
        break;
    case TKitPixelFormat::pf8bit:
        format = QImage::Format_Indexed8;
        break;
    case TKitPixelFormat::pf24bit:
        format = QImage::Format_BGR888;
        break;
    case TKitPixelFormat::pf32bit:
        format = QImage::Format_RGB32;
        break;
    default:
        return {};
    }
    QImage view(bits_.data(), width_, height_, bytesPerLine(), format);
    if (isIndexed())
        view.setColorTable(table_);
    return view;
}

// Height is positive, which in BMP means rows are stored bottom-up, as bmpFile writes them.
TKitBitmapInfoHeader TKitBitmap::infoHeader() const
{
    TKitBitmapInfoHeader header;
    header.Width = width_;
    header.Height = height_;
    header.BitCount = quint16(bitsPerPixel());
    header.SizeImage = quint32(bits_.size());
    return header;
}

// Lays out the file as the 14-byte file header, the info header, 4 bytes per table entry, then the
// rows from the bottom row up.
QByteArray TKitBitmap::bmpFile() const
{
    if (isEmpty())
        return {};
    const QByteArray info = infoHeader().toBytes();
    // For example, a 1-bit bitmap adds 2 × 4 = 8 bytes of colour table after the info header.
    const int infoSize = int(info.size()) + 4 * int(table_.size());
    const qint64 total = FileHeaderSize + infoSize + qint64(bits_.size());
    QByteArray file(total, '\0');
    putU16(file, 0, BmpType);
    putU32(file, 2, quint32(total));
    // Offset 10 holds where the pixel rows start.
    putU32(file, 10, quint32(FileHeaderSize + infoSize));
    std::memcpy(file.data() + FileHeaderSize, info.constData(), size_t(info.size()));
    int at = FileHeaderSize + int(info.size());
    // Table entries are blue, green, red, and a fourth byte left at zero.
    for (QRgb c : table_) {
        file[at] = char(qBlue(c));
        file[at + 1] = char(qGreen(c));
        file[at + 2] = char(qRed(c));
        at += 4;
    }
    const int line = bytesPerLine();
    for (int y = height_ - 1; y >= 0; --y, at += line)
        std::memcpy(file.data() + at, scanLine(y), size_t(line));
    return file;
}

void TKitBitmap::saveToStream(QIODevice &stream) const
{
    const QByteArray file = bmpFile();
    WriteStreamBuffer(stream, file.constData(), file.size());
}

// Rejects compression, any bitfields other than the plain 32-bit layout, and sizes over
// MaxImageBytes. It throws EKitInvalidGraphic. A stream that is already at its end gives an empty
// bitmap.
void TKitBitmap::loadFromStream(QIODevice &stream)
{
    QByteArray fileHeader(FileHeaderSize, '\0');
    // Reading one byte first tells an empty stream, which is not an error, apart from a failed
    // read.
    const qint64 got = stream.read(fileHeader.data(), 1);
    if (got == 0) {
        *this = TKitBitmap();
        return;
    }
    if (got < 0)
        throw EKitReadError();
    ReadStreamBuffer(stream, fileHeader.data() + 1, FileHeaderSize - 1);
    if (getU16(fileHeader, 0) != BmpType)
        throw EKitInvalidGraphic();
    // The offset of the pixel rows from the start of the file. Anything between the headers and it
    // is skipped below.
    const qint64 bitsOffset = getU32(fileHeader, 10);

    // The info header begins with its own size. Sizes under the basic header or over 1024 bytes
    // are refused.
    const quint32 infoSize = quint32(ReadStreamInteger(stream));
    if (infoSize < quint32(TKitBitmapInfoHeader::ByteSize) || infoSize > 1024)
        throw EKitInvalidGraphic();
    // The size is put back in front, so the offsets in info match the header layout used by
    // toBytes.
    QByteArray info(4, '\0');
    qToLittleEndian<quint32>(infoSize, info.data());
    info += ReadStreamBytes(stream, infoSize - 4);
    const qint32 width = qint32(getU32(info, 4));
    const qint32 height = qint32(getU32(info, 8));
    const int planes = getU16(info, 12);
    const int bits = getU16(info, 14);
    const quint32 compression = getU32(info, 16);
    const quint32 colorsUsed = getU32(info, 32);
    // Negative height means rows stored top-down. INT_MIN is refused because its magnitude does
    // not fit the int height passed to the constructor.
    if (width <= 0 || height == 0 || height == INT_MIN || planes != 1 || !isValidFormat(bits))
        throw EKitInvalidGraphic();
    // Counts the bytes read so far, so the gap before bitsOffset can be skipped.
    qint64 consumed = FileHeaderSize + infoSize;
    if (compression == CompressionBitFields && bits == 32) {
        // Only the plain blue-green-red layout is read.
        QByteArray masks = infoSize >= 52 ? info.mid(40, 12) : ReadStreamBytes(stream, 12);
        // The masks follow a 40-byte header as 12 extra bytes, or sit inside a header of 52 bytes
        // or more.
        if (infoSize < 52)
            consumed += 12;
        if (getU32(masks, 0) != 0x00FF0000 || getU32(masks, 4) != 0x0000FF00 || getU32(masks, 8) != 0x000000FF)
            throw EKitInvalidGraphic();
    } else if (compression != CompressionNone) {
        throw EKitInvalidGraphic();
    }

    const auto format = TKitPixelFormat(bits);
    // Uses the same row size as bytesPerLine, so each file row fills one scanline exactly.
    const qint64 line = (qint64(width) * bits + 31) / 32 * 4;
    const qint64 rows = qAbs(qint64(height));
    // Both can be near 2^31 or beyond: compare without multiplying.
    if (line > MaxImageBytes / rows)
        throw EKitInvalidGraphic();

    QList<QRgb> table;
    if (bits <= 8) {
        // colorsUsed 0 means a full table. More entries than the bit count allows are refused.
        const quint32 entries = colorsUsed ? colorsUsed : quint32(1) << bits;
        if (entries > (quint32(1) << bits))
            throw EKitInvalidGraphic();
        const QByteArray quads = ReadStreamBytes(stream, qint64(entries) * 4);
        consumed += qint64(entries) * 4;
        for (quint32 i = 0; i < entries; ++i)
            table.append(qRgb(quint8(quads[4 * i + 2]), quint8(quads[4 * i + 1]), quint8(quads[4 * i])));
    }
    // A pixel offset that points back into the headers is refused.
    if (bitsOffset < consumed)
        throw EKitInvalidGraphic();
    ReadStreamBytes(stream, bitsOffset - consumed);
    const QByteArray pixels = ReadStreamBytes(stream, line * rows);

    TKitBitmap result(width, int(rows), format);
    if (bits <= 8)
        result.setColorTable(table);
    // With positive height, file row 0 is the bottom, so stored row y comes from file row rows - 1
    // - y. For example, with 3 rows, y = 0 takes file row 2.
    for (int y = 0; y < result.height_; ++y) {
        const int fileRow = height > 0 ? result.height_ - 1 - y : y;
        std::memcpy(result.scanLine(y), pixels.constData() + fileRow * line, size_t(line));
    }
    *this = std::move(result);
}

// The tables are compared too, so the same indices under different tables are unequal.
bool TKitBitmap::operator==(const TKitBitmap &other) const
{
    return width_ == other.width_ && height_ == other.height_ && format_ == other.format_
        && table_ == other.table_ && bits_ == other.bits_;
}

// Copies a w × h area from (sx, sy) to (tx, ty), clipped so that it stays inside both bitmaps. For
// example, sx = -2, tx = 0 and w = 5 skip the first two columns and copy three.
void KitCopyBitmapArea(const TKitBitmap &source, int sx, int sy, int w, int h, TKitBitmap &target, int tx, int ty)
{
    // Clip the area to both bitmaps.
    const int left = qMax(0, qMax(-sx, -tx));
    const int top = qMax(0, qMax(-sy, -ty));
    const int right = qMin(w, qMin(source.width() - sx, target.width() - tx));
    const int bottom = qMin(h, qMin(source.height() - sy, target.height() - ty));
    // An area clipped to nothing, or with w or h not above zero, copies nothing.
    if (right <= left || bottom <= top)
        return;
    // Same-format 24 or 32-bit rows copy as bytes. Same-format indexed bitmaps with equal tables
    // copy indices. Every other pair goes through colours, which maps to the nearest entry when
    // the target is indexed.
    const bool same = source.pixelFormat() == target.pixelFormat();
    const int bits = source.bitsPerPixel();
    for (int y = top; y < bottom; ++y) {
        if (same && bits >= 24) {
            const int bytes = bits / 8;
            std::memcpy(target.scanLine(ty + y) + (tx + left) * bytes, source.scanLine(sy + y) + (sx + left) * bytes,
                        size_t(right - left) * size_t(bytes));
        } else if (same && source.colorTable() == target.colorTable()) {
            for (int x = left; x < right; ++x)
                target.setPixelIndex(tx + x, ty + y, source.pixelIndex(sx + x, sy + y));
        } else {
            for (int x = left; x < right; ++x)
                target.setPixel(tx + x, ty + y, source.pixel(sx + x, sy + y));
        }
    }
}
