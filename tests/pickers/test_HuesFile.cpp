// The colour table reader, the colour conversion and the game folder's
// file lookup.

#include "PickerFixtures.h"
#include "pickers/Color15bit.h"
#include "pickers/GameFiles.h"
#include "pickers/HuesFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Color15To24, ChannelsMoveToTheirBytes)
{
    struct Case { uint16_t in; uint32_t out; };
    const Case cases[] = {
        {0x0000, 0x000000},
        {0x7FFF, 0xF8F8F8},           // every colour bit: 248 in each byte
        {0xFFFF, 0xF8F8F8},           // bit 15 changes nothing
        {0x8000, 0x000000},
        {0x7C00, 0x0000F8},           // red only: low byte
        {0x03E0, 0x00F800},           // green only: middle byte
        {0x001F, 0xF80000},           // blue only: high byte
        {0x0421, 0x080808},           // the lowest step of each channel
        {0x4210, 0x808080},           // 16 in each channel
        {(3 << 10) | (17 << 5) | 30, (3u << 3) | (17u << 11) | (30u << 19)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Color15To24(c.in), c.out) << std::hex << c.in;
}

TEST(Color15To24, PaintsAsTheSameChannels)
{
    EXPECT_EQ(RgbOf24(Color15To24(0x7C00)), qRgb(248, 0, 0));
    EXPECT_EQ(RgbOf24(Color15To24(0x03E0)), qRgb(0, 248, 0));
    EXPECT_EQ(RgbOf24(Color15To24(0x001F)), qRgb(0, 0, 248));
    EXPECT_EQ(qAlpha(RgbOf24(0)), 255);
}

TEST(HuesTable, ReadsWholeGroupsAndIgnoresTheRest)
{
    struct Case { int groups; int extra; int hues; };
    const Case cases[] = {{3, 100, 24}, {3, 707, 24}, {1, 0, 8}, {0, 707, 0}, {0, 0, 0}};
    for (const Case &c : cases) {
        QByteArray bytes = huesFile(c.groups, c.extra);
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        HuesTable t;
        t.read(buf);
        EXPECT_EQ(t.count(), c.hues) << c.groups << "+" << c.extra;
        EXPECT_EQ(t.groupCount(), c.groups);
    }
}

TEST(HuesTable, EntriesHoldTheirColoursBoundsAndNames)
{
    QByteArray bytes = huesFile(3, 100);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    HuesTable t;
    t.read(buf);
    ASSERT_EQ(t.count(), 24);
    for (int k : {0, 1, 7, 8, 15, 23}) {
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(t.hue(k).colors[size_t(i)], testHueColor(k, i)) << k << "/" << i;
        EXPECT_EQ(t.representative(k), testHueColor(k, 31));
        EXPECT_EQ(t.hue(k).tableStart, k);
        EXPECT_EQ(t.hue(k).tableEnd, k + 1);
        EXPECT_EQ(t.hue(k).name, testHueNameText(k)) << k;
    }
    // All 20 bytes are the name when none is NUL; the umlaut byte is
    // Windows-1252.
    EXPECT_EQ(t.hue(0).name, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(t.hue(1).name, QStringLiteral("Grün dunkel"));
}

TEST(HuesTable, NameEndsAtTheFirstNul)
{
    QByteArray bytes = huesFile(1);
    // Hue 2's name slot: "Farbe 2", NUL, then leftovers that are no name.
    const int at = 4 + 2 * 88 + 68;
    bytes.replace(at, 20, QByteArray("Blau\0xyz", 8) + QByteArray(12, 'Q'));
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    HuesTable t;
    t.read(buf);
    EXPECT_EQ(t.hue(2).name, QStringLiteral("Blau"));
}

TEST(HuesTable, LoadTellsMissingFromLoaded)
{
    QTemporaryDir dir;
    HuesTable t;
    EXPECT_EQ(t.load(dir.filePath("Hues.mul")), HuesTable::LoadResult::Missing);
    // A folder of that name is no colour table either.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Hues.mul"));
    EXPECT_EQ(t.load(dir.filePath("Hues.mul")), HuesTable::LoadResult::Missing);

    ASSERT_TRUE(WriteTestFile(dir.filePath("other.mul"), huesFile(2)));
    EXPECT_EQ(t.load(dir.filePath("other.mul")), HuesTable::LoadResult::Loaded);
    EXPECT_EQ(t.count(), 16);
    // A failed load leaves no old table behind.
    EXPECT_EQ(t.load(dir.filePath("gone.mul")), HuesTable::LoadResult::Missing);
    EXPECT_EQ(t.count(), 0);
}

TEST(HuesTable, ReadOnlyFileInReadOnlyFolderLoads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Hues.mul");
    ASSERT_TRUE(WriteTestFile(path, huesFile(2)));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    HuesTable t;
    EXPECT_EQ(t.load(path), HuesTable::LoadResult::Loaded);
    EXPECT_EQ(t.count(), 16);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(HuesTable, HugeFileIsReadOnlyAsFarAsHueNumbersGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Hues.mul");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A gigabyte of nothing (a sparse file: no disk space is used).
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    HuesTable t;
    EXPECT_EQ(t.load(path), HuesTable::LoadResult::Loaded);
    EXPECT_EQ(t.count(), 65536);
}

TEST(GameFiles, FindsFilesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(WriteTestFile(folder + "/hues.mul", "x"));
    ASSERT_TRUE(WriteTestFile(folder + "/ARTIDX.MUL", "x"));
    struct Case { QString folder; QString name; QString found; };
    const Case cases[] = {
        {folder, "Hues.mul", folder + "/hues.mul"},
        {folder + "/", "Hues.mul", folder + "/hues.mul"},
        {folder, "artidx.mul", folder + "/ARTIDX.MUL"},
        {folder, "hues.mul", folder + "/hues.mul"},
        // Not there: the name as written, for messages.
        {folder, "art.mul", folder + "/art.mul"},
        // A backslash is part of a folder's name.
        {"c:\\", "Hues.mul", "c:\\/Hues.mul"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GameFilePath(c.folder, c.name), c.found) << c.name.toStdString();
}

TEST(GameFiles, TheNameAsWrittenComesFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteTestFile(dir.filePath("hues.mul"), "lower"));
    ASSERT_TRUE(WriteTestFile(dir.filePath("Hues.mul"), "exact"));
    EXPECT_EQ(GameFilePath(dir.path(), "Hues.mul"), dir.filePath("Hues.mul"));
}

// Only a regular file is a game file: a named pipe (which would hold the
// program in its open until someone writes), a folder or a device under the
// name counts as no file, and opening never waits.
TEST(GameFiles, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(WriteTestFile(dir.filePath("Hues.mul"), huesFile(1)));
    QFile f;
    EXPECT_EQ(OpenGameFile(f, GameFilePath(folder, "Hues.mul")), GameFileOpen::Opened);
    EXPECT_EQ(f.readAll(), huesFile(1));
    EXPECT_EQ(OpenGameFile(f, dir.filePath("none.mul")), GameFileOpen::Missing);
    EXPECT_FALSE(f.isOpen());
    ASSERT_TRUE(QDir(folder).mkdir("art.mul"));
    EXPECT_EQ(OpenGameFile(f, GameFilePath(folder, "art.mul")), GameFileOpen::Missing);
    EXPECT_EQ(OpenGameFile(f, QStringLiteral("/dev/zero")), GameFileOpen::Missing);
    EXPECT_EQ(OpenGameFile(f, QString()), GameFileOpen::Missing);
    if (::geteuid() != 0) {   // root reads it all the same
        QFile::setPermissions(dir.filePath("Hues.mul"), QFileDevice::WriteOwner);
        EXPECT_EQ(OpenGameFile(f, dir.filePath("Hues.mul")), GameFileOpen::Unreadable);
    }
}

TEST(HuesTable, NamedPipeIsNoFile)
{
    // The name as the picker writes it and a copy's other spelling.
    for (const char *name : {"Hues.mul", "hues.mul"}) {
        QTemporaryDir dir;
        FifoFile fifo(dir.filePath(name));
        ASSERT_TRUE(fifo.made());
        HuesTable t;
        EXPECT_EQ(t.load(GameFilePath(dir.path(), "Hues.mul")), HuesTable::LoadResult::Missing) << name;
        EXPECT_EQ(t.load(dir.filePath(name)), HuesTable::LoadResult::Missing) << name;
        EXPECT_EQ(t.count(), 0);
        EXPECT_FALSE(fifo.released()) << name << ": the reader waited for the pipe";
    }
}

} // namespace
