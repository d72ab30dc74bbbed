#pragma once
// The kit's device-independent bitmap: 1, 4, 8, 24 or 32 bits per pixel,
// rows of the .bmp layout (padded to 4 bytes; 24 bits as blue, green, red;
// 32 bits as blue, green, red and an unused byte; 1 and 4 bits with the
// leftmost pixel in the high bits), indexed formats with a colour table of
// 2^bits entries.  Row 0 is the top row in memory; the .bmp file form
// stores the rows bottom-up.  A bitmap of width or height 0 is empty.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <vector>

class QIODevice;

enum class TKitPixelFormat { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf24bit = 24, pf32bit = 32 };

// The 40-byte info header of a .bmp image.
struct TKitBitmapInfoHeader
{
    static constexpr int ByteSize = 40;

    quint32 Size = ByteSize;
    qint32 Width = 0;
    qint32 Height = 0;      // positive: rows stored bottom-up
    quint16 Planes = 1;
    quint16 BitCount = 0;
    quint32 Compression = 0;
    quint32 SizeImage = 0;
    qint32 XPelsPerMeter = 0;
    qint32 YPelsPerMeter = 0;
    quint32 ClrUsed = 0;
    quint32 ClrImportant = 0;

    QByteArray toBytes() const;
};

class TKitBitmap
{
public:
    TKitBitmap() = default;
    TKitBitmap(int width, int height, TKitPixelFormat format = TKitPixelFormat::pf24bit);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    TKitPixelFormat pixelFormat() const { return format_; }
    int bitsPerPixel() const { return int(format_); }
    bool isIndexed() const { return bitsPerPixel() <= 8; }
    // Bytes of one row: (width × bits + 31) div 32 × 4.
    int bytesPerLine() const { return bytesPerLine(width_, bitsPerPixel()); }
    static int bytesPerLine(int width, int bitsPerPixel);

    // New pixels are 0 (black, or colour 0 of the table); the pixels of the
    // area both sizes share are kept.
    void setSize(int width, int height);
    // Converts the pixels: to 24 or 32 bits exactly, to an indexed format by
    // the nearest colour of the standard table of that depth (an indexed
    // bitmap of the same depth keeps its own table).
    void setPixelFormat(TKitPixelFormat format);
    TKitBitmap converted(TKitPixelFormat format) const;

    // Row y (0 = top), bytesPerLine() bytes.
    quint8 *scanLine(int y);
    const quint8 *scanLine(int y) const;
    quint8 *bits() { return bits_.data(); }
    const quint8 *bits() const { return bits_.data(); }
    qsizetype byteCount() const { return qsizetype(bits_.size()); }

    // Indexed formats: 2^bits entries (empty for 24 and 32 bits).  A shorter
    // table given is filled up with black, a longer one cut.
    const QList<QRgb> &colorTable() const { return table_; }
    void setColorTable(const QList<QRgb> &table);
    // Black and white; the 16 classic VGA colours; those 16, a 6×6×6 cube
    // and 24 greys.
    static QList<QRgb> standardColorTable(TKitPixelFormat format);
    static int nearestColorIndex(const QList<QRgb> &table, QRgb color);

    // Opaque colours; setPixel on an indexed bitmap picks the nearest entry
    // of its table.
    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb color);
    int pixelIndex(int x, int y) const;
    void setPixelIndex(int x, int y, int index);
    void fill(QRgb color);

    // A copy: Mono (1 bit), Indexed8 (4 and 8 bits), BGR888 (24), RGB32 (32).
    QImage toImage() const;
    // Mono images become 1 bit, Indexed8 8 bits, everything else 24 bits
    // (alpha dropped).
    static TKitBitmap fromImage(const QImage &image);
    static TKitBitmap fromImage(const QImage &image, TKitPixelFormat format);
    // A QImage over this bitmap's own rows (QPainter draws straight into the
    // bitmap); null for 4 bits and for an empty bitmap.  Valid until the
    // bitmap is resized, converted or destroyed.
    QImage imageView();

    // The bitmap's own stream form: a .bmp file image of its own depth, or
    // nothing for an empty bitmap.
    TKitBitmapInfoHeader infoHeader() const;
    QByteArray bmpFile() const;
    void saveToStream(QIODevice &stream) const;
    // Reads one .bmp image (1, 4, 8, 24 or 32 bits, uncompressed) and leaves
    // the stream after its bits; a stream at its end gives an empty bitmap.
    // A header it cannot read raises EKitInvalidGraphic, a short stream
    // EKitReadError.
    void loadFromStream(QIODevice &stream);

    bool operator==(const TKitBitmap &other) const;

private:
    int width_ = 0;
    int height_ = 0;
    TKitPixelFormat format_ = TKitPixelFormat::pf24bit;
    std::vector<quint8> bits_;
    QList<QRgb> table_;
};

// Copies the w × h pixels at (sx, sy) of source to (tx, ty) of target,
// leaving out what lies outside either bitmap.  Equal indexed formats with
// equal tables copy the colour indices, equal 24- or 32-bit formats the
// bytes, any other pair goes through the colours (an indexed target takes
// the nearest of its own).
void KitCopyBitmapArea(const TKitBitmap &source, int sx, int sy, int w, int h, TKitBitmap &target, int tx, int ty);
