/*
 * Tests pin down how TIniFile reads and writes INI files on disk, and the Windows-1252 helpers it
 * relies on. Most tests put raw bytes on disk with WriteTestFile, open a TIniFile on that path,
 * call its read or write methods, and compare the results, or the file's bytes from ReadTestFile,
 * with exact expectations. These cover the lookup rules (case-insensitive, trimmed names, first
 * match wins), where written lines land, line ends, how the encoding is detected and kept, and
 * missing, unreadable or read-only files. Writes made between BeginUpdate and EndUpdate reach the
 * disk only when EndUpdate is called.
 */
#include "TestSupport.h"
#include "base/Cp1252.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A hand-edited file: comments, odd blanks and case, quotes, duplicates,
// Windows-1252 umlauts and the euro sign.
const QByteArray kSample =
    "; Pendrake settings\r\n"
    "[Window]\r\n"
    "State=1\r\n"
    "  Left = 300  \r\n"
    "Width=abc\r\n"
    "Height=$1F4\r\n"
    "Top=0x20\r\n"
    "Neg=-5\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Tabbed\t=\tval\t\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "No equals sign here\r\n"
    "\r\n"
    "[ editor ]\r\n"
    "FONTNAME=Courier New\r\n"
    "Umlaut=Gr\xfc\xdf" "e\r\n"
    "Euro=\x80 5\r\n"
    "[Window]\r\n"
    "Dup=in the second Window section\r\n"
    "Only=second\r\n";

// Fixture that gives each test its own temporary folder holding kSample as Pendrake.ini, so a
// write in one test cannot change what another test reads.
class IniSample : public ::testing::Test
{
protected:
    // The file is built inside dir_, so it is removed together with the folder when the fixture is
    // destroyed.
    void SetUp() override
    {
        path_ = dir_.filePath(QStringLiteral("Pendrake.ini"));
        ASSERT_TRUE(WriteTestFile(path_, kSample));
    }
    // dir_ is declared before path_, which SetUp builds from it.
    QTemporaryDir dir_;
    QString path_;
};

} // namespace

// Each row is section, key, default and expected result. Rows without a note show that lookups
// ignore case and outer blanks in both names, and that "Editor" finds "[ editor ]" because blanks
// inside the brackets are dropped. A comment line such as "; Pendrake settings" is not a section.
TEST_F(IniSample, ReadStringTable)
{
    TIniFile ini(path_);
    struct Case {
        const char *section, *key, *def, *expected;
    };
    // The Umlaut and Euro rows read the file's single Windows-1252 bytes (0xFC, 0xDF, 0x80) as
    // "ü", "ß" and "€". The "trailing  " row shows that the default is trimmed like a stored
    // value.
    const Case cases[] = {
        {"Window", "State", "d", "1"},
        {"WINDOW", "state", "d", "1"},
        {"window", "LEFT", "d", "300"},              // blanks around name and value
        {"Window", "Tabbed", "d", "val"},
        {" Window ", " Left ", "d", "300"},
        {"Window", "Quoted", "d", "  spaced  "},     // quotes keep inner blanks
        {"Window", "Single", "d", "x"},
        {"Window", "Half", "d", "\"open"},           // no matching pair: as is
        {"Window", "Empty", "d", ""},                // present but empty: no default
        {"Window", "Dup", "d", "first"},             // first key of the first section
        {"Window", "Only", "d", "d"},                // later duplicate section is ignored
        {"Window", "No equals sign here", "d", "d"},
        {"Window", "Missing", "fallback", "fallback"},
        {"Window", "Missing", "trailing  ", "trailing"},
        {"Nowhere", "State", "d", "d"},
        {"Editor", "fontname", "d", "Courier New"},
        {"Editor", "Umlaut", "d", "Grüße"},
        {"Editor", "Euro", "d", "€ 5"},
        {"Editor", "State", "d", "d"},               // keys belong to their section
        {"; Pendrake settings", "x", "d", "d"},
    };
    // The streamed section and key name the failing row, since all rows share one EXPECT_EQ.
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
}

// ReadInteger accepts both hex prefixes: "$1F4" gives 500 and "0x20" gives 32. A value that is no
// number, or is empty or missing, gives back the default.
TEST_F(IniSample, ReadIntegerAndBoolTable)
{
    TIniFile ini(path_);
    struct Case {
        const char *key;
        int32_t value;
        bool flag;  // ReadBool with default false
    };
    const Case cases[] = {
        {"State", 1, true},   {"Left", 300, true},   {"Width", 7, true},   // "abc": default 7
        {"Height", 500, true}, {"Top", 32, true},    {"Neg", -5, true},
        {"Empty", 7, false},  {"Missing", 7, false}, {"Quoted", 7, true},
    };
    for (const Case &c : cases) {
        // Every read uses the default 7, so a 7 in the table marks a key whose text is no number,
        // empty or absent. The quoted "  spaced  " is one of these.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QString::fromLatin1(c.key), 7), c.value) << c.key;
    }
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("State"), false));
    // Any nonzero number reads as true, including -5.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("Neg"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("Missing"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("Missing"), true));
    // "abc" is no number, so ReadBool returns whatever default it was given, as this line and the
    // next show.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("Width"), true));   // not a number
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Window"), QStringLiteral("Width"), false));
}

// ReadSections lists every header in file order, duplicates included, as the trimmed name inside
// the brackets with its case kept ("editor"). ReadSection returns the keys of the first matching
// section only. That is why ValueExists is false for "Only", which exists just in the second
// [Window], and true for "Empty", whose value is empty.
TEST_F(IniSample, SectionsAndKeysInFileOrder)
{
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Window"), QStringLiteral("editor"),
                                               QStringLiteral("Window")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("EDITOR")),
              (QStringList{QStringLiteral("FONTNAME"), QStringLiteral("Umlaut"), QStringLiteral("Euro")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("editor")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("FTP")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("window"), QStringLiteral("empty")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("window"), QStringLiteral("Only")));
}

// Each write touches only its own line. An existing key is rewritten in place with the file's
// spelling of the name and "=" without blanks. A new key goes after the last line of the first
// matching section, and a new section is added at the end of the file. WriteBool stores 1 or 0.
TEST_F(IniSample, WritesChangeOnlyTheirOwnLine)
{
    TIniFile ini(path_);
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("WINDOW"), QStringLiteral("left"), 5));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Window"), QStringLiteral("NewKey"), QStringLiteral("neu")));
    ASSERT_TRUE(ini.WriteBool(QStringLiteral("Editor"), QStringLiteral("Backup"), true));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("FTP"), QStringLiteral("HOST"), QStringLiteral("localhost")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Editor"), QStringLiteral("Umlaut"), QStringLiteral("Öl €")));
    ASSERT_TRUE(ini.WriteBool(QStringLiteral("FTP"), QStringLiteral("SHOWLOG"), false));
    // All six writes succeeded, so no failure is recorded.
    EXPECT_FALSE(ini.WriteFailed());

    // "Öl €" fits Windows-1252, so the code-page file stays code page: "Ö" becomes 0xD6 and "€"
    // becomes 0x80. Backup follows Euro, the last line of "[ editor ]", ahead of the second
    // [Window] header.
    const QByteArray expected =
        "; Pendrake settings\r\n"
        "[Window]\r\n"
        "State=1\r\n"
        "Left=5\r\n"                       // in place, the file's spelling kept
        "Width=abc\r\n"
        "Height=$1F4\r\n"
        "Top=0x20\r\n"
        "Neg=-5\r\n"
        "Quoted=\"  spaced  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "Tabbed\t=\tval\t\r\n"
        "Dup=first\r\n"
        "Dup=second\r\n"
        "No equals sign here\r\n"
        "NewKey=neu\r\n"                   // end of its section, before the blank line
        "\r\n"
        "[ editor ]\r\n"
        "FONTNAME=Courier New\r\n"
        "Umlaut=\xd6l \x80\r\n"
        "Euro=\x80 5\r\n"
        "Backup=1\r\n"
        "[Window]\r\n"
        "Dup=in the second Window section\r\n"
        "Only=second\r\n"
        "[FTP]\r\n"                        // new section at the end
        "HOST=localhost\r\n"
        "SHOWLOG=0\r\n";
    EXPECT_EQ(ReadTestFile(path_), expected);

    // A second object on the same file reads what was written.
    TIniFile other(path_);
    // A fresh object has only the file to read from, so this proves that the writes reached the
    // disk.
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), 0), 5);
    EXPECT_EQ(other.ReadString(QStringLiteral("editor"), QStringLiteral("umlaut"), QString()),
              QStringLiteral("Öl €"));
}

// Every content here gives the defaults when read, and still takes a write that reads back. The
// cases are a file of length zero, blank lines, an unclosed "[Window" header, and lines with an
// empty name or an empty "[]" header.
TEST(IniFile, MissingEmptyAndGarbageFilesReadDefaults)
{
    QTemporaryDir dir;
    QByteArray garbage;
    // A fixed arithmetic sequence of bytes, the same on every run, so any failure can be repeated.
    for (int i = 0; i < 20000; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    // NUL bytes are removed, because a NUL makes the file unreadable and writes to it would then
    // fail.
    garbage.replace('\0', "");   // text, however odd (see FilesThatAreNoTextAreNeverWritten)
    const QByteArray contents[] = {QByteArray(), QByteArray("\r\n\r\n"), garbage,
                                   QByteArray("[Window\r\nState=1\r\n"), QByteArray("=\r\n[]\r\n=1\r\n")};
    int n = 0;
    for (const QByteArray &c : contents) {
        const QString p = dir.filePath(QStringLiteral("f%1.ini").arg(n++));
        ASSERT_TRUE(WriteTestFile(p, c));
        TIniFile ini(p);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("d")),
                  QStringLiteral("d"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("State"), 42), 42);
        // Writing into it works and keeps what was there.
        EXPECT_TRUE(ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("State"), 3));
        // The same object reads back the value it just wrote.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("State"), 42), 3);
    }
    // No file exists at this path: reads return the given defaults and no section is found.
    TIniFile missing(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(missing.ReadInteger(QStringLiteral("A"), QStringLiteral("B"), -1), -1);
    EXPECT_FALSE(missing.SectionExists(QStringLiteral("A")));
}

// Every byte but NUL is a character of Windows-1252: such a line survives.
TEST(IniFile, GarbageSurvivesAWrite)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("g.ini"));
    QByteArray garbage;
    for (int i = 1; i < 256; ++i)
        if (i != '\n' && i != '\r')
            garbage.append(char(i));
    ASSERT_TRUE(WriteTestFile(p, garbage + "\r\n"));
    TIniFile ini(p);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
    EXPECT_EQ(ReadTestFile(p), garbage + "\r\n[A]\r\nB=C\r\n");
}

// The first write creates the file. Sections appear in the order of their first write, lines end
// in CR LF, and the backslash in "c:\\" is stored as it is.
TEST(IniFile, FirstWriteCreatesTheFileWithCrLf)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("new.ini"));
    TIniFile ini(p);
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("State"), 0));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Left"), -12));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Dir"), QStringLiteral("UODir"), QStringLiteral("c:\\")));
    EXPECT_EQ(ReadTestFile(p), QByteArray("[Window]\r\nState=0\r\nLeft=-12\r\n[Dir]\r\nUODir=c:\\\r\n"));
}

// The LF-only file reads normally. After one write every line ends in CR LF, including the last
// line, which had no line end, and the comment line is kept.
TEST(IniFile, LfFileGetsCrLfAndKeepsItsLines)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("lf.ini"));
    ASSERT_TRUE(WriteTestFile(p, "[A]\nx=1\n;note\n[B]\ny=2"));  // no line end at the end
    TIniFile ini(p);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("B"), QStringLiteral("y"), 0), 2);
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 9));
    EXPECT_EQ(ReadTestFile(p), QByteArray("[A]\r\nx=9\r\n;note\r\n[B]\r\ny=2\r\n"));
}

// Both stored values and returned defaults are cut at 2047 characters. The 3000-character text
// comes back as 2047 characters either way.
TEST(IniFile, LongStringsAreCutAt2047)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("long.ini"));
    TIniFile ini(p);
    const QString longText(3000, QLatin1Char('a'));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), longText));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()).size(), 2047);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), longText).size(), 2047);
}

// Neither a line break nor a NUL in a value breaks the file: they become
// blanks (a NUL would make it a file that is not read); a name holding a
// NUL is not written.
TEST(IniFile, LineBreaksInAValueDoNotBreakTheFile)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("nl.ini"));
    TIniFile ini(p);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\n[T]\nb")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("2")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("x") + QChar(u'\0') + "y"));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S") + QChar(u'\0') + "T", QStringLiteral("M"), QStringLiteral("1")));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("M") + QChar(u'\0') + "N", QStringLiteral("1")));
    // A const object can still read, so reading needs no non-const state.
    const TIniFile again(p);
    EXPECT_FALSE(again.Unreadable());
    EXPECT_FALSE(again.SectionExists(QStringLiteral("T")));
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("L"), QString()), QStringLiteral("2"));
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("N"), QString()), QStringLiteral("x y"));
    EXPECT_EQ(again.ReadSection(QStringLiteral("S")), (QStringList{"K", "L", "N"}));
}

// Each read sees the file as it is at that moment. An outside rewrite to 22 shows up at once, and
// after the file is removed the default 0 comes back.
TEST(IniFile, SeesChangesMadeByOthers)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("ext.ini"));
    ASSERT_TRUE(WriteTestFile(p, "[A]\r\nx=1\r\n"));
    TIniFile ini(p);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
    ASSERT_TRUE(WriteTestFile(p, "[A]\r\nx=22\r\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 22);
    QFile::remove(p);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 0);
}

// Three failures: a read-only file, a folder that does not exist, and an empty section name. Each
// write returns false, and the files are left unchanged or never created.
TEST(IniFile, FailedWritesAreReportedAndLeaveTheFileAlone)
{
    QTemporaryDir dir;
    // Read-only file.
    const QString ro = dir.filePath(QStringLiteral("ro.ini"));
    ASSERT_TRUE(WriteTestFile(ro, "[A]\r\nx=1\r\n"));
    // Only read permission remains, so opening the file for writing fails.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    TIniFile a(ro);
    EXPECT_FALSE(a.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 2));
    EXPECT_TRUE(a.WriteFailed());
    EXPECT_EQ(ReadTestFile(ro), QByteArray("[A]\r\nx=1\r\n"));
    // The failed value is not kept in memory: the read still returns the 1 on disk.
    EXPECT_EQ(a.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);

    // Folder that does not exist (stands for one that can't be written).
    TIniFile b(dir.filePath(QStringLiteral("no/such/dir/x.ini")));
    EXPECT_FALSE(b.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_TRUE(b.WriteFailed());
    TIniFile c(dir.filePath(QStringLiteral("ok.ini")));
    EXPECT_FALSE(c.WriteString(QString(), QStringLiteral("x"), QStringLiteral("1")));  // no section
    // The rejected empty section name did not create the file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ok.ini"))));
}

// With the UTF-8 mark, the file is decoded as UTF-8. The new key is written in UTF-8, and the mark
// stays at the front.
TEST(IniFile, Utf8FileWithByteOrderMarkStaysUtf8)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("u.ini"));
    ASSERT_TRUE(WriteTestFile(p, "\xEF\xBB\xBF[A]\r\nName=Gr\xC3\xBC\xC3\x9F" "e\r\n"));
    TIniFile ini(p);
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("name"), QString()), QStringLiteral("Grüße"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("Other"), QStringLiteral("ä")));
    EXPECT_EQ(ReadTestFile(p), QByteArray("\xEF\xBB\xBF[A]\r\nName=Gr\xC3\xBC\xC3\x9F" "e\r\nOther=\xC3\xA4\r\n"));
}

namespace {
// The text as UTF-16 with the byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray b = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        b.append(bigEndian ? hi : lo);
        b.append(bigEndian ? lo : hi);
    }
    return b;
}
} // namespace

// A file in UTF-16 with the byte-order mark, as Windows editors save it, is
// read as the Windows profile functions read it and written back in its
// own encoding and byte order, with CR LF; keys added by hand survive.
TEST(IniFile, Utf16WithMarkIsReadAndWrittenBackInIt)
{
    QTemporaryDir dir;
    const QString hand = QStringLiteral("; von Hand\n[Editor]\nFontname=Gr\u00FC\u00DFe \u2713\n"
                                        "MeinSchluessel=bleibt\n[Allgemein]\r\nInfo=1\r\n");
    const QString after = QStringLiteral("; von Hand\r\n[Editor]\r\nFontname=\u0100\u20AC \U0001F600\r\n"
                                         "MeinSchluessel=bleibt\r\nTabweite=7\r\n[Allgemein]\r\nInfo=1\r\n"
                                         "[Neu]\r\nX=\u00E4\r\n");
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // Both byte orders use the same path; WriteTestFile replaces the file each time round.
        const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
        ASSERT_TRUE(WriteTestFile(p, utf16(hand, bigEndian)));
        TIniFile ini(p);
        EXPECT_FALSE(ini.Unreadable());
        EXPECT_EQ(ini.ReadString(QStringLiteral("editor"), QStringLiteral("FONTNAME"), QString()),
                  QStringLiteral("Gr\u00FC\u00DFe \u2713"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Info"), 0), 1);
        EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Editor"), QStringLiteral("Allgemein")}));

        // The three writes are held until EndUpdate and land on disk together.
        ini.BeginUpdate();
        EXPECT_TRUE(ini.WriteString(QStringLiteral("Editor"), QStringLiteral("Fontname"),
                                    QStringLiteral("\u0100\u20AC \U0001F600")));
        EXPECT_TRUE(ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Tabweite"), 7));
        EXPECT_TRUE(ini.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("Info"), true));
        EXPECT_TRUE(ini.EndUpdate());
        // A plain write after the batch goes straight to the file in UTF-16.
        EXPECT_TRUE(ini.WriteString(QStringLiteral("Neu"), QStringLiteral("X"), QStringLiteral("\u00E4")));
        EXPECT_EQ(ReadTestFile(p), utf16(after, bigEndian));

        const TIniFile again(p);
        EXPECT_EQ(again.ReadString(QStringLiteral("Editor"), QStringLiteral("Fontname"), QString()),
                  QStringLiteral("\u0100\u20AC \U0001F600"));
        EXPECT_EQ(again.ReadString(QStringLiteral("Editor"), QStringLiteral("MeinSchluessel"), QString()),
                  QStringLiteral("bleibt"));
    }
    // Only the mark is there: an empty file that stays UTF-16.
    const QString p = dir.filePath(QStringLiteral("leer.ini"));
    ASSERT_TRUE(WriteTestFile(p, "\xFF\xFE"));
    TIniFile ini(p);
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("B"), 1));
    EXPECT_EQ(ReadTestFile(p), utf16(QStringLiteral("[A]\r\nB=1\r\n"), false));
}

// A file that holds no text the class reads - UTF-16 without its mark,
// UTF-32, binary data, UTF-16 cut in the middle of a character - reads as
// empty and is never written: no write turns it into a mix of encodings.
TEST(IniFile, FilesThatAreNoTextAreNeverWritten)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("[Editor]\r\nTabweite=7\r\n");
    // mid(2) drops the two-byte mark and leaves bare UTF-16.
    QByteArray utf16le = utf16(text, false).mid(2), utf16be = utf16(text, true).mid(2);
    // Each buffer starts with a four-byte mark in its own byte order.
    QByteArray utf32le("\xFF\xFE\0\0", 4), utf32be("\0\0\xFE\xFF", 4);
    for (QChar c : text) {
        // Every character of text is ASCII, so its low byte is the whole code point; three zero
        // bytes pad it to four.
        utf32le.append(char(c.unicode())).append(3, '\0');
        utf32be.append(3, '\0').append(char(c.unicode()));
    }
    QByteArray binary;
    // The same byte sequence as the garbage file, but here NUL bytes stay in, which makes the data
    // unreadable.
    for (int i = 0; i < 4000; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    const struct {
        const char *title;
        QByteArray bytes;
    } cases[] = {
        {"utf-16 le without mark", utf16le},
        {"utf-16 be without mark", utf16be},
        {"utf-32 le", utf32le},
        {"utf-32 be", utf32be},
        {"binary", binary},
        {"nul bytes", QByteArray(3, '\0')},
        {"a nul in a text line", QByteArray("[Editor]\r\nTabweite=7") + '\0' + "\r\n"},
        {"utf-16 of an odd length", utf16(text, false) + 'x'},
        {"utf-16 holding a nul", utf16(QStringLiteral("[Editor]\r\nTabweite=7") + QChar(0), false)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
        ASSERT_TRUE(WriteTestFile(p, c.bytes));
        TIniFile ini(p);
        EXPECT_TRUE(ini.Unreadable());
        EXPECT_FALSE(ini.TooLarge());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Tabweite"), 4), 4);
        EXPECT_FALSE(ini.WriteInteger(QStringLiteral("Editor"), QStringLiteral("Tabweite"), 5));
        EXPECT_TRUE(ini.WriteFailed());
        ini.BeginUpdate();
        EXPECT_FALSE(ini.WriteString(QStringLiteral("Neu"), QStringLiteral("X"), QStringLiteral("y")));
        // EndUpdate reports false because the held write could not land.
        EXPECT_FALSE(ini.EndUpdate());
        EXPECT_FALSE(ini.EraseSection(QStringLiteral("Editor")));
        EXPECT_EQ(ReadTestFile(p), c.bytes);
    }
}

// One text rule for every file: UTF-8 without a byte-order mark is UTF-8,
// a lone CR ends a line, and bytes no valid UTF-8 holds in a file with the
// mark come back unchanged when another key is written.
TEST(IniFile, SharesTheProgramsTextRule)
{
    QTemporaryDir dir;
    struct Case {
        const char *title;
        QByteArray before;
        const char16_t *value;  // what [A] Name reads as
        QByteArray after;       // the file after writing [A] Other=ä
    };
    const Case cases[] = {
        {"utf-8 without mark", "[A]\r\nName=Gr\xC3\xBC\xC3\x9F" "e\r\n", u"Grüße",
         "[A]\r\nName=Gr\xC3\xBC\xC3\x9F" "e\r\nOther=\xC3\xA4\r\n"},
        {"lone cr ends a line", "[A]\rName=x\r", u"x", "[A]\r\nName=x\r\nOther=\xE4\r\n"},
        {"invalid bytes after the mark", "\xEF\xBB\xBF[A]\r\nName=a\xFF\r\nJunk=\xC3\r\n", u"a\xDCFF",
         "\xEF\xBB\xBF[A]\r\nName=a\xFF\r\nJunk=\xC3\r\nOther=\xC3\xA4\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString p = dir.filePath(QStringLiteral("t.ini"));
        ASSERT_TRUE(WriteTestFile(p, c.before));
        TIniFile ini(p);
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Name"), QString()), QString::fromUtf16(c.value));
        ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("Other"), QString::fromUtf8("ä")));
        EXPECT_EQ(ReadTestFile(p), c.after);
    }
}

// A written value reads back as it was, and the other lines read as before.
TEST(IniFile, WrittenValuesReadBackAndTheRestReadsAsBefore)
{
    QTemporaryDir dir;
    struct Case {
        const char *title;
        QByteArray before;
        const char16_t *key, *value;
        QByteArray after;
    };
    const Case cases[] = {
        {"blanks at the ends", "[A]\r\n", u"x", u"  zwei  ", "[A]\r\nx=\"  zwei  \"\r\n"},
        {"a tab at the end", "[A]\r\n", u"x", u"a\t", "[A]\r\nx=\"a\t\"\r\n"},
        {"quotes around it", "[A]\r\n", u"x", u"'q'", "[A]\r\nx=\"'q'\"\r\n"},
        {"one quote is no pair", "[A]\r\n", u"x", u"\"", "[A]\r\nx=\"\r\n"},
        {"quotes inside", "[A]\r\n", u"x", u"a \"b\" c", "[A]\r\nx=a \"b\" c\r\n"},
        // Windows-1252 lacks the character: the file becomes UTF-8.
        {"beyond the code page", "[A]\r\ny=\xE4\r\n", u"x", u"\x65e5", "[A]\r\ny=\xC3\xA4\r\nx=\xE6\x97\xA5\r\n"},
        // The value held the file's only byte that is no UTF-8: written as
        // Windows-1252, "\xC3\xA4" would read as "\xE4" from then on.
        {"code page bytes that form UTF-8", "[A]\r\nx=\xE4\r\ny=\xC3\xA4\r\n", u"x", u"1",
         "\xEF\xBB\xBF[A]\r\nx=1\r\ny=\xC3\x83\xC2\xA4\r\n"},
        // A byte that was no UTF-8 in a file with the mark, written into a
        // code-page file: as Windows-1252 it would read as "\xFF" ("ÿ").
        {"a byte read as no UTF-8", "[A]\r\ny=\xE4\r\n", u"x", u"a\xDCFF",
         "\xEF\xBB\xBF[A]\r\ny=\xC3\xA4\r\nx=a\xFF\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString p = dir.filePath(QStringLiteral("w.ini"));
        ASSERT_TRUE(WriteTestFile(p, c.before));
        // A temporary object reads y before the write, to compare with the value after it.
        const QString otherBefore = TIniFile(p).ReadString(QStringLiteral("A"), QStringLiteral("y"), QString());
        TIniFile ini(p);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QString::fromUtf16(c.key), QString::fromUtf16(c.value)));
        EXPECT_EQ(ReadTestFile(p), c.after);
        TIniFile fresh(p);
        EXPECT_EQ(fresh.ReadString(QStringLiteral("A"), QString::fromUtf16(c.key), QString()), QString::fromUtf16(c.value));
        EXPECT_EQ(fresh.ReadString(QStringLiteral("A"), QStringLiteral("y"), QString()), otherBefore);
        // Written again, nothing changes.
        ASSERT_TRUE(fresh.WriteString(QStringLiteral("A"), QString::fromUtf16(c.key), QString::fromUtf16(c.value)));
        EXPECT_EQ(ReadTestFile(p), c.after);
    }
}

// Both calls match names without regard to case. DeleteKey removes only the x line, and
// EraseSection removes [B] with its header and all its keys.
TEST(IniFile, DeleteKeyAndEraseSection)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("d.ini"));
    ASSERT_TRUE(WriteTestFile(p, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n"));
    TIniFile ini(p);
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X")));
    ASSERT_TRUE(ini.EraseSection(QStringLiteral("b")));
    EXPECT_EQ(ReadTestFile(p), QByteArray("[A]\r\ny=2\r\n"));
}

// ---------------------------------------------------------------- code page

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = Cp1252ToUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(UnicodeToCp1252(text), all);
    EXPECT_TRUE(IsCp1252Encodable(text));
}

// Each row is checked both ways, byte to character and character to byte. The 0x80 to 0x9F rows
// map to characters outside Latin-1, such as 0x80 to U+20AC.
TEST(Cp1252, Table)
{
    struct Case {
        uchar byte;
        char16_t unicode;
    };
    const Case cases[] = {{0x41, u'A'},    {0x80, 0x20AC}, {0x84, 0x201E}, {0x85, 0x2026},
                          {0x8A, 0x0160},  {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122},
                          {0x9F, 0x0178},  {0x81, 0x0081}, {0xA0, 0x00A0}, {0xC4, 0x00C4},
                          {0xDF, 0x00DF},  {0xFC, 0x00FC}, {0xFF, 0x00FF}};
    for (const Case &c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(QByteArray(1, char(c.byte))), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(QString(QChar(c.unicode))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    // Characters outside the code page: one '?' each, also outside the BMP.
    EXPECT_EQ(UnicodeToCp1252(QString::fromUtf8("a\xe4\xb8\xad" "b\xf0\x9f\x98\x80" "c")), QByteArray("a?b?c"));
    // A character outside the code page makes IsCp1252Encodable false; it is the test that writes
    // use to choose between the code page and UTF-8.
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("\xe4\xb8\xad")));
    // Byte 0x80 already stands for "€", so U+0080 has no byte and encodes as '?'.
    EXPECT_EQ(UnicodeToCp1252(QString(QChar(0x0080))), QByteArray("?"));  // U+0080 has no byte
}

// Writes between BeginUpdate and EndUpdate stay in memory while reads already return them.
// EndUpdate writes them in one pass. The key unknown to the program survives, "X" keeps the file's
// spelling "x", and [B] is added at the end.
TEST(IniFileBatch, WritesLandTogetherAndKeepUnknownKeys)
{
    TempProgramDir dir;
    dir.write(QStringLiteral("b.ini"), QByteArray("[A]\r\nunknown=7\r\nx=1\r\n"));
    TIniFile ini(dir.file(QStringLiteral("b.ini")));
    ini.BeginUpdate();
    EXPECT_TRUE(ini.WriteInteger(QStringLiteral("a"), QStringLiteral("X"), 2));
    EXPECT_TRUE(ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("z")));
    // Nothing on disk yet, but reads see the pending values.
    EXPECT_EQ(dir.read(QStringLiteral("b.ini")), QByteArray("[A]\r\nunknown=7\r\nx=1\r\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 2);
    EXPECT_TRUE(ini.EndUpdate());
    EXPECT_EQ(dir.read(QStringLiteral("b.ini")), QByteArray("[A]\r\nunknown=7\r\nx=2\r\n[B]\r\ny=z\r\n"));
}

// Writes inside the batch return true because nothing touches the disk yet. The missing folder
// "gone" makes only EndUpdate fail, and that failure is recorded in WriteFailed.
TEST(IniFileBatch, FailedFlushIsReported)
{
    TempProgramDir dir;
    TIniFile ini(dir.file(QStringLiteral("gone/b.ini")));
    ini.BeginUpdate();
    EXPECT_TRUE(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("x"), 1));
    EXPECT_FALSE(ini.EndUpdate());
    EXPECT_TRUE(ini.WriteFailed());
}
