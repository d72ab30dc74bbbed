// Item tiles from "artidx.mul" and "art.mul", and the art control that
// paints them.

#include "PickerFixtures.h"
#include "pickers/ArtFiles.h"
#include "pickers/Color15bit.h"
#include "pickers/TUOArt.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

constexpr int T = -1; // transparent

QRgb px(int c15) { return RgbOf24(Color15To24(uint16_t(c15))); }

// The decoded image holds exactly the picture's pixels.
void expectPicture(const QImage &img, const Picture &pic, const char *what)
{
    ASSERT_FALSE(img.isNull()) << what;
    ASSERT_EQ(img.height(), int(pic.size())) << what;
    ASSERT_EQ(img.width(), int(pic[0].size())) << what;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const int c = pic[size_t(y)][size_t(x)];
            const QRgb got = img.pixel(x, y);
            if (c < 0)
                EXPECT_EQ(qAlpha(got), 0) << what << " at " << x << "," << y;
            else
                EXPECT_EQ(got, px(c)) << what << " at " << x << "," << y;
        }
    }
}

const Picture kTile = {
    {T, 0x7C00, 0x03E0, T, T},
    {0x001F, T, T, 0x7FFF, 0x0000},
    {T, T, T, T, T},
    {0x1234, 0x2345, 0x3456, 0x4567, 0x5678},
};

TEST(DecodeItemTile, ByteForByteRowsWithSkips)
{
    // A 4 x 2 tile written out by hand.  Row 1's second run starts two
    // pixels after the end of the first, at x = 3.
    QByteArray b;
    le32(b, 0);  // header
    le16(b, 4);  // width
    le16(b, 2);  // height
    le16(b, 0);  // row 0 at word 0
    le16(b, 6);  // row 1 at word 6
    // row 0: skip 1, run of 2; end
    le16(b, 1); le16(b, 2); le16(b, 0x7C00); le16(b, 0x001F); le16(b, 0); le16(b, 0);
    // row 1: skip 0, run of 1; skip 2, run of 1; end
    le16(b, 0); le16(b, 1); le16(b, 0x03E0); le16(b, 2); le16(b, 1); le16(b, 0x8000 | 0x7FFF);
    le16(b, 0); le16(b, 0);
    expectPicture(DecodeItemTile(b), {{T, 0x7C00, 0x001F, T}, {0x03E0, T, T, 0x7FFF}}, "hand-made");
}

TEST(DecodeItemTile, EncodedPictureComesBack)
{
    expectPicture(DecodeItemTile(encodeTile(kTile)), kTile, "picture");
}

TEST(DecodeItemTile, CutOffDataShowsWhatIsLeft)
{
    const QByteArray whole = encodeTile(kTile);
    // Offsets of the tile's parts: 8 header bytes, 8 bytes of row table,
    // row 0 = 4 + 2*2 + 4 bytes, row 1 = 4 + 2 + 4 + 2*2 + 4, row 2 = 4.
    const int rows = 16;
    const int row1 = rows + 12;
    const int row2 = row1 + 18;
    const int row3 = row2 + 4;
    struct Case { int size; Picture expected; };
    const Case cases[] = {
        // Without row data every row is empty.
        {rows, {{T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}}},
        // Row 0 whole; row 1 cut in its second run after one pixel.
        {row1 + 4 + 2 + 4 + 2, {{T, 0x7C00, 0x03E0, T, T}, {0x001F, T, T, 0x7FFF, T}, {T, T, T, T, T}, {T, T, T, T, T}}},
        // The last row cut after three of its five pixels.
        {row3 + 4 + 6, {{T, 0x7C00, 0x03E0, T, T}, {0x001F, T, T, 0x7FFF, 0x0000}, {T, T, T, T, T}, {0x1234, 0x2345, 0x3456, T, T}}},
        // The same with half a pixel more.
        {row3 + 4 + 7, {{T, 0x7C00, 0x03E0, T, T}, {0x001F, T, T, 0x7FFF, 0x0000}, {T, T, T, T, T}, {0x1234, 0x2345, 0x3456, T, T}}},
    };
    for (const Case &c : cases)
        expectPicture(DecodeItemTile(whole.left(c.size)), c.expected, QByteArray::number(c.size).constData());
    // The row table itself cut off after two rows.
    expectPicture(DecodeItemTile(whole.left(12)), {{T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}, {T, T, T, T, T}},
                  "table cut");
}

TEST(DecodeItemTile, NoPictureFromGarbage)
{
    auto tile = [](uint16_t w, uint16_t h) {
        QByteArray b;
        le32(b, 0);
        le16(b, w);
        le16(b, h);
        return b + QByteArray(64, '\0');
    };
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray(7, '\1'),     // shorter than header and size
        tile(0, 5),
        tile(5, 0),
        tile(0xFFFF, 0xFFFF),    // absurd: no 4-billion-pixel image
        tile(2000, 10),
        tile(10, ArtFiles::MaxTileSide + 1),
    };
    for (const QByteArray &b : cases)
        EXPECT_TRUE(DecodeItemTile(b).isNull()) << b.toHex().constData();
    EXPECT_FALSE(DecodeItemTile(tile(ArtFiles::MaxTileSide, 2)).isNull());
}

TEST(DecodeItemTile, RunsPastTheRightEdgeOrRowOffsetsPastTheEndAreDropped)
{
    QByteArray b;
    le32(b, 0);
    le16(b, 3);      // width
    le16(b, 3);      // height
    le16(b, 0);      // row 0 at word 0
    le16(b, 0xFFF0); // row 1: far past the data
    le16(b, 9);      // row 2 after row 0's nine words
    // row 0: skip 1, then a run of 5 in a row of 3 pixels
    le16(b, 1); le16(b, 5);
    for (int i = 0; i < 5; ++i)
        le16(b, uint16_t(0x100 + i));
    le16(b, 0); le16(b, 0);
    // row 2: a skip far past the right edge ends the row; what follows is
    // not drawn
    le16(b, 0xFFFF); le16(b, 0xFFFF); le16(b, 0xFFFF); le16(b, 1); le16(b, 0x7C00); le16(b, 0); le16(b, 0);
    expectPicture(DecodeItemTile(b), {{T, 0x100, 0x101}, {T, T, T}, {T, T, T}}, "edges");
}

class ArtFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir_;
    QString folder() const { return dir_.path(); }
    QString file(const char *name) const { return dir_.filePath(name); }
};

TEST_F(ArtFilesTest, ItemTilesByNumber)
{
    const Picture other = {{0x0421, 0x0842}, {T, 0x1084}};
    writeItemArt(folder(), {{0, encodeTile(kTile)}, {17, encodeTile(other)}});
    ArtFiles files;
    ASSERT_TRUE(files.open(folder()));
    expectPicture(files.itemTile(0), kTile, "item 0");
    expectPicture(files.itemTile(17), other, "item 17");
    // Empty slots, numbers past the index and below 0 give nothing.
    for (int n : {1, 16, 18, 5000, 16385, -1})
        EXPECT_TRUE(files.itemTile(n).isNull()) << n;
}

TEST_F(ArtFilesTest, BrokenIndexEntriesGiveNothing)
{
    const QByteArray tile = encodeTile(kTile);
    QByteArray data("filler--");
    data.append(tile);
    const int32_t size = int32_t(data.size());
    const int base = 0x4000;
    ASSERT_TRUE(WriteTestFile(file("art.mul"), data));
    ASSERT_TRUE(WriteTestFile(file("artidx.mul"),
                              artIndex(base + 8,
                                       {{base + 0, {8, int32_t(tile.size()), 0}},       // fine
                                        {base + 1, {size, 100, 0}},                      // starts at the end
                                        {base + 2, {size + 1000, 100, 0}},               // past the end
                                        {base + 3, {-5, 100, 0}},                        // negative offset
                                        {base + 4, {8, 0, 0}},                           // no length
                                        {base + 5, {8, int32_t(0x7FFFFFFF), 0}},         // absurd length: what is there
                                        {base + 6, {8, 12, 0}},                          // cut after the row table
                                        {base + 7, {8, -1, 0}}})));
    ArtFiles files;
    ASSERT_TRUE(files.open(folder()));
    expectPicture(files.itemTile(0), kTile, "fine");
    for (int n : {1, 2, 3, 4, 7})
        EXPECT_TRUE(files.itemTile(n).isNull()) << n;
    EXPECT_EQ(files.entryBytes(base + 5), tile);
    expectPicture(files.itemTile(5), kTile, "absurd length");
    const QImage cut = files.itemTile(6);
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut.size(), QSize(5, 4));
}

TEST_F(ArtFilesTest, IndexCutInsideAnEntry)
{
    writeItemArt(folder(), {{0, encodeTile(kTile)}, {1, encodeTile(kTile)}});
    QFile idx(file("artidx.mul"));
    ASSERT_TRUE(idx.resize(idx.size() - 4));
    ArtFiles files;
    ASSERT_TRUE(files.open(folder()));
    EXPECT_FALSE(files.itemTile(0).isNull());
    EXPECT_TRUE(files.itemTile(1).isNull());
}

TEST_F(ArtFilesTest, AvailableWhenBothFilesCanBeRead)
{
    EXPECT_FALSE(ArtControlAvailable(folder()));
    ASSERT_TRUE(WriteTestFile(file("artidx.mul"), artIndex(1, {})));
    EXPECT_FALSE(ArtControlAvailable(folder()));
    ASSERT_TRUE(WriteTestFile(file("ART.MUL"), ""));
    EXPECT_TRUE(ArtControlAvailable(folder()));
    EXPECT_TRUE(ArtControlAvailable(folder() + "/"));
    // Read access is all it takes.
    QFile::setPermissions(file("ART.MUL"), QFile::ReadOwner);
    QFile::setPermissions(file("artidx.mul"), QFile::ReadOwner);
    EXPECT_TRUE(ArtControlAvailable(folder()));
    EXPECT_FALSE(ArtControlAvailable(folder() + "/nowhere"));
    EXPECT_FALSE(ArtControlAvailable(QString()));
}

// --- the control ----------------------------------------------------------

QImage paintControl(TUOArt &art, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    art.PaintTo(p, 0, 0);
    return img;
}

// The start-up check and the control open both art files: a named pipe in
// place of either (in any spelling) is no art file, and nothing waits for it.
TEST_F(ArtFilesTest, NamedPipesAreNoArtFiles)
{
    struct Case {
        const char *pipe;
        const char *other;
    };
    const Case cases[] = {
        {"art.mul", "artidx.mul"},
        {"artidx.mul", "art.mul"},
        {"ART.MUL", "artidx.mul"},
        {"ArtIdx.mul", "art.mul"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        writeItemArt(dir.path(), {{0, encodeTile(kTile)}});
        ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromLatin1(c.pipe).toLower())));
        FifoFile fifo(dir.filePath(c.pipe));
        ASSERT_TRUE(fifo.made());
        EXPECT_FALSE(ArtControlAvailable(dir.path())) << c.pipe;
        ArtFiles files;
        EXPECT_FALSE(files.open(dir.path())) << c.pipe;
        EXPECT_FALSE(files.isOpen());
        EXPECT_TRUE(files.itemTile(0).isNull());
        TUOArt art(dir.path());
        art.resize(64, 112);
        art.setArtIndex(0);
        const QImage img = paintControl(art, QSize(64, 112));
        EXPECT_EQ(img.pixel(32, 56), qRgb(255, 255, 255)) << c.pipe;
        EXPECT_FALSE(fifo.released()) << c.pipe << ": a reader waited for the pipe";
    }
}

TEST_F(ArtFilesTest, ControlPaintsTheTileInItsMiddle)
{
    writeItemArt(folder(), {{3, encodeTile(kTile)}});
    TUOArt art(folder());
    ASSERT_TRUE(art.hasArt());
    art.resize(64, 112);
    art.setArtType(0);
    art.setArtIndex(3);
    const QImage img = paintControl(art, art.size());
    // Centred: (64 - 5) / 2 = 29, (112 - 4) / 2 = 54.
    const QPoint at(29, 54);
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QPoint t = QPoint(x, y) - at;
            int c = T;
            if (t.x() >= 0 && t.y() >= 0 && t.x() < 5 && t.y() < 4)
                c = kTile[size_t(t.y())][size_t(t.x())];
            ASSERT_EQ(img.pixel(x, y), c < 0 ? qRgb(255, 255, 255) : px(c)) << x << "," << y;
        }
    }

    art.setXOffset(-20);
    art.setYOffset(3);
    EXPECT_EQ(paintControl(art, art.size()).pixel(9 + 1, 57), px(0x7C00));

    // An empty slot, or another kind of art: white.
    art.setXOffset(0);
    art.setYOffset(0);
    art.setArtIndex(4);
    EXPECT_EQ(paintControl(art, art.size()).pixel(29 + 1, 54), qRgb(255, 255, 255));
    art.setArtIndex(3);
    art.setArtType(1);
    EXPECT_EQ(paintControl(art, art.size()).pixel(29 + 1, 54), qRgb(255, 255, 255));
}

TEST_F(ArtFilesTest, ControlShrinksLargeTilesAndPaintsOnlyItsOwnArea)
{
    Picture big(300, std::vector<int>(100, 0x03E0));
    writeItemArt(folder(), {{0, encodeTile(big)}});
    TUOArt art(folder());
    art.resize(64, 112);
    const QRect r = TUOArt::tileRect(QSize(100, 300), art.size(), 0, 0);
    EXPECT_TRUE(QRect(0, 0, 64, 112).contains(r));
    EXPECT_EQ(r.height(), 112);

    // Painted at (10, 20) into a larger surface: nothing outside its area.
    QImage img(100, 150, QImage::Format_RGB32);
    img.fill(Qt::red);
    {
        QPainter p(&img);
        art.PaintTo(p, 10, 20);
    }
    EXPECT_EQ(img.pixel(9, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(10 + 64, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(10, 20 + 112), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10 + 32, 20 + 56), px(0x03E0));
}

TEST_F(ArtFilesTest, ControlWithoutArtFilesPaintsWhite)
{
    TUOArt art(folder());
    EXPECT_FALSE(art.hasArt());
    art.resize(64, 112);
    art.setArtIndex(0);
    const QImage img = paintControl(art, art.size());
    EXPECT_EQ(img.pixel(32, 56), qRgb(255, 255, 255));
}

TEST(TUOArt, KeepsItsProperties)
{
    TUOArt art{QString()};
    struct Case { const char *name; int value; };
    for (const Case &c : {Case{"xOffset", 5}, Case{"yOffset", -7}, Case{"ArtType", 0}, Case{"ArtIndex", 16385},
                          Case{"ArtColor", 0x21}, Case{"DrawFlags", 3}}) {
        ASSERT_TRUE(art.setProperty(c.name, c.value)) << c.name;
        EXPECT_EQ(art.property(c.name).toInt(), c.value) << c.name;
    }
}

} // namespace
