// "artidx.mul" and "art.mul": any tile bytes decoded, and any index and
// data file read through the art reader the way the art picker reads them.
#include "FuzzSupport.h"

#include "pickers/ArtFiles.h"

#include <QDir>
#include <QtEndian>

namespace {
void checkTile(const QImage &tile, const QByteArray &bytes)
{
    if (tile.isNull())
        return;
    FUZZ_CHECK(bytes.size() >= 8);
    FUZZ_CHECK(tile.width() == qFromLittleEndian<quint16>(bytes.constData() + 4));
    FUZZ_CHECK(tile.height() == qFromLittleEndian<quint16>(bytes.constData() + 6));
    FUZZ_CHECK(tile.width() <= ArtFiles::MaxTileSide && tile.height() <= ArtFiles::MaxTileSide);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    // The whole input as one tile.
    checkTile(DecodeItemTile(bytes), bytes);

    // The input as the item part of an index ("artidx.mul", whose item
    // entries start at entry 0x4000) and the data file ("art.mul").
    const QByteArrayList parts = FuzzParts(bytes, 2);
    QByteArray index(qsizetype(ArtFiles::ItemArtBase) * ArtFiles::IndexEntrySize, '\xFF');
    index += parts[0];
    QDir folder(FuzzFolder());
    folder.mkpath(QStringLiteral("UO"));
    const QString game = folder.filePath(QStringLiteral("UO"));
    FuzzFile(QStringLiteral("UO/ARTIDX.MUL"), index);
    FuzzFile(QStringLiteral("UO/Art.mul"), parts[1]);

    ArtFiles art;
    FUZZ_CHECK(art.open(game));
    const int entries = int(parts[0].size() / ArtFiles::IndexEntrySize);
    for (int n : {-1, 0, 1, entries - 1, entries, entries + 1}) {
        const QByteArray raw = art.entryBytes(ArtFiles::ItemArtBase + n);
        FUZZ_CHECK(raw.size() <= parts[1].size());
        const QImage tile = art.itemTile(n);
        if (n < 0 || n >= entries)
            FUZZ_CHECK(tile.isNull());
        checkTile(tile, raw);
    }
    for (int n = 0; n < std::min(entries, 32); ++n)
        checkTile(art.itemTile(n), art.entryBytes(ArtFiles::ItemArtBase + n));
    return 0;
}
