/*
 * Tests how SettingsIO reads a TIniFile into a TSettings and a TWindowValues, and how it writes
 * them back. The cases cover first-run defaults, byte-exact output, loose reading of hand-edited
 * values, limits on numeric fields, keeping of unknown keys and comments, garbage and unwritable
 * files, and where the first-run game folder comes from. The helper load opens a path, calls read
 * with the given first-run flag and game-folder default, and returns both records. Most write
 * checks compare the written bytes with firstRunFile, so a change to key order, section order or
 * line ends shows up at once.
 */
#include "TestSupport.h"

#include "base/IniFile.h"
#include "base/SettingsStore.h"
#include "pickers/TUOArt.h"
#include "base/SettingsIO.h"
#include "shell/Routinen.h"
#include "shell/WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file the first exit writes: every key in writing order with its default.
QByteArray firstRunFile()
{
    // Every line ends in CRLF. The sections come as Window, Dir, Editor, Ansicht, Allgemein, FTP.
    // Inside Dir the ten program slots are written key by key across all slots: all Prg keys
    // first, then all PrgName, PrgWorkDir and PrgParam. They are not grouped slot by slot.
    QByteArray b =
        "[Window]\r\nState=0\r\nLeft=259\r\nTop=110\r\nWidth=717\r\nHeight=550\r\n"
        "Splitter1=127\r\nSplitter2=137\r\nChildState=0\r\n"
        "[Dir]\r\nMask=*.scp;*.txt\r\nOpendir=c:\r\nUODir=c:\\\r\n";
    for (int i = 1; i <= 10; ++i)
        b += "Prg" + QByteArray::number(i) + "=c:\\\r\n";
    for (int i = 1; i <= 10; ++i)
        b += "Prg" + QByteArray::number(i) + "Name=Kein Name\r\n";
    for (int i = 1; i <= 10; ++i)
        b += "Prg" + QByteArray::number(i) + "WorkDir=\r\n";
    for (int i = 1; i <= 10; ++i)
        b += "Prg" + QByteArray::number(i) + "Param=\r\n";
    b += "[Editor]\r\nFontname=Courier New\r\nFontsize=10\r\nZeilennum=0\r\nProfil=0\r\n"
         "Hintergrundfarbe=16777215\r\nTabweite=4\r\nLinecolor=65535\r\nLinestate=1\r\n"
         "Textfarbe=0\r\nBackup=0\r\nClose=1\r\nAutosave=0\r\nShortkeyAC=Umsch+Leerzeichen\r\n"
         "ShortkeyAIO=Strg+Y\r\nCursor=3\r\n"
         "[Ansicht]\r\nBaum=1\r\nObjins=1\r\n"
         "[Allgemein]\r\nInfo=0\r\n"
         "[FTP]\r\nHOST=localhost\r\nUSER=anonymous\r\nPASS=user@host.com\r\nPORT=21\r\n"
         "AUTOCLOSE=0\r\nSHOWLOG=1\r\nTYPE=0\r\nOPENDIR=/\r\n";
    return b;
}

// Holds both records that SettingsIO::read fills, so one call to load can hand back settings and
// window values together.
struct Loaded {
    TSettings s;
    TWindowValues w;
};

// firstRun and uoDir go straight to read. The default uoDir matches the UODir that the first-run
// test expects, so callers that omit it get that same value.
Loaded load(const QString &path, bool firstRun = false, const QString &uoDir = QStringLiteral("c:\\"))
{
    TIniFile ini(path);
    Loaded l;
    SettingsIO(ini).read(l.s, l.w, firstRun, uoDir);
    return l;
}

} // namespace

TEST(SettingsFile, FirstRunDefaultsAndTheFileTheyWrite)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    // The path does not exist yet, and firstRun is true, so every value below is a built-in
    // default.
    Loaded l = load(p, true);
    const TSettings &s = l.s;
    EXPECT_EQ(s.UODir, QStringLiteral("c:\\"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.Prg[size_t(i)], QStringLiteral("c:\\"));
        EXPECT_EQ(s.PrgName[size_t(i)], QStringLiteral("Kein Name"));
        EXPECT_EQ(s.PrgWorkDir[size_t(i)], QString());
        EXPECT_EQ(s.PrgParam[size_t(i)], QString());
    }
    EXPECT_EQ(s.Fontname, QStringLiteral("Courier New"));
    EXPECT_EQ(s.Fontsize, 10);
    EXPECT_EQ(s.Cursor, 3);
    EXPECT_FALSE(s.Zeilennum);
    EXPECT_EQ(s.Hintergrundfarbe, 16777215);
    EXPECT_EQ(s.Tabweite, 4);
    EXPECT_EQ(s.Linecolor, 65535);
    EXPECT_TRUE(s.Linestate);
    EXPECT_EQ(s.Textfarbe, 0);
    EXPECT_FALSE(s.Backup);
    EXPECT_TRUE(s.Close);
    EXPECT_FALSE(s.Autosave);
    EXPECT_EQ(s.ShortkeyAC, QStringLiteral("Umsch+Leerzeichen"));
    EXPECT_EQ(s.ShortkeyAIO, QStringLiteral("Strg+Y"));
    EXPECT_TRUE(s.Objins);
    EXPECT_FALSE(s.NOPM);
    EXPECT_FALSE(s.Info);
    EXPECT_EQ(s.ChildState, TWindowState::wsNormal);
    EXPECT_EQ(s.FTP.Host, QStringLiteral("localhost"));
    EXPECT_EQ(s.FTP.User, QStringLiteral("anonymous"));
    // The default password is checked only by its length and its '@', not spelled out.
    EXPECT_EQ(s.FTP.Pass.size(), 13);
    EXPECT_TRUE(s.FTP.Pass.contains(QLatin1Char('@')));
    EXPECT_EQ(s.FTP.Port, 21);
    EXPECT_FALSE(s.FTP.AutoClose);
    EXPECT_TRUE(s.FTP.ShowLog);
    EXPECT_EQ(s.FTP.TransferType, 0);
    EXPECT_EQ(s.FTP.OpenDir, QStringLiteral("/"));
    EXPECT_TRUE(l.w.Baum);
    EXPECT_EQ(l.w.Opendir, QStringLiteral("c:"));
    EXPECT_FALSE(QFile::exists(p));  // reading creates nothing

    TIniFile ini(p);
    // Writing the defaults creates the file. It must match firstRunFile byte for byte, including
    // key order and CRLF line ends.
    ASSERT_TRUE(SettingsIO(ini).write(l.s, l.w));
    EXPECT_EQ(ReadTestFile(p), firstRunFile());

    // Reading what was written gives the same values again.
    Loaded again = load(p);
    TIniFile ini2(dir.filePath(QStringLiteral("again.ini")));
    ASSERT_TRUE(SettingsIO(ini2).write(again.s, again.w));
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("again.ini"))), firstRunFile());
}

TEST(SettingsFile, ValuesAreReadAsWindowsWouldAndWrittenNormalised)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    // Section names are lower case and the values have odd shapes. "abc" falls back to the default
    // 10. "$8" and "0xFF" are read as hex (8 and 255). Linestate=2 and Zeilennum=-1 count as true.
    // The blanks around 2121 are ignored, and the quotes around HOST are stripped.
    ASSERT_TRUE(WriteTestFile(p,
                              "[editor]\r\nLinestate=2\r\nFontsize=abc\r\nTabweite=$8\r\nZeilennum=-1\r\n"
                              "Hintergrundfarbe=0xFF\r\nProfil=-1\r\nCursor=99\r\n"
                              "[window]\r\nState=2\r\nChildState=1\r\nWidth=-40\r\n"
                              "[ftp]\r\nPORT= 2121 \r\nHOST=\"ftp.example.org\"\r\n"));
    Loaded l = load(p);
    EXPECT_TRUE(l.s.Linestate);
    EXPECT_EQ(l.s.Fontsize, 10);
    EXPECT_EQ(l.s.Tabweite, 8);
    EXPECT_TRUE(l.s.Zeilennum);
    EXPECT_EQ(l.s.Hintergrundfarbe, 255);
    EXPECT_EQ(l.s.Profil, -1);
    EXPECT_EQ(l.s.Cursor, 3);        // any other shape is the vertical line
    EXPECT_EQ(l.w.State, 0);         // only 1 means maximised
    EXPECT_EQ(l.w.Width, -40);       // kept as read
    // ChildState=1 reads as maximised, while Window State=2 reads as 0.
    EXPECT_EQ(l.s.ChildState, TWindowState::wsMaximized);
    EXPECT_EQ(l.s.FTP.Port, 2121);
    EXPECT_EQ(l.s.FTP.Host, QStringLiteral("ftp.example.org"));

    TIniFile ini(p);
    // Written back into the same file. Booleans become "1", and the unreadable Fontsize is written
    // as its default 10.
    ASSERT_TRUE(SettingsIO(ini).write(l.s, l.w));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Linestate"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Fontsize"), QString()), QStringLiteral("10"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Zeilennum"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Hintergrundfarbe"), QString()), QStringLiteral("255"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("State"), QString()), QStringLiteral("0"));
    // The lower-case section names of the file are kept, not doubled.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("editor"), QStringLiteral("window"),
                                               QStringLiteral("ftp"), QStringLiteral("Dir"),
                                               QStringLiteral("Ansicht"), QStringLiteral("Allgemein")}));
}

TEST(SettingsFile, NumbersStayInsideWhatTheirControlsAllow)
{
    // A hand-edited file must not hang the editor (a tab of two billion
    // blanks) nor hand it values no control can show.
    const struct {
        const char *section;
        const char *key;
        const char *value;
        // A pointer to member lets one table check different int32 fields through s.*c.field.
        int32_t TSettings::*field;
        int32_t expected;
    } cases[] = {
        {"Editor", "Tabweite", "2147483647", &TSettings::Tabweite, 50},
        {"Editor", "Tabweite", "1000000", &TSettings::Tabweite, 50},
        {"Editor", "Tabweite", "0", &TSettings::Tabweite, 1},
        {"Editor", "Tabweite", "-2147483648", &TSettings::Tabweite, 1},
        {"Editor", "Tabweite", "50", &TSettings::Tabweite, 50},
        {"Editor", "Tabweite", "1", &TSettings::Tabweite, 1},
        {"Editor", "Fontsize", "2147483647", &TSettings::Fontsize, 512},
        {"Editor", "Fontsize", "512", &TSettings::Fontsize, 512},
        {"Editor", "Fontsize", "513", &TSettings::Fontsize, 512},
        {"Editor", "Fontsize", "0", &TSettings::Fontsize, 10},
        {"Editor", "Fontsize", "-12", &TSettings::Fontsize, 10},
        {"Editor", "Fontsize", "1", &TSettings::Fontsize, 1},
        {"Editor", "Cursor", "-1", &TSettings::Cursor, 3},
        {"Editor", "Cursor", "7", &TSettings::Cursor, 3},
        {"Editor", "Cursor", "0", &TSettings::Cursor, 0},
        {"Editor", "Cursor", "2", &TSettings::Cursor, 2},
        {"Editor", "Profil", "-7", &TSettings::Profil, -1},
        {"Editor", "Profil", "2147483647", &TSettings::Profil, 999999999},   // the highest profile number
        {"Editor", "Profil", "3", &TSettings::Profil, 3},
        // Colours are raw 32-bit values: system colours have the high byte set.
        {"Editor", "Hintergrundfarbe", "-16777201", &TSettings::Hintergrundfarbe, -16777201},
        {"Editor", "Textfarbe", "2147483647", &TSettings::Textfarbe, 2147483647},
        {"Editor", "Linecolor", "-1", &TSettings::Linecolor, -1},
    };
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    // The cases give these rules. Tabweite is clamped to 1..50. Fontsize above 512 becomes 512,
    // but 0 or below falls back to 10 rather than 1. A Cursor outside 0..3 becomes 3. Profil is
    // clamped to -1..999999999. The three colours pass through unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case rewrites the whole file with one section and one key, so every other value is
        // at its default and no earlier case leaks in.
        ASSERT_TRUE(WriteTestFile(p, QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n"));
        EXPECT_EQ(load(p).s.*c.field, c.expected);
    }
    const struct {
        const char *text;
        int32_t port, type;
    } ftp[] = {{"PORT=0\r\nTYPE=-1", 1, 0}, {"PORT=70000\r\nTYPE=9", 65535, 1}, {"PORT=2121\r\nTYPE=1", 2121, 1}};
    for (const auto &c : ftp) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteTestFile(p, QByteArray("[FTP]\r\n") + c.text + "\r\n"));
        const Loaded l = load(p);
        EXPECT_EQ(l.s.FTP.Port, c.port);
        EXPECT_EQ(l.s.FTP.TransferType, c.type);
    }
}

TEST(SettingsFile, HandAddedNopmAndUnknownKeysSurvive)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    // Starts from exactly the first-run bytes, then adds NOPM to Ansicht and a key the reader does
    // not know to Editor.
    ASSERT_TRUE(WriteTestFile(p, firstRunFile()));
    {
        // The block ends this TIniFile's lifetime before the file is read back as raw bytes.
        TIniFile ini(p);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Ansicht"), QStringLiteral("NOPM"), QStringLiteral("1")));
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Editor"), QStringLiteral("MyOwnKey"), QStringLiteral("keep me")));
    }
    QByteArray before = ReadTestFile(p);
    // A comment line is spliced into the raw bytes, so the write below must carry it through
    // untouched.
    before.replace("[Ansicht]\r\n", "; my comment\r\n[Ansicht]\r\n");
    ASSERT_TRUE(WriteTestFile(p, before));

    Loaded l = load(p);
    EXPECT_TRUE(l.s.NOPM);
    l.s.Fontsize = 12;
    l.s.NOPM = false;  // never written
    TIniFile ini(p);
    ASSERT_TRUE(SettingsIO(ini).write(l.s, l.w));
    // The expected output is the hand-edited file with only Fontsize changed. NOPM keeps its "1"
    // although the record now says false, and the unknown key and the comment stay in place.
    QByteArray expected = before;
    expected.replace("Fontsize=10", "Fontsize=12");
    EXPECT_EQ(ReadTestFile(p), expected);
}

TEST(SettingsFile, ChildStateStoresOnlyMaximised)
{
    QTemporaryDir dir;
    // Only maximised is stored as 1. Minimised and normal are both stored as 0, so a minimised
    // child page reads back as normal.
    const struct {
        TWindowState state;
        const char *stored;
        TWindowState readBack;
    } cases[] = {{TWindowState::wsMinimized, "0", TWindowState::wsNormal},
                 {TWindowState::wsNormal, "0", TWindowState::wsNormal},
                 {TWindowState::wsMaximized, "1", TWindowState::wsMaximized}};
    for (const auto &c : cases) {
        // Each state gets its own file name from int(c.state), so every case starts from a file
        // that does not exist.
        const QString p = dir.filePath(QStringLiteral("c%1.ini").arg(int(c.state)));
        Loaded l = load(p, true);
        l.s.ChildState = c.state;
        TIniFile ini(p);
        ASSERT_TRUE(SettingsIO(ini).write(l.s, l.w));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("ChildState"), QString()),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(load(p).s.ChildState, c.readBack);
    }
}

TEST(SettingsFile, GarbageFileReadsAsDefaults)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    QByteArray junk;
    // Fills 4096 bytes with a fixed pattern that has no usable INI structure.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 37 + 11) % 256));
    ASSERT_TRUE(WriteTestFile(p, junk));
    Loaded garbage = load(p);
    Loaded fresh = load(dir.filePath(QStringLiteral("none.ini")), true);
    TIniFile a(dir.filePath(QStringLiteral("a.ini"))), b(dir.filePath(QStringLiteral("b.ini")));
    ASSERT_TRUE(SettingsIO(a).write(garbage.s, garbage.w));
    ASSERT_TRUE(SettingsIO(b).write(fresh.s, fresh.w));
    // Comparing the written files checks every setting at once. The garbage file, read with
    // firstRun false, must give the same values as a first-run read of a missing file.
    EXPECT_EQ(ReadTestFile(a.FileName()), ReadTestFile(b.FileName()));
}

TEST(SettingsFile, UnwritableFolderIsReported)
{
    QTemporaryDir dir;
    // The folder "gone" is never created, so write must return false.
    TIniFile ini(dir.filePath(QStringLiteral("gone/Pendrake.ini")));
    Loaded l = load(ini.FileName(), true);
    EXPECT_FALSE(SettingsIO(ini).write(l.s, l.w));
}

TEST(SettingsFile, FirstRunGameFolderComesFromTheRegistry)
{
    QTemporaryDir prefix;
    WineRegistry::setPrefixOverride(prefix.path());
    EXPECT_EQ(FirstRunUODir(), QStringLiteral("c:\\"));  // no hive: "ERR"

    ASSERT_TRUE(WriteTestFile(QDir(prefix.path()).filePath(QStringLiteral("system.reg")),
                              "WINE REGISTRY Version 2\n\n"
                              "[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
                              "\"Other\"=\"x\"\n"));
    EXPECT_EQ(FirstRunUODir(), QStringLiteral("c:\\"));  // no value: "N/A"

    // The key under the 64-bit view with an InstCDPath value supplies the folder. The doubled
    // backslashes of the .reg text come back single.
    ASSERT_TRUE(WriteTestFile(QDir(prefix.path()).filePath(QStringLiteral("system.reg")),
                              "WINE REGISTRY Version 2\n\n"
                              "[Software\\\\Wow6432Node\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
                              "\"InstCDPath\"=\"C:\\\\Program Files\\\\UO\"\n"));
    EXPECT_EQ(FirstRunUODir(), QStringLiteral("C:\\Program Files\\UO"));
    WineRegistry::setPrefixOverride(QString());

    // Once the file exists its value counts, whatever the registry says.
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Pendrake.ini"));
    // With firstRun false, a UODir in the file is used as read.
    ASSERT_TRUE(WriteTestFile(p, "[Dir]\r\nUODir=/games/uo\r\n"));
    EXPECT_EQ(load(p, false).s.UODir, QStringLiteral("/games/uo"));
    // A file without UODir falls back to load's uoDir argument, not to the registry.
    ASSERT_TRUE(WriteTestFile(p, "[Dir]\r\nMask=*.scp\r\n"));
    EXPECT_EQ(load(p, false).s.UODir, QStringLiteral("c:\\"));
}

TEST(SettingsFile, WindowDefaultsComeFromTheCaller)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("x.ini")));
    TSettings s;
    TWindowValues w;
    w.Left = 1;
    w.Top = 2;
    w.Width = 3;
    w.Height = 4;
    w.Splitter1 = 5;
    w.Splitter2 = 6;
    // Reading a missing file with firstRun true leaves the caller's window geometry untouched, so
    // these defaults come from the caller.
    SettingsIO(ini).read(s, w, true);
    EXPECT_EQ(w.Left, 1);
    EXPECT_EQ(w.Top, 2);
    EXPECT_EQ(w.Width, 3);
    EXPECT_EQ(w.Height, 4);
    EXPECT_EQ(w.Splitter1, 5);
    EXPECT_EQ(w.Splitter2, 6);
    // The game folder read here does not make the art control available.
    EXPECT_FALSE(ArtControlAvailable(s.UODir));
}
