// Paths, file names, file facts and file masks.

#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(Paths, FileAndFolderPart)
{
    EXPECT_EQ(FilePart(QStringLiteral("/srv/scripts/test.scp")), QStringLiteral("test.scp"));
    EXPECT_EQ(FilePart(QStringLiteral("C:\\Scripte\\Axt.scp")), QStringLiteral("Axt.scp"));
    EXPECT_EQ(FilePart(QStringLiteral("unbekannt.scp")), QStringLiteral("unbekannt.scp"));
    EXPECT_EQ(FilePart(QString()), QString());
    EXPECT_EQ(FolderPart(QStringLiteral("/srv/scripts/test.scp")), QStringLiteral("/srv/scripts"));
    EXPECT_EQ(FolderPart(QStringLiteral("/test.scp")), QStringLiteral("/"));
    EXPECT_EQ(FolderPart(QStringLiteral("test.scp")), QString());
    // ":" belongs to the name: Linux file names may hold it.
    EXPECT_EQ(FilePart(QStringLiteral("C:a.scp")), QStringLiteral("C:a.scp"));
    EXPECT_EQ(FilePart(QStringLiteral("/home/x/12:30.scp")), QStringLiteral("12:30.scp"));
    EXPECT_EQ(FolderPrefix(QStringLiteral("C:\\Scripte\\a.scp")), QStringLiteral("C:\\Scripte\\"));
    EXPECT_EQ(FolderPrefix(QStringLiteral("a.scp")), QString());
}

TEST(FileMask, PatternsAndMatches)
{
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
    EXPECT_EQ(TFileMask(QStringLiteral("*.*;*.scp")).nameFilters(), QStringList({"*", "*.scp"}));
}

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
    EXPECT_EQ(GetFileSizeOf(dir.filePath(QStringLiteral("b.bin"))), 0);
}

TEST(IsValidFileName, Table)
{
    EXPECT_TRUE(IsValidFileName(QString()));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("items.scp")));
    EXPECT_TRUE(IsValidFileName(QStringLiteral("Grüße & (1).scp")));
    for (const char *bad : {"a\\b", "a/b", "c:", "*.scp", "a?", "a\"b", "<a", "a>", "a|b"})
        EXPECT_FALSE(IsValidFileName(QString::fromLatin1(bad))) << bad;
}
