/*
 * Reads item tiles from the two art files. open keeps both files open or neither. entryBytes looks
 * up an entry's offset and length in the index and reads that many bytes, clamped, from the data
 * file. itemTile adds ItemArtBase to the tile number and hands the bytes to DecodeItemTile. The
 * decoder turns row runs of 15-bit pixels into an ARGB image and stops cleanly wherever the data
 * or the picture ends.
 */
#include "pickers/ArtFiles.h"

#include "pickers/Color15bit.h"
#include "pickers/GameFiles.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>

namespace {
constexpr int kHeaderSize = 4;
constexpr int kSizeBytes = 4; // width and height

// Little-endian readers that refuse to read past the end.
class Bytes
{
public:
    explicit Bytes(const QByteArray &b) : b_(b) {}
    qsizetype size() const { return b_.size(); }
    // Written as pos <= size - n rather than pos + n <= size, so the sum cannot overflow.
    bool has(qsizetype pos, qsizetype n) const { return pos >= 0 && n >= 0 && pos <= b_.size() - n; }
    uint16_t word(qsizetype pos) const { return qFromLittleEndian<uint16_t>(b_.constData() + pos); }

private:
    const QByteArray &b_;
};
} // namespace

QImage DecodeItemTile(const QByteArray &data)
{
    const Bytes in(data);
    if (!in.has(0, kHeaderSize + kSizeBytes))
        return {};
    const int width = in.word(kHeaderSize);
    const int height = in.word(kHeaderSize + 2);
    if (width <= 0 || height <= 0 || width > ArtFiles::MaxTileSide || height > ArtFiles::MaxTileSide)
        return {};

    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const qsizetype table = kHeaderSize + kSizeBytes;
    // Example: with height 3, the row table spans bytes 8 to 13 and the runs start at byte 14.
    const qsizetype runs = table + 2 * qsizetype(height);
    for (int y = 0; y < height; ++y) {
        if (!in.has(table + 2 * y, 2))
            break; // the row table itself is cut off
        // Row offsets count 16-bit words from the start of the runs. An offset of 5 with height 3
        // gives byte 14 + 10 = 24.
        qsizetype pos = runs + 2 * qsizetype(in.word(table + 2 * y));
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        int x = 0;
        while (in.has(pos, 4)) {
            const int skip = in.word(pos);
            const int run = in.word(pos + 2);
            pos += 4;
            if (skip == 0 && run == 0)
                break;
            x += skip;
            if (x >= width)
                break;
            // Pixels past the picture's right edge or the data's end are not
            // part of the tile.
            const int n = int(std::min<qsizetype>({qsizetype(run), qsizetype(width - x), (in.size() - pos) / 2}));
            for (int i = 0; i < n; ++i)
                line[x + i] = RgbOf24(Color15To24(in.word(pos + 2 * i)));
            // A clipped run means the row's edge or the data's end was reached, so later runs of
            // this row are not read.
            if (n < run)
                break;
            pos += 2 * qsizetype(run);
            x += run;
        }
    }
    return img;
}

bool ArtFiles::open(const QString &gameFolder)
{
    // Closing first means that a failed open never leaves files from an earlier folder open.
    close();
    if (OpenGameFile(index_, GameFilePath(gameFolder, indexName())) == GameFileOpen::Opened
        && OpenGameFile(data_, GameFilePath(gameFolder, dataName())) == GameFileOpen::Opened)
        return true;
    // This also closes the index file when only the data file failed.
    close();
    return false;
}

void ArtFiles::close()
{
    index_.close();
    data_.close();
}

QByteArray ArtFiles::entryBytes(int index)
{
    if (!isOpen() || index < 0)
        return {};
    // Example: the first item tile, entry 0x4000, is read at byte 196608 of the index.
    const qint64 at = qint64(index) * IndexEntrySize;
    if (at + IndexEntrySize > index_.size() || !index_.seek(at))
        return {};
    const QByteArray entry = index_.read(IndexEntrySize);
    if (entry.size() < IndexEntrySize)
        return {};
    const qint64 offset = qFromLittleEndian<int32_t>(entry.constData());
    const qint64 length = qFromLittleEndian<int32_t>(entry.constData() + 4);
    const qint64 fileSize = data_.size();
    if (offset < 0 || length <= 0 || offset >= fileSize || !data_.seek(offset))
        return {};
    // The length is capped by the bytes left in the data file and by MaxTileBytes.
    return data_.read(std::min({length, fileSize - offset, MaxTileBytes}));
}

QImage ArtFiles::itemTile(int n)
{
    // A negative n would otherwise reach into the entries below ItemArtBase.
    if (n < 0)
        return {};
    return DecodeItemTile(entryBytes(ItemArtBase + n));
}
