#pragma once
// The game client's classic art files.
//
// "artidx.mul" is a table of 12-byte entries: offset, length and extra, each
// a 32-bit little-endian number; an offset of -1 (or any negative one) marks
// an empty slot.  The item art starts at entry 0x4000.
//
// "art.mul" holds an item tile at its entry's offset: a 4-byte header, width
// and height (16 bits each), a table of one 16-bit offset per row (counted in
// 16-bit words from the end of the table), then per row runs: an x offset
// (the pixels to skip from the end of the previous run) and a run length,
// 16 bits each, followed by that many 15-bit pixels; the pair (0, 0) ends the
// row.  Pixels outside the runs are transparent.

#include <QFile>
#include <QImage>
#include <QString>

class QByteArray;

// One item tile decoded from its bytes.  Whatever lies past the data or the
// picture is dropped: a truncated tile shows the rows and pixels it still
// holds.  A null image when the bytes hold no picture (too short, a width or
// height of 0, or larger than MaxTileSide).
QImage DecodeItemTile(const QByteArray &data);

class ArtFiles
{
public:
    static constexpr int ItemArtBase = 0x4000;
    static constexpr int IndexEntrySize = 12;
    // Item tiles of the game are a few hundred pixels at most; larger sizes
    // come from damaged data.
    static constexpr int MaxTileSide = 1024;
    // The most bytes read for one tile: enough for the largest tile above.
    static constexpr qint64 MaxTileBytes = 8 * 1024 * 1024;

    static QString indexName() { return QStringLiteral("artidx.mul"); }
    static QString dataName() { return QStringLiteral("art.mul"); }

    // Opens both files of the game folder; false when one cannot be read
    // or is no regular file (the reader then gives no tiles).  Never waits:
    // a named pipe under either name counts as no file.
    bool open(const QString &gameFolder);
    void close();
    bool isOpen() const { return index_.isOpen() && data_.isOpen(); }

    // Item tile number n (entry 0x4000 + n); null when the slot is empty,
    // points outside "art.mul" or holds no picture.
    QImage itemTile(int n);
    // The raw bytes of an entry, no more than the file and MaxTileBytes
    // allow; empty for an empty or unusable slot.
    QByteArray entryBytes(int index);

private:
    QFile index_;
    QFile data_;
};
