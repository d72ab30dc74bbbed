// The file module: reading with the one decoding rule, and writes that
// replace a file only once the new bytes are complete.  Real files in a
// temporary folder; where the tests run as root (who may write anywhere)
// the folder tests run as the plain user "nobody".

#include "TestSupport.h"

#include "base/AppPaths.h"
#include "base/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

constexpr QFile::Permissions kEveryone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                         | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                         | QFile::ExeOther;

class FileIOTest : public ::testing::Test
{
protected:
    // The program folder is the test's own, and everybody may write there
    // (the copies of files written in place go into it).
    void SetUp() override
    {
        QDir().mkpath(program_.path());
        QFile::setPermissions(program_.path(), kEveryone);
        AppPaths::setProgramDir(program_.path());
    }

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    // What the recovery folder holds.
    QStringList recoveryFolder() const { return entries(AppPaths::recoveryFolder()); }

    // A folder everybody may enter, read-only, holding one file everybody
    // may write.
    QString readOnlyFolderWith(const QString &name, const QByteArray &bytes)
    {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString folder = path(QStringLiteral("ro"));
        QDir().mkpath(folder);
        const QString p = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(WriteTestFile(p, bytes));
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                     | QFile::ReadOther | QFile::WriteOther);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::ExeOther);
        return folder;
    }

    void TearDown() override
    {
        QFile::setPermissions(path(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AppPaths::setProgramDir(QString());
    }

    QTemporaryDir dir_;
    QTemporaryDir program_;
};

const QString kLimitReason = QStringLiteral("Die Datei ist größer, als Pendrake schreiben darf (höchstens 4.096 Bytes je "
                                            "Datei).");

} // namespace

// Every kind of script file comes back byte for byte when it is read,
// decoded for the editor and written again in the format read.
TEST_F(FileIOTest, LoadSaveRoundTripKeepsEveryByte)
{
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        LineEnd lineEnd;
        int lines;
    } cases[] = {
        {"Windows-1252", QByteArray("[ITEMDEF i_m\xFC" "nze]\r\nNAME=Gr\xF6\xDF" "e \x80\r\n"), TextEncoding::Ansi,
         LineEnd::CRLF, 2},
        {"UTF-8 without mark", QByteArray("[ITEMDEF i_m\xC3\xBCnze]\nNAME=\xE2\x82\xAC\n"), TextEncoding::Utf8,
         LineEnd::LF, 2},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF[EOF]\r\n"), TextEncoding::Utf8Bom, LineEnd::CRLF, 1},
        {"invalid bytes after the mark", QByteArray("\xEF\xBB\xBFok \xFF\xC3(\r\n"), TextEncoding::Utf8Bom,
         LineEnd::CRLF, 1},
        {"invalid UTF-8 is Windows-1252", QByteArray("a\xC3(b\r"), TextEncoding::Ansi, LineEnd::CR, 1},
        {"CR only", QByteArray("a\rb\rc\r"), TextEncoding::Ansi, LineEnd::CR, 3},
        {"mixed line ends", QByteArray("a\r\nb\nc\rd\r\ne"), TextEncoding::Ansi, LineEnd::CRLF, 5},
        {"no final line break", QByteArray("[EOF]"), TextEncoding::Ansi, LineEnd::CRLF, 1},
        {"empty file", QByteArray(), TextEncoding::Ansi, LineEnd::CRLF, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(QStringLiteral("t.scp"));
        ASSERT_TRUE(WriteTestFile(p, c.bytes));
        QByteArray read;
        QString problem;
        ASSERT_TRUE(FileIO::read(p, 1 << 20, read, &problem)) << problem.toStdString();
        const TextCodec::Decoded d = TextCodec::decode(read);
        EXPECT_EQ(d.format.encoding, c.encoding);
        EXPECT_EQ(d.format.lineEnd, c.lineEnd);
        QStringList lines;
        ASSERT_TRUE(FileIO::readLines(p, 1 << 20, lines));
        EXPECT_EQ(lines.size(), c.lines);

        const QString out = path(QStringLiteral("out.scp"));
        const FileIO::WriteResult w = FileIO::writeAtomic(
            out, [&](const FileIO::Sink &sink) {
                return TextCodec::writeEncoded(d.utf8.constData(), d.utf8.size(), d.format.encoding, sink);
            });
        ASSERT_TRUE(w.ok) << w.problem.toStdString();
        EXPECT_EQ(ReadTestFile(out), c.bytes);
        EXPECT_EQ(entries(dir_.path()), QStringList({"out.scp", "t.scp"}));
    }
}

TEST_F(FileIOTest, ReadRefusesWhatIsNoReadableFile)
{
    ASSERT_TRUE(WriteTestFile(path(QStringLiteral("big.scp")), QByteArray(2048, 'x')));
    QDir(dir_.path()).mkdir(QStringLiteral("folder"));
    const struct {
        const char *name;
        QString reason;
    } cases[] = {
        {"missing.scp", QStringLiteral("wurde nicht gefunden")},
        {"folder", QStringLiteral("ist ein Ordner und keine Datei")},
        {"big.scp", QStringLiteral("ist zu groß")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes("stale");
        QString problem;
        EXPECT_FALSE(FileIO::read(path(QString::fromLatin1(c.name)), 1024, bytes, &problem));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_TRUE(problem.contains(c.reason)) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(path(QString::fromLatin1(c.name)))));
    }
    // The head of a file too big to read whole.
    QByteArray head;
    bool cut = false;
    ASSERT_TRUE(FileIO::readHead(path(QStringLiteral("big.scp")), 1024, head, &cut));
    EXPECT_EQ(head.size(), 1024);
    EXPECT_TRUE(cut);
}

TEST_F(FileIOTest, WriteReplacesTheFileAndLeavesNothingBeside)
{
    const QString p = path(QStringLiteral("t.scp"));
    ASSERT_TRUE(WriteTestFile(p, "old text, longer than the new one"));
    ASSERT_TRUE(QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const FileIO::WriteResult w = FileIO::writeAtomic(p, QByteArray("new"));
    ASSERT_TRUE(w.ok) << w.problem.toStdString();
    EXPECT_FALSE(w.inPlace);
    EXPECT_EQ(ReadTestFile(p), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(p) & 0x7077, (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) & 0x7077);
    EXPECT_EQ(entries(dir_.path()), QStringList({"t.scp"}));

    // With a backup: the old file becomes its ".bak".
    FileIO::WriteOptions o;
    o.backup = true;
    ASSERT_TRUE(FileIO::writeAtomic(p, QByteArray("newer"), o).ok);
    EXPECT_EQ(ReadTestFile(p), QByteArray("newer"));
    EXPECT_EQ(ReadTestFile(p + ".bak"), QByteArray("new"));
    EXPECT_EQ(entries(dir_.path()), QStringList({"t.scp", "t.scp.bak"}));
}

// A name as long as the file system allows, of single- and multi-byte
// characters, is written like any other: the temporary file beside it gets
// a shorter name.  Where a ".bak" of it cannot exist, the backup fails and
// the file is written all the same.
TEST_F(FileIOTest, FileWithTheLongestNameIsWritten)
{
    const QString names[] = {
        QString(251, QLatin1Char('l')) + QStringLiteral(".scp"),
        QString(125, QChar(0x00FC)) + QStringLiteral(".scp"),   // two bytes each, 254 in all
        QString(249, QLatin1Char('n')) + QStringLiteral(".scp"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString p = path(name);
        ASSERT_TRUE(WriteTestFile(p, "old"));
        FileIO::WriteResult w = FileIO::writeAtomic(p, QByteArray("new"));
        ASSERT_TRUE(w.ok) << w.problem.toStdString();
        EXPECT_EQ(ReadTestFile(p), QByteArray("new"));
        FileIO::WriteOptions o;
        o.backup = true;
        w = FileIO::writeAtomic(p, QByteArray("newer"), o);
        ASSERT_TRUE(w.ok) << w.problem.toStdString();
        EXPECT_TRUE(w.backupFailed);
        EXPECT_EQ(ReadTestFile(p), QByteArray("newer"));
        EXPECT_EQ(entries(dir_.path()), QStringList({name}));
        QFile::remove(p);
    }
}

// A replaced file keeps its mode (set-group-id bit included, as shared
// script folders have it) and, where the writer may give them, its owner
// and group: as root the file belongs to somebody else.
TEST_F(FileIOTest, ReplacedFileKeepsModeOwnerAndGroup)
{
    const QString p = path(QStringLiteral("shared.scp"));
    ASSERT_TRUE(WriteTestFile(p, "A"));
    const QByteArray name = QFile::encodeName(p);
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        const passwd *pw = ::getpwnam("nobody");
        ASSERT_NE(pw, nullptr);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
        ASSERT_EQ(::chown(name.constData(), uid, gid), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), 02660), 0);
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with backup" : "without backup");
        FileIO::WriteOptions o;
        o.backup = backup;
        const FileIO::WriteResult w = FileIO::writeAtomic(p, QByteArray(backup ? "C" : "B"), o);
        ASSERT_TRUE(w.ok) << w.problem.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 02660u);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_TRUE(w.written == FileIO::stampOf(p));
    }
    EXPECT_EQ(ReadTestFile(p), QByteArray("C"));
    EXPECT_EQ(ReadTestFile(p + ".bak"), QByteArray("B"));
}

TEST_F(FileIOTest, SymbolicLinkStaysALink)
{
    QDir(dir_.path()).mkpath(QStringLiteral("real"));
    const QString target = path(QStringLiteral("real/t.scp"));
    const QString link = path(QStringLiteral("link.scp"));
    ASSERT_TRUE(WriteTestFile(target, "old"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/t.scp"), link));
    FileIO::WriteOptions o;
    o.backup = true;
    const FileIO::WriteResult w = FileIO::writeAtomic(link, QByteArray("new"), o);
    ASSERT_TRUE(w.ok) << w.problem.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadTestFile(target), QByteArray("new"));
    // The backup beside the link is a real file with the old bytes.
    EXPECT_FALSE(QFileInfo(link + ".bak").isSymLink());
    EXPECT_EQ(ReadTestFile(link + ".bak"), QByteArray("old"));
    EXPECT_EQ(entries(path(QStringLiteral("real"))), QStringList({"t.scp"}));
}

// A backup that cannot be made (here a copy of an old text beyond the size
// the program may write, through a symbolic link) leaves the backup made
// before as it was; the new text is written all the same.
TEST_F(FileIOTest, BackupThatCannotBeMadeLeavesTheOldBackup)
{
    QDir(dir_.path()).mkpath(QStringLiteral("real"));
    const QString target = path(QStringLiteral("real/t.scp"));
    const QString link = path(QStringLiteral("link.scp"));
    ASSERT_TRUE(WriteTestFile(target, QByteArray(8192, 'a')));
    ASSERT_TRUE(WriteTestFile(link + ".bak", "the backup before"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/t.scp"), link));
    FileIO::WriteOptions o;
    o.backup = true;
    FileIO::WriteResult w;
    {
        FileSizeLimit limit(4096);
        w = FileIO::writeAtomic(link, QByteArray("new"), o);
    }
    ASSERT_TRUE(w.ok) << w.problem.toStdString();
    EXPECT_TRUE(w.backupFailed);
    EXPECT_EQ(ReadTestFile(target), QByteArray("new"));
    EXPECT_EQ(ReadTestFile(link + ".bak"), QByteArray("the backup before"));
    EXPECT_EQ(entries(dir_.path()), QStringList({"link.scp", "link.scp.bak", "real"}));
}

TEST_F(FileIOTest, FullDiskLeavesTheOldFile)
{
    const QString p = path(QStringLiteral("t.scp"));
    ASSERT_TRUE(WriteTestFile(p, "old"));
    const ino_t inode = inodeOf(p);
    FileIO::WriteResult w;
    {
        FileSizeLimit limit(4096);
        w = FileIO::writeAtomic(p, QByteArray(8192, 'x'));
    }
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.problem.toStdString(), kLimitReason.toStdString());
    EXPECT_EQ(ReadTestFile(p), QByteArray("old"));
    EXPECT_EQ(inodeOf(p), inode);
    EXPECT_EQ(entries(dir_.path()), QStringList({"t.scp"}));
}

TEST_F(FileIOTest, ReadOnlyFolderIsWrittenInPlaceOnlyWhenAllowed)
{
    const QString folder = readOnlyFolderWith(QStringLiteral("t.scp"), "[ITEMDEF alt]\r\nNAME=ein langer alter Text\r\n");
    const QString p = folder + QStringLiteral("/t.scp");
    const ino_t inode = inodeOf(p);
    PlainUser user;

    FileIO::WriteOptions noFallback;
    noFallback.inPlaceFallback = false;
    FileIO::WriteResult w = FileIO::writeAtomic(p, QByteArray("neu"), noFallback);
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.problem.isEmpty());
    EXPECT_EQ(ReadTestFile(p), QByteArray("[ITEMDEF alt]\r\nNAME=ein langer alter Text\r\n"));

    // In place, shorter than before: nothing of the old bytes stays.
    FileIO::WriteOptions withBackup;
    withBackup.backup = true;
    w = FileIO::writeAtomic(p, QByteArray("[ITEMDEF neu]\r\n"), withBackup);
    EXPECT_TRUE(w.ok) << w.problem.toStdString();
    EXPECT_TRUE(w.inPlace);
    EXPECT_TRUE(w.backupFailed);   // no room for a ".bak" in this folder
    EXPECT_EQ(ReadTestFile(p), QByteArray("[ITEMDEF neu]\r\n"));
    EXPECT_EQ(inodeOf(p), inode);
    EXPECT_TRUE(w.written == FileIO::stampOf(p));
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
    // The copy of the old bytes went once the new ones were on the disk.
    EXPECT_EQ(recoveryFolder().join('|').toStdString(), "");

    // Longer than before.
    const QByteArray longer = "[ITEMDEF neu]\r\nNAME=viel mehr Text als vorher, und noch mehr\r\n";
    w = FileIO::writeAtomic(p, longer);
    EXPECT_TRUE(w.ok) << w.problem.toStdString();
    EXPECT_EQ(ReadTestFile(p), longer);
    EXPECT_EQ(inodeOf(p), inode);

    // A new file cannot be made there, and the reason says so.
    w = FileIO::writeAtomic(folder + QStringLiteral("/neu.scp"), QByteArray("x"));
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.problem, QStringLiteral("Keine Schreibberechtigung im Ordner \"%1\".").arg(QDir::toNativeSeparators(folder)));
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
}

TEST_F(FileIOTest, FullDiskWhileWritingInPlacePutsTheOldBytesBack)
{
    const QByteArray old = "[ITEMDEF alt]\r\nNAME=alt\r\n";
    const QString folder = readOnlyFolderWith(QStringLiteral("t.scp"), old);
    const QString p = folder + QStringLiteral("/t.scp");
    PlainUser user;
    FileIO::WriteResult w;
    {
        FileSizeLimit limit(4096);
        w = FileIO::writeAtomic(p, QByteArray(8192, 'x'));
    }
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.inPlace);
    EXPECT_EQ(w.problem.toStdString(), kLimitReason.toStdString());
    EXPECT_TRUE(w.rescuedTo.isEmpty());
    EXPECT_EQ(ReadTestFile(p), old);
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
    // The old bytes were put back: their copy is gone again.
    EXPECT_EQ(recoveryFolder().join('|').toStdString(), "");
}

// Where the old bytes cannot be copied first, a file is not written in place.
TEST_F(FileIOTest, WriteInPlaceWithoutRoomForACopyOfTheOldBytesLeavesTheFile)
{
    const QByteArray old = "[ITEMDEF alt]\r\n";
    const QString folder = readOnlyFolderWith(QStringLiteral("t.scp"), old);
    const QString p = folder + QStringLiteral("/t.scp");
    // Neither the program folder nor the temporary folder takes the copy.
    AppPaths::setProgramDir(folder);
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    FileIO::WriteResult w;
    {
        PlainUser user;
        w = FileIO::writeAtomic(p, QByteArray("[ITEMDEF neu]\r\n"));
    }
    qputenv("TMPDIR", tmp);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.problem.startsWith(QStringLiteral("Die Datei kann nur an ihrem Platz überschrieben werden, und ihr "
                                                    "alter Inhalt konnte vorher nicht in \"%1\" gesichert werden: ")
                                         .arg(folder + QStringLiteral("/Wiederherstellung"))))
        << w.problem.toStdString();
    EXPECT_EQ(ReadTestFile(p), old);
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
}

// The reason given for a copy of the old bytes that could not be made is
// that of the recovery folder the message names (here the size the program
// may write), not that of the fallback tried after it.
TEST_F(FileIOTest, CopyOfTheOldBytesBeyondTheFileSizeLimitNamesTheLimit)
{
    const QByteArray old(8192, 'a');
    const QString folder = readOnlyFolderWith(QStringLiteral("t.scp"), old);
    const QString p = folder + QStringLiteral("/t.scp");
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    FileIO::WriteResult w;
    {
        PlainUser user;
        FileSizeLimit limit(4096);
        w = FileIO::writeAtomic(p, QByteArray("[ITEMDEF neu]\r\n"));
    }
    qputenv("TMPDIR", tmp);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.problem.toStdString(), QStringLiteral("Die Datei kann nur an ihrem Platz überschrieben werden, und ihr "
                                                      "alter Inhalt konnte vorher nicht in \"%1\" gesichert werden: %2")
                                           .arg(AppPaths::recoveryFolder(), kLimitReason)
                                           .toStdString());
    EXPECT_EQ(ReadTestFile(p), old);
    EXPECT_EQ(entries(folder), QStringList({"t.scp"}));
    EXPECT_EQ(recoveryFolder().join('|').toStdString(), "");
}

namespace {

// Writes `bytes` in place into `p` in a child process as the plain user,
// which ends at once when it writes beyond `limit` bytes of a file (0: no
// limit) or is killed `killAfterUs` microseconds after it started to write
// (-1: not).
void writeInPlaceAndDie(const QString &p, const QByteArray &bytes, qint64 limit, int killAfterUs)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (limit > 0) {
            const rlimit r{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &r);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        PlainUser user;
        (void)!::write(ready[1], "x", 1);
        _exit(FileIO::writeAtomic(p, bytes).ok ? 0 : 1);
    }
    ::close(ready[1]);
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    if (killAfterUs >= 0) {
        const timespec pause{0, long(killAfterUs) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

} // namespace

// A program killed at any moment of a write in place leaves the file whole
// (old or new bytes) or the copy of its old bytes whole, and the copy is
// found afterwards with the file it belongs to; pieces never needed are
// cleared away.
TEST_F(FileIOTest, KilledWhileWritingInPlaceLeavesTheFileOrTheCopyOfItsOldBytesWhole)
{
    QByteArray old, longer, shorter;
    for (int i = 0; old.size() < (3 << 20); ++i)
        old += "[ITEMDEF alt_" + QByteArray::number(i) + "]\r\n";
    for (int i = 0; longer.size() < (5 << 20); ++i)
        longer += "[ITEMDEF neu_" + QByteArray::number(i) + "]\r\n";
    shorter = longer.left(1 << 20);
    const QString folder = readOnlyFolderWith(QStringLiteral("t.scp"), old);
    const QString p = folder + QStringLiteral("/t.scp");

    int mixed = 0;
    const auto check = [&](const QByteArray &bytes, const std::string &how) {
        SCOPED_TRACE(how);
        const QByteArray now = ReadTestFile(p);
        const QList<FileIO::KeptCopy> kept = FileIO::keptCopies();
        if (now != old && now != bytes) {
            ++mixed;
            EXPECT_EQ(kept.size(), 1) << "the file holds neither text, and no copy of the old one is there";
        }
        for (const FileIO::KeptCopy &k : kept) {
            EXPECT_EQ(k.original.toStdString(), p.toStdString());
            EXPECT_TRUE(ReadTestFile(k.copy) == old) << "the copy is not whole";
            QFile::remove(k.copy);
            QFile::remove(k.copy + QStringLiteral(".pfad"));
        }
        EXPECT_EQ(recoveryFolder().join('|').toStdString(), "");
        ASSERT_TRUE(WriteTestFile(p, old));
    };
    // The file-size limit ends the writer inside the copy and inside the
    // file itself (past the old length); a kill ends it at moments spread
    // over the whole write, also while a shorter text is cut to length.
    for (const qint64 limit : {qint64(4096), qint64(2 << 20), old.size() + 1, qint64(4 << 20), longer.size() - 7}) {
        writeInPlaceAndDie(p, longer, limit, -1);
        check(longer, "limit " + std::to_string(limit));
    }
    EXPECT_EQ(mixed, 3);
    for (const QByteArray *bytes : {&longer, &shorter}) {
        for (const int us : {0, 300, 1000, 2000, 4000, 8000, 16000, 32000, 64000}) {
            writeInPlaceAndDie(p, *bytes, 0, us);
            check(*bytes, "killed after " + std::to_string(us) + " us");
        }
    }
}

TEST_F(FileIOTest, ReadOnlyFileIsRefusedWhenAsked)
{
    const QString p = path(QStringLiteral("Pendrake.ini"));
    ASSERT_TRUE(WriteTestFile(p, "[Alt]\r\n"));
    ASSERT_TRUE(QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup));
    FileIO::WriteOptions o;
    o.refuseReadOnlyFile = true;
    const FileIO::WriteResult w = FileIO::writeAtomic(p, QByteArray("[Neu]\r\n"), o);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.problem, QStringLiteral("Die Datei ist schreibgeschützt (keine Schreibberechtigung für die Datei)."));
    EXPECT_EQ(ReadTestFile(p), QByteArray("[Alt]\r\n"));
}

TEST_F(FileIOTest, ProducerThatGivesUpChangesNothing)
{
    const QString p = path(QStringLiteral("t.scp"));
    ASSERT_TRUE(WriteTestFile(p, "old"));
    const FileIO::WriteResult w = FileIO::writeAtomic(p, [](const FileIO::Sink &sink) {
        sink("half", 4);
        return false;
    });
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.cancelled);
    EXPECT_TRUE(w.problem.isEmpty());
    EXPECT_EQ(ReadTestFile(p), QByteArray("old"));
    EXPECT_EQ(entries(dir_.path()), QStringList({"t.scp"}));
}

// The copy of a file with an odd name, left by a write in place that ended
// inside the file, is found with the file it belongs to: a line break, a
// backslash or a name as long as the file system allows.
TEST_F(FileIOTest, KeptCopyOfAFileWithAnOddNameIsFound)
{
    // Longer than the copy's record, which is written before the file.
    const QByteArray old = QByteArray("[ITEMDEF alt]\r\n").repeated(100);
    const QByteArray longer = QByteArray("[ITEMDEF neu]\r\n").repeated(400);
    const QString names[] = {
        QStringLiteral("back\\slash.scp"),
        QStringLiteral("zeilen\numbruch.scp"),
        QStringLiteral("\n.scp"),
        QString(251, QLatin1Char('l')) + QStringLiteral(".scp"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = readOnlyFolderWith(name, old);
        const QString p = folder + QLatin1Char('/') + name;
        writeInPlaceAndDie(p, longer, old.size() + 1, -1);
        ASSERT_NE(ReadTestFile(p), old);
        const QList<FileIO::KeptCopy> kept = FileIO::keptCopies();
        ASSERT_EQ(kept.size(), 1) << recoveryFolder().join('|').toStdString();
        EXPECT_EQ(kept.first().original, p);
        EXPECT_EQ(ReadTestFile(kept.first().copy), old);
        QFile::remove(kept.first().copy);
        QFile::remove(kept.first().copy + QStringLiteral(".pfad"));
        EXPECT_EQ(recoveryFolder().join('|').toStdString(), "");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder).removeRecursively();
    }
}
