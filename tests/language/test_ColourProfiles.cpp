/*
 * Tests reading, listing, numbering and writing colour profiles, the files "Profil_<n>.profil" in
 * a profile folder. Reading takes the number of keyword and range groups wanted and returns that
 * many entries; values that are missing, unparsable or beyond the file fall back to zero, and a
 * missing name reads as "unbekannt". Listing and numbering accept only file names whose number is
 * written exactly as ProfileFileName would write it. Writing keeps keys the reader does not know
 * and keeps a UTF-16 file in UTF-16, while a file it cannot decode is left untouched. ProfileRed,
 * ProfileGreen and ProfileBlue split a stored colour into its channels.
 */
#include "language/ColourProfiles.h"
#include "base/Paths.h"
#include "base/TextCodec.h"
#include "language/SynUniSyn.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ColourProfiles, FileNames)
{
    // The name is the folder, then "Profil_", the number and ".profil"; ProfileFolder is the
    // "Profile" folder inside the program directory that TempProgramDir sets up.
    EXPECT_EQ(ProfileFileName(QStringLiteral("/p/Profile"), 3), QStringLiteral("/p/Profile/Profil_3.profil"));
    TempProgramDir prog;
    EXPECT_EQ(ProfileFolder(), prog.file(QStringLiteral("Profile")));
}

TEST(ColourProfiles, ReadValuesAndDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Profil_0.profil"));
    // The file mixes plain values, a bold of 2, words, a padded value, "1.0", a hex colour in
    // RANGE, and a group 9 beyond the four groups asked for.
    ASSERT_TRUE(WriteTestFile(file,
                              "[INFO]\r\nNAME=Hell\r\n"
                              "[KEYWORD]\r\n"
                              "COLOR_0=255\r\nBOLD_0=1\r\nITALIC_0=0\r\nUNDERLINE_0=1\r\n"
                              "COLOR_1=-1\r\nBOLD_1=2\r\nITALIC_1=1\r\n"
                              "COLOR_2=rot\r\nBOLD_2=ja\r\nITALIC_2= 1 \r\nUNDERLINE_2=1.0\r\n"
                              "COLOR_9=123\r\n"
                              "[RANGE]\r\nCOLOR_0=$FF0000\r\nITALIC_0=1\r\n"));
    // Asks for 4 keyword and 2 range groups, so COLOR_9 falls outside and is ignored.
    const TProfileValueData p = ReadProfileValues(file, 4, 2);
    EXPECT_EQ(p.Name, QStringLiteral("Hell"));
    struct Row {
        TProfileValues values;
        TFontStyles style;
    };
    // Values are Color, Bold, Italic, Underline in that order; a style counts only when its value
    // is exactly 1, and "1.0" reads as 0 while " 1 " reads as 1.
    const Row kw[] = {
        {{255, 1, 0, 1}, fsBold | fsUnderline},  // plain values
        {{-1, 2, 1, 0}, fsItalic},               // bold 2 is not bold
        {{0, 0, 1, 0}, fsItalic},                // garbage reads as 0; blanks around values are ignored
        {{0, 0, 0, 0}, 0},                       // a group the file does not know: black and plain
    };
    ASSERT_EQ(p.Keywords.size(), 4u);
    for (int g = 0; g < 4; ++g) {
        const TProfileValues &v = p.Keywords[size_t(g)];
        EXPECT_EQ(v, kw[g].values) << g;
        EXPECT_EQ(FontStylesOf(v.Bold, v.Italic, v.Underline), kw[g].style) << g;
    }
    ASSERT_EQ(p.Ranges.size(), 2u);
    // "$FF0000" is read as hex; the range group the file never mentions is all zero.
    EXPECT_EQ(p.Ranges[0], (TProfileValues{0xFF0000, 0, 1, 0}));
    EXPECT_EQ(p.Ranges[1], TProfileValues());
}

TEST(ColourProfiles, MissingFileReadsAsUnknownAndBlack)
{
    QTemporaryDir dir;
    // A missing file still yields the requested group counts, all black and plain.
    const TProfileValueData p = ReadProfileValues(dir.filePath(QStringLiteral("Profil_5.profil")), 2, 1);
    EXPECT_EQ(p.Name, QStringLiteral("unbekannt"));
    ASSERT_EQ(p.Keywords.size(), 2u);
    EXPECT_EQ(p.Keywords[0], TProfileValues());
    EXPECT_EQ(p.Ranges[0], TProfileValues());
}

TEST(ColourProfiles, GarbageFileReadsAsDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Profil_0.profil"));
    QByteArray junk(4096, '\0');
    // Fills the file with non-text bytes; reading must still return the requested number of
    // groups.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 37) & 0xFF);
    ASSERT_TRUE(WriteTestFile(file, junk));
    const TProfileValueData p = ReadProfileValues(file, 3, 3);
    EXPECT_EQ(p.Keywords.size(), 3u);
    EXPECT_EQ(p.Ranges.size(), 3u);
}

TEST(ColourProfiles, ListsTheProfilesThereAre)
{
    QTemporaryDir dir;
    // CountProfileFiles sees 4 ".profil" files: numbers 0, 2 and 10, plus Profil_x, which has no
    // number and is not listed; readme.txt is not counted.
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 0), "[INFO]\r\nNAME=Null\r\n"));
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 2), "[INFO]\r\nNAME=Zwei\r\n"));
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 10), ""));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("readme.txt")), "x"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("Profil_x.profil")), "[INFO]\r\nNAME=Ohne Nummer\r\n"));
    EXPECT_EQ(CountProfileFiles(dir.path()), 4);
    const TProfileBoxState box = ListProfiles(dir.path(), ListFolderFiles(dir.path(), QStringLiteral("*.profil")));
    // In number order (not the listing's "Profil_10" before "Profil_2"); a
    // gap hides nothing and is not listed.
    EXPECT_EQ(box.Items, (QStringList{QStringLiteral("Null"), QStringLiteral("Zwei"), QStringLiteral("unbekannt")}));
    EXPECT_EQ(box.Numbers, (std::vector<int>{0, 2, 10}));
    // Nothing is selected after listing; IndexOf maps a profile number to its row and NumberAt
    // maps a row to its number, each giving -1 when there is no match.
    EXPECT_EQ(box.ItemIndex, -1);
    EXPECT_EQ(box.IndexOf(2), 1);
    EXPECT_EQ(box.IndexOf(1), -1);
    EXPECT_EQ(box.NumberAt(2), 10);
    EXPECT_EQ(box.NumberAt(3), -1);
    EXPECT_EQ(box.NumberAt(-1), -1);
    // A folder that does not exist lists nothing.
    EXPECT_TRUE(ListProfiles(dir.filePath(QStringLiteral("missing")), {}).Items.isEmpty());
}

// One file "Profil_999999999.profil": one profile, read from its file, and
// no number below it looked at (the folder holds nothing else to read).
TEST(ColourProfiles, AHighNumberCostsNoMoreThanALowOne)
{
    QTemporaryDir dir;
    // 999999999 is the highest number still accepted (see the next test), so it is listed.
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 999999999), "[INFO]\r\nNAME=Hoch\r\n"));
    const QStringList files = ListFolderFiles(dir.path(), QStringLiteral("*.profil"));
    EXPECT_EQ(files, QStringList{QStringLiteral("Profil_999999999.profil")});
    const TProfileBoxState box = ListProfiles(dir.path(), files);
    EXPECT_EQ(box.Items, QStringList{QStringLiteral("Hoch")});
    EXPECT_EQ(box.Numbers, std::vector<int>{999999999});
    // The lowest free number follows, as there is none above.
    EXPECT_EQ(NextProfileNumber(dir.path()), 0);
}

TEST(ColourProfiles, ProfileNumbersFromFileNames)
{
    // Only canonical decimal numbers up to 999999999 count, and the result comes out sorted;
    // leading zeros, signs, blanks, other letter case, extra suffixes, an empty number, letters,
    // exponents and non-ASCII digits are all rejected.
    const QStringList names = {
        "Profil_3.profil", "Profil_0.profil", "Profil_12.profil", "Profil_999999999.profil",
        "Profil_1000000000.profil",    // above the highest number a setting holds
        "Profil_99999999999999999999.profil",
        "Profil_007.profil",           // not the name the number gives
        "Profil_-1.profil", "Profil_+1.profil", "Profil_ 1.profil", "profil_4.profil", "Profil_5.PROFIL",
        "Profil_6.profil.bak", "Profil_.profil", "Profil_x.profil", "Profil_1e3.profil", "Profil_\u0663.profil",
    };
    EXPECT_EQ(ProfileNumbers(names), (std::vector<int>{0, 3, 12, 999999999}));
    EXPECT_TRUE(ProfileNumbers({}).empty());
}

TEST(ColourProfiles, WriteKeepsForeignKeysAndReadsBack)
{
    QTemporaryDir dir;
    const QString file = ProfileFileName(dir.path(), 0);
    // COLOR_7 lies outside the two groups written; reading 8 groups afterwards shows it kept its
    // 4711.
    ASSERT_TRUE(WriteTestFile(file, "[KEYWORD]\r\nCOLOR_7=4711\r\n"));
    TProfileValueData p;
    p.Name = QStringLiteral("Dunkel");
    p.Keywords = {{0x00FFFF, 1, 0, 0}, {0x123456, 0, 1, 1}};
    p.Ranges = {{0x808080, 0, 1, 0}};
    ASSERT_TRUE(WriteProfileValues(file, p));
    const TProfileValueData back = ReadProfileValues(file, 2, 1);
    EXPECT_EQ(back.Name, p.Name);
    EXPECT_EQ(back.Keywords, p.Keywords);
    EXPECT_EQ(back.Ranges, p.Ranges);
    EXPECT_EQ(ReadProfileValues(file, 8, 0).Keywords[7].Color, 4711);
}

// A profile saved as UTF-16 by a Windows editor is read, and saving it
// again keeps UTF-16; a profile that holds no such text is not written over.
TEST(ColourProfiles, Utf16ProfileStaysUtf16AndAnUnreadableOneIsLeftAlone)
{
    QTemporaryDir dir;
    const QString file = ProfileFileName(dir.path(), 0);
    // EIGENES is a key the reader ignores; it must still be in the rewritten file.
    const QString text = QStringLiteral("[INFO]\r\nNAME=D\u00FCster \u263E\r\n[KEYWORD]\r\nCOLOR_0=255\r\nEIGENES=1\r\n");
    ASSERT_TRUE(WriteTestFile(file, TextCodec::encodeUtf16(text, TextCodec::Utf16::BigEndian)));
    TProfileValueData p = ReadProfileValues(file, 1, 0);
    EXPECT_EQ(p.Name, QStringLiteral("D\u00FCster \u263E"));
    EXPECT_EQ(p.Keywords[0].Color, 255);
    p.Keywords[0].Color = 0x123456;
    ASSERT_TRUE(WriteProfileValues(file, p));
    const QByteArray bytes = ReadTestFile(file);
    QString back;
    ASSERT_EQ(TextCodec::utf16Mark(bytes), TextCodec::Utf16::BigEndian);
    ASSERT_TRUE(TextCodec::decodeUtf16(bytes, TextCodec::Utf16::BigEndian, back));
    // Existing keys keep their place with COLOR_0 updated to 1193046 (0x123456), and the missing
    // BOLD_0, ITALIC_0 and UNDERLINE_0 are appended after them.
    EXPECT_EQ(back, QStringLiteral("[INFO]\r\nNAME=D\u00FCster \u263E\r\n[KEYWORD]\r\nCOLOR_0=1193046\r\n"
                                   "EIGENES=1\r\nBOLD_0=0\r\nITALIC_0=0\r\nUNDERLINE_0=0\r\n"));

    // mid(2) cuts the two-byte byte order mark, leaving UTF-16 without a mark; such a file reads
    // as unnamed, and the write refuses, so the bytes stay as they were.
    const QByteArray noMark = TextCodec::encodeUtf16(text, TextCodec::Utf16::LittleEndian).mid(2);
    ASSERT_TRUE(WriteTestFile(file, noMark));
    EXPECT_EQ(ReadProfileName(file), QStringLiteral("unbekannt"));
    EXPECT_FALSE(WriteProfileValues(file, p));
    EXPECT_EQ(ReadTestFile(file), noMark);
}

TEST(ColourProfiles, NextNumberIsAboveTheHighest)
{
    QTemporaryDir dir;
    // A missing folder and an empty folder both give 0.
    EXPECT_EQ(NextProfileNumber(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(NextProfileNumber(dir.path()), 0);
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 0), ""));
    ASSERT_TRUE(WriteTestFile(ProfileFileName(dir.path(), 2), ""));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("Profil_x.profil")), ""));   // counted, but no number
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("Profil_7.txt")), ""));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("Profil_08.profil")), ""));  // "Profil_8.profil" is free
    EXPECT_EQ(CountProfileFiles(dir.path()), 4);
    // One above the highest valid number, 2, gives 3; Profil_7.txt is no profile and Profil_08 has
    // no valid number.
    EXPECT_EQ(NextProfileNumber(dir.path()), 3);
}

TEST(ColourProfiles, ValuesStayAsRead)
{
    QTemporaryDir dir;
    const QString file = ProfileFileName(dir.path(), 0);
    // A bold of 2, an italic of -1 and a hex colour are kept as read and written back unchanged,
    // even though none of them turns a style on.
    ASSERT_TRUE(WriteTestFile(file, "[INFO]\r\nNAME=Alt\r\n[KEYWORD]\r\nBOLD_0=2\r\nITALIC_0=-1\r\nCOLOR_0=$FF\r\n"));
    TProfileValueData v = ReadProfileValues(file, 1, 1);
    EXPECT_EQ(v.Keywords[0], (TProfileValues{255, 2, -1, 0}));
    EXPECT_EQ(FontStylesOf(v.Keywords[0].Bold, v.Keywords[0].Italic, v.Keywords[0].Underline),
              TFontStyles(0));   // only 1 is on
    v.Name = QStringLiteral("Neu");
    ASSERT_TRUE(WriteProfileValues(file, v));
    EXPECT_EQ(ReadProfileValues(file, 1, 1).Keywords[0], v.Keywords[0]);
    EXPECT_EQ(ReadProfileName(file), QStringLiteral("Neu"));
}

TEST(ColourProfiles, ColourChannels)
{
    // The colour is stored with red in the low byte, so 0x00112233 has red 0x33 and blue 0x11; -1
    // has every bit set, so blue is 0xFF.
    EXPECT_EQ(ProfileRed(0x00112233), 0x33);
    EXPECT_EQ(ProfileGreen(0x00112233), 0x22);
    EXPECT_EQ(ProfileBlue(0x00112233), 0x11);
    EXPECT_EQ(ProfileBlue(-1), 0xFF);
}

} // namespace
