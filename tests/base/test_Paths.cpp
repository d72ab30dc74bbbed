// Paths, file names, file facts and file masks.

#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A path splits at "/" only: "\\" and ":" are characters of a Linux name.
TEST(Paths, FileAndFolderPart)
{
    // Each row gives a path and its three expected parts. The folder drops the final slash except
    // for the root "/", while the prefix keeps it, so "/test.scp" gives folder "/" and prefix "/".
    struct Case {
        const char *path;
        const char *file, *folder, *prefix;
    };
    const Case cases[] = {
        {"/srv/scripts/test.scp", "test.scp", "/srv/scripts", "/srv/scripts/"},
        {"/test.scp", "test.scp", "/", "/"},
        {"unbekannt.scp", "unbekannt.scp", "", ""},
        {"", "", "", ""},
        {"/home/x/12:30.scp", "12:30.scp", "/home/x", "/home/x/"},
        {"C:a.scp", "C:a.scp", "", ""},
        {"/home/u/back\\slash.scp", "back\\slash.scp", "/home/u", "/home/u/"},
        {"/home/u/ord\\ner/a.scp", "a.scp", "/home/u/ord\\ner", "/home/u/ord\\ner/"},
        {"/home/u/endet\\", "endet\\", "/home/u", "/home/u/"},
        {"C:\\Scripte\\Axt.scp", "C:\\Scripte\\Axt.scp", "", ""},
        {"\\", "\\", "", ""},
    };
    // A path with no "/" at all, such as "C:\\Scripte\\Axt.scp" or the lone backslash, is wholly a
    // file name with an empty folder and prefix.
    for (const Case &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(FilePart(path), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(FolderPart(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(FolderPrefix(path), QString::fromUtf8(c.prefix)) << c.path;
        // For every row the prefix plus the file part rebuilds the input, e.g. "/home/u/" +
        // "endet\\" gives "/home/u/endet\\", so no character is lost or doubled.
        EXPECT_EQ(FolderPrefix(path) + FilePart(path), path) << c.path;
    }
}

TEST(FileMask, PatternsAndMatches)
{
    // The mask's text is its normalised form: patterns are split at ";", blanks and tabs around
    // them are trimmed, empty ones are dropped, and an empty mask becomes "*.*". Matching ignores
    // case, as "Axt.SCP" shows.
    struct Case {
        const char *mask;
        const char *text;       // the normalised mask
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"*.scp;*.txt", "*.scp;*.txt", "Axt.SCP", true},
        {"*.scp;*.txt", "*.scp;*.txt", "notes.txt", true},
        {"*.scp;*.txt", "*.scp;*.txt", "a.scp.bak", false},
        {" *.scp ;\t;;*.dat\t", "*.scp;*.dat", "x.dat", true},
        {"", "*.*", "Makefile", true},          // no pattern: everything
        {"*.*", "*.*", "Makefile", true},       // also names without a dot
        {"?.scp", "?.scp", "ab.scp", false},
        {"?.scp", "?.scp", "a.scp", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        const TFileMask m(QString::fromLatin1(c.mask));
        EXPECT_EQ(m.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(m.matches(QString::fromLatin1(c.name)), c.matches) << c.name;
    }
    // In the name filters "*.*" becomes "*", while the other pattern is passed on as given.
    EXPECT_EQ(TFileMask(QStringLiteral("*.*;*.scp")).nameFilters(), QStringList({"*", "*.scp"}));
}

// Here only the read-only file and the file under another descriptor's exclusive flock report
// true; a missing path, the empty path and a folder report false.
TEST(IsFileInUse, Table)
{
    QTemporaryDir dir;
    auto make = [&](const char *name) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    };
    const QString normal = make("normal.mul");
    const QString readOnly = make("readonly.mul");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString locked = make("locked.mul");

    EXPECT_FALSE(IsFileInUse(dir.filePath(QStringLiteral("missing.mul"))));
    EXPECT_FALSE(IsFileInUse(QString()));
    EXPECT_FALSE(IsFileInUse(dir.path()));  // a folder is no file
    EXPECT_FALSE(IsFileInUse(normal));
    EXPECT_TRUE(IsFileInUse(readOnly));

    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the test fail at once if the lock cannot be taken, instead of blocking. The
    // lock lives until the descriptor is closed, after which the same file reads as free again.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileInUse(locked));
    ::close(fd);
    EXPECT_FALSE(IsFileInUse(locked));
    EXPECT_FALSE(IsFileInUse(normal));  // the test left no lock behind
}

TEST(GetFileSizeOf, SizeAndMissing)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.bin"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1234, 'x'));
    f.close();
    EXPECT_EQ(GetFileSizeOf(p), 1234);
    // A missing file reports size 0 rather than an error value.
    EXPECT_EQ(GetFileSizeOf(dir.filePath(QStringLiteral("b.bin"))), 0);
}

TEST(IsValidFileName, Table)
{
    // An empty name passes. Each listed character (both slashes, colon, wildcards, quote, angle
    // brackets, pipe) makes a name invalid, while umlauts, blanks, "&" and parentheses are
    // allowed.
    EXPECT_TRUE(IsValidFileName(QString()));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("items.scp")));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("Grüße & (1).scp")));
    for (const char *bad : {"a\\b", "a/b", "c:", "*.scp", "a?", "a\"b", "<a", "a>", "a|b"})
        EXPECT_FALSE(IsValidFileName(QString::fromLatin1(bad))) << bad;
}
