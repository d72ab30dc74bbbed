/*
 * Tests the history-file writer and reader: WriteHistoryFile puts entries one per line with CR LF,
 * and LoadHistoryFile reads back at most the given number of entries. A round trip must return the
 * same list whatever the file held before: plain bytes read as Windows-1252, UTF-8 with a
 * byte-order mark, or UTF-16 with its mark, whose encoding the writer then keeps. Reading skips
 * lines it cannot take and looks only at the start of a huge file. Writing fails, and leaves any
 * old file as it was, when the folder is missing or cannot be written.
 */
#include "shell/HistoryFiles.h"

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(HistoryFiles, RoundTripWithCrlf)
{
    TempProgramDir dir;
    const QStringList entries = {QStringLiteral("i_gold"), QString::fromUtf8("Größe"), QString(),
                                 QStringLiteral("/home/x/a b.scp")};
    ASSERT_TRUE(WriteHistoryFile(dir.file("such.sav"), entries));
    // The empty entry becomes an empty line, and the non-ASCII entry is written as UTF-8 with no
    // byte-order mark.
    EXPECT_EQ(dir.read("such.sav"), QByteArray("i_gold\r\nGr\xc3\xb6\xc3\x9f" "e\r\n\r\n/home/x/a b.scp\r\n"));
    EXPECT_EQ(LoadHistoryFile(dir.file("such.sav"), 100), entries);
}

// Entries read from a file with the byte-order mark may hold bytes that
// are no valid UTF-8 (and one may start with U+FEFF): written back without
// the mark, the file read as Windows-1252 and "Größe" came back garbled.
TEST(HistoryFiles, EntriesReadAsTheyWereWrittenWhateverTheyHold)
{
    TempProgramDir dir;
    const struct {
        const char *title;
        QByteArray file;
    } cases[] = {
        {"a byte no valid UTF-8 holds", "\xEF\xBB\xBF" "eins\r\nzwei\xFF\r\nGr\xC3\xB6\xC3\x9F" "e\r\n"},
        {"an entry that starts with U+FEFF", "\xEF\xBB\xBF\xEF\xBB\xBF" "eins\r\nGr\xC3\xB6\xC3\x9F" "e\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        dir.write("such.sav", c.file);
        const QStringList entries = LoadHistoryFile(dir.file("such.sav"), 10);
        // One entry for each CR LF, so no line of the file was skipped.
        ASSERT_EQ(entries.size(), c.file.count("\r\n"));
        EXPECT_EQ(entries.last(), QString::fromUtf8("Größe"));
        ASSERT_TRUE(WriteHistoryFile(dir.file("such.sav"), entries));
        // Written back byte for byte, mark included, even though one entry holds a byte no valid
        // UTF-8 allows.
        EXPECT_EQ(dir.read("such.sav"), c.file);
        EXPECT_EQ(LoadHistoryFile(dir.file("such.sav"), 10), entries);
    }
}

// A history file in UTF-16 with its byte-order mark (saved so by a Windows
// editor) keeps its entries and its encoding: the program reads them and
// writes the file back in it.
TEST(HistoryFiles, Utf16FileStaysUtf16)
{
    TempProgramDir dir;
    // Both byte orders; the first byte of the mark says which one is big-endian.
    for (const QByteArray &mark : {QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")}) {
        const bool big = mark.startsWith('\xFE');
        // Writes each 16-bit unit high byte first for big-endian and low byte first otherwise.
        const auto utf16 = [big](const QString &text) {
            QByteArray out;
            for (const QChar c : text) {
                const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
                out.append(big ? hi : lo).append(big ? lo : hi);
            }
            return out;
        };
        dir.write("last.sav", mark + utf16(QString::fromUtf8("/home/u/Größe.scp\r\n/home/u/b.scp\r\n")));
        QStringList entries = LoadHistoryFile(dir.file("last.sav"), 10);
        EXPECT_EQ(entries, QStringList({QString::fromUtf8("/home/u/Größe.scp"), QStringLiteral("/home/u/b.scp")}));
        entries.prepend(QString::fromUtf8("/home/u/\u20ac.scp"));
        ASSERT_TRUE(WriteHistoryFile(dir.file("last.sav"), entries));
        // The rewrite keeps the same mark and byte order, with CR LF after every entry including
        // the last.
        EXPECT_EQ(dir.read("last.sav"), mark + utf16(entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        EXPECT_EQ(LoadHistoryFile(dir.file("last.sav"), 10), entries);
    }
}

TEST(HistoryFiles, EmptyListWritesEmptyFile)
{
    TempProgramDir dir;
    dir.write("last.sav", "old\r\n");
    // An empty list leaves the file in place with zero bytes, rather than deleting it.
    ASSERT_TRUE(WriteHistoryFile(dir.file("last.sav"), {}));
    EXPECT_TRUE(QFile::exists(dir.file("last.sav")));
    EXPECT_EQ(dir.read("last.sav"), QByteArray());
}

TEST(HistoryFiles, EntriesWithLineBreaksStayOneLine)
{
    TempProgramDir dir;
    ASSERT_TRUE(WriteHistoryFile(dir.file("such.sav"), {QStringLiteral("a\r\nb")}));
    // The CR and the LF inside the entry come back as two spaces, so the entry stays one line.
    EXPECT_EQ(LoadHistoryFile(dir.file("such.sav"), 10), QStringList{QStringLiteral("a  b")});
}

struct LoadCase {
    const char *title;
    QByteArray bytes;
    int max;
    QStringList expected;
};

TEST(HistoryFiles, LoadTable)
{
    const QString longLine(5000, QLatin1Char('x'));
    const LoadCase cases[] = {
        {"crlf", "a\r\nb\r\n", 10, {"a", "b"}},
        {"lf and missing final break", "a\nb", 10, {"a", "b"}},
        {"lone cr", "a\rb\r", 10, {"a", "b"}},
        {"empty lines kept", "a\r\n\r\nb\r\n", 10, {"a", "", "b"}},
        {"limit", "1\n2\n3\n4\n", 2, {"1", "2"}},
        {"latin-1 bytes", "Gr\xf6\xdf" "e\r\n", 10, {QString::fromUtf8("Größe")}},
        // Files of older versions are Windows-1252, as every text file.
        {"windows-1252 euro", "5 \x80\r\n", 10, {QString::fromUtf8("5 €")}},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF\xC3\xA4\r\n", 10, {QString::fromUtf8("ä")}},
        {"binary file skipped", QByteArray("abc\0def\r\n", 9), 10, {}},
        // As Windows editors save text ("Unicode" in Notepad).
        {"utf-16 little-endian with mark", QByteArray("\xFF\xFEG\0r\0\xF6\0\xDF\0e\0\r\0\n\0/\0a\0\r\0\n\0", 22), 10,
         {QString::fromUtf8("Größe"), "/a"}},
        {"utf-16 big-endian with mark", QByteArray("\xFE\xFF\0a\x20\xAC\0\r\0\n\0b", 12), 10, {QString::fromUtf8("a€"), "b"}},
        {"utf-16 cut short", QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0c", 11), 10, {"a", "b"}},
        {"control characters skip the line", "ok\r\nbad\x01line\r\nok2\r\n", 10, {"ok", "ok2"}},
        {"tab is fine", "a\tb\r\n", 10, {"a\tb"}},
        {"over-long line skipped", (longLine + QStringLiteral("\r\nshort\r\n")).toUtf8(), 10, {"short"}},
        {"empty file", "", 10, {}},
    };
    for (const LoadCase &c : cases) {
        // A fresh folder for each case, so no case reads another's file.
        TempProgramDir dir;
        dir.write("h.sav", c.bytes);
        EXPECT_EQ(LoadHistoryFile(dir.file("h.sav"), c.max), c.expected) << c.title;
    }
}

TEST(HistoryFiles, MissingFolderOrHugeFile)
{
    TempProgramDir dir;
    EXPECT_TRUE(LoadHistoryFile(dir.file("nothing.sav"), 10).isEmpty());
    // A folder given as the file yields nothing.
    EXPECT_TRUE(LoadHistoryFile(dir.path(), 10).isEmpty());  // a folder

    // 3 MB of lines: only the first megabyte is looked at, no half line.
    QByteArray big;
    // 3 MB of lines; only the first megabyte is read and cut at the last whole line, so fewer than
    // 60000 entries come back and the last still ends in ".scp".
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
        big += "/pfad/zu/einer/datei_" + QByteArray::number(i) + ".scp\r\n";
    dir.write("big.sav", big);
    const QStringList all = LoadHistoryFile(dir.file("big.sav"), 1000000);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_LT(all.size(), 60000);
    EXPECT_EQ(all.first(), QStringLiteral("/pfad/zu/einer/datei_0.scp"));
    EXPECT_TRUE(all.last().endsWith(QLatin1String(".scp")));
    EXPECT_EQ(LoadHistoryFile(dir.file("big.sav"), 10).size(), 10);
}

TEST(HistoryFiles, UnwritableFolderFailsAndKeepsOldFile)
{
    TempProgramDir dir;
    dir.write("last.sav", "old\r\n");
    // Write access to the folder is taken away only around the write, and restored before any
    // check, so the temporary folder can be removed afterwards.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool ok = WriteHistoryFile(dir.file("last.sav"), {QStringLiteral("new")});
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // When the write works anyway, the rights ignore folder permissions and there is nothing to
    // test.
    if (ok)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(dir.read("last.sav"), QByteArray("old\r\n"));
}

TEST(HistoryFiles, WriteIntoMissingFolderFails)
{
    TempProgramDir dir;
    // A plain file stands where the folder should be; both this case and a missing folder must
    // fail.
    dir.write("kein_ordner", "eine Datei");
    EXPECT_FALSE(WriteHistoryFile(dir.file("kein_ordner/last.sav"), {QStringLiteral("x")}));
    EXPECT_FALSE(WriteHistoryFile(dir.file("fehlt/such.sav"), {QStringLiteral("x")}));
}
