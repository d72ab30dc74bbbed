#include "shell/CrashGuard.h"

#include "base/FileIO.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <cstdlib>
#include <unistd.h>

namespace {
QStringList recoveryFiles(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}
} // namespace

TEST(CrashGuard, ExceptionInDispatchReachesHandlerOnce)
{
    CrashGuard::resetCrashing();
    QStringList seen;
    CrashGuard::setExceptionHandler([&](const QString &m) { seen << m; });
    const bool r = CrashGuard::dispatchGuarded([]() -> bool { throw std::runtime_error("Liste ist leer"); });
    EXPECT_FALSE(r);
    // A second exception while the first is being handled is swallowed.
    CrashGuard::dispatchGuarded([]() -> bool { throw 42; });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Liste ist leer")});
    EXPECT_TRUE(CrashGuard::crashing());
    CrashGuard::setExceptionHandler({});
    CrashGuard::resetCrashing();
}

TEST(CrashGuard, UnknownExceptionAndNormalDispatch)
{
    CrashGuard::resetCrashing();
    QStringList seen;
    CrashGuard::setExceptionHandler([&](const QString &m) { seen << m; });
    EXPECT_TRUE(CrashGuard::dispatchGuarded([] { return true; }));
    EXPECT_TRUE(seen.isEmpty());
    CrashGuard::dispatchGuarded([]() -> bool { throw 1; });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Unbekannter Fehler")});
    CrashGuard::setExceptionHandler({});
    CrashGuard::resetCrashing();
}

TEST(RecoveryStore, WritesOnlyModifiedSnapshots)
{
    TempProgramDir dir;
    const int a = RecoveryStore::acquire();
    const int b = RecoveryStore::acquire();
    const int c = RecoveryStore::acquire();
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    RecoveryStore::update(a, QStringLiteral("/x/test.scp"), QByteArray("[ITEMDEF 1]\r\nNAME=Gr\xf6\xdf" "e\r\n"), true);
    RecoveryStore::update(b, QStringLiteral("gespeichert.scp"), QByteArray("x"), false);
    RecoveryStore::update(c, QStringLiteral("unbekannt.scp*"), QByteArray("neu"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 2);
    const QString folder = dir.file("Wiederherstellung");
    EXPECT_EQ(RecoveryStore::folder(), folder);
    const QStringList files = recoveryFiles(folder);
    const QString pid = QString::number(::getpid());
    const QString fa = QStringLiteral("test.%1.%2.scp").arg(pid).arg(a + 1);
    const QString fc = QStringLiteral("unbekannt.%1.%2.scp").arg(pid).arg(c + 1);
    EXPECT_EQ(files, (QStringList{fa, fc}));
    EXPECT_EQ(dir.read("Wiederherstellung/" + fa), QByteArray("[ITEMDEF 1]\r\nNAME=Gr\xf6\xdf" "e\r\n"));
    EXPECT_EQ(dir.read("Wiederherstellung/" + fc), QByteArray("neu"));

    // Saved pages drop their snapshot; released slots are reused.
    RecoveryStore::update(a, QStringLiteral("/x/test.scp"), QByteArray(), false);
    QDir(folder).removeRecursively();
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    RecoveryStore::clearAll();
    QDir(folder).removeRecursively();
    EXPECT_EQ(RecoveryStore::writeAll(), 0);
    EXPECT_FALSE(QDir(folder).exists());
    RecoveryStore::release(a);
    RecoveryStore::release(b);
    RecoveryStore::release(c);
    EXPECT_EQ(RecoveryStore::acquire(), a);
    RecoveryStore::release(a);
}

// A copy never takes the place of another: a file of its name left by an
// earlier run (a process of the same number) stays, and the copy goes
// beside it; within one run the copy is replaced by the newer text.
TEST(RecoveryStore, CopiesOfAnEarlierRunWithTheSameProcessNumberStay)
{
    TempProgramDir dir;
    const int s = RecoveryStore::acquire();
    const QString pid = QString::number(::getpid());
    const QString mine = QStringLiteral("Wiederherstellung/a.%1.%2.scp").arg(pid).arg(s + 1);
    const QString beside = QStringLiteral("Wiederherstellung/a.%1.%2-2.scp").arg(pid).arg(s + 1);
    dir.write(mine, "Text der letzten Sitzung");
    RecoveryStore::update(s, QStringLiteral("/x/a.scp"), QByteArray("neu"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    RecoveryStore::update(s, QStringLiteral("/x/a.scp"), QByteArray("neuer"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    EXPECT_EQ(dir.read(mine), QByteArray("Text der letzten Sitzung"));
    EXPECT_EQ(dir.read(beside), QByteArray("neuer"));
    EXPECT_EQ(recoveryFiles(dir.file("Wiederherstellung")).size(), 2);
    RecoveryStore::release(s);
}

// A copy cut short (here by the file-size limit) is not left under a copy's
// name: it keeps what it holds as ".unvollstaendig" and counts as lost; a
// copy written whole before in the same run stays as it was.
TEST(RecoveryStoreDeathTest, ACopyCutShortIsNamedSoAndKeepsTheWholeOneBefore)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    // No fallback either: where its folder should be is a file.
    dir.write("tmp/Pendrake-Wiederherstellung", "kein Ordner");
    const QByteArray temp = QFile::encodeName(dir.file("tmp"));
    const auto writeBeyondTheLimit = [&temp] {
        ::signal(SIGXFSZ, SIG_IGN);
        qputenv("TMPDIR", temp);
        const int a = RecoveryStore::acquire();
        const int b = RecoveryStore::acquire();
        RecoveryStore::update(a, QStringLiteral("klein.scp"), QByteArray("kurz"), true);
        RecoveryStore::writeAll();
        const rlimit limit{32, 32};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecoveryStore::update(a, QStringLiteral("klein.scp"), QByteArray(48, 'y'), true);
        RecoveryStore::update(b, QStringLiteral("gross.scp"), QByteArray(64, 'x'), true);
        RecoveryStore::WriteCounts c;
        RecoveryStore::writeAll(&c);
        std::_Exit(c.written == 0 && c.writtenToFallback == 0 && c.lost == 2 ? 7 : 1);
    };
    EXPECT_EXIT(writeBeyondTheLimit(), testing::ExitedWithCode(7), "");
    const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString &f : files) {
        const QByteArray bytes = dir.read(QStringLiteral("Wiederherstellung/") + f);
        if (f.startsWith(QLatin1String("klein.")) && f.endsWith(QLatin1String(".scp")))
            EXPECT_EQ(bytes, QByteArray("kurz")) << f.toStdString();
        else if (f.startsWith(QLatin1String("gross.")) && f.endsWith(QLatin1String(".scp.unvollstaendig")))
            EXPECT_EQ(bytes, QByteArray(32, 'x')) << f.toStdString();
        else
            ADD_FAILURE() << "unexpected " << f.toStdString();
    }
}

TEST(RecoveryStore, UnwritableFolderFallsBackToTemp)
{
    TempProgramDir dir;
    // A file where the folder should be: the folder cannot be made.
    dir.write("Wiederherstellung", "kein Ordner");
    const int s = RecoveryStore::acquire();
    RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    const QString name = QStringLiteral("a.%1.%2.scp").arg(::getpid()).arg(s + 1);
    QFile f(QDir(RecoveryStore::fallbackFolder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("text"));
    f.close();
    f.remove();
    RecoveryStore::release(s);
}

TEST(RecoveryStoreDeathTest, FatalSignalWritesRecoveryCopy)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    EXPECT_DEATH(
        {
            CrashGuard::installSignalHandlers();
            const int s = RecoveryStore::acquire();
            RecoveryStore::update(s, QStringLiteral("absturz.scp"), QByteArray("nicht verlieren\r\n"), true);
            std::raise(SIGSEGV);
        },
        "Wiederherstellung");
    const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QLatin1String("absturz.")));
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("nicht verlieren\r\n"));
}

namespace {
bool validUtf8(const QByteArray &b)
{
    return QString::fromUtf8(b).toUtf8() == b && !QString::fromUtf8(b).contains(QChar::ReplacementCharacter);
}

// TMPDIR for one test, so that the fallback folder is the test's own.
class TempDirVariable
{
public:
    explicit TempDirVariable(const QString &dir) : old_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~TempDirVariable()
    {
        if (had_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
        RecoveryStore::folder();
    }

private:
    QByteArray old_;
    bool had_;
};
} // namespace

// A recovery copy's name fits the file system's 255 bytes whatever the page
// is called: the page's name gives way, never inside a character; process,
// slot and extension stay.
TEST(RecoveryStore, LongNamesAreShortenedToFit)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    struct Case {
        QString name;
        QByteArray startsWith;
        QByteArray endsWith;
    };
    const QString ae = QString(QChar(0xE4));           // 2 bytes in UTF-8
    const QString clef = QString::fromUcs4(U"\U0001D11E");   // 4 bytes
    const Case cases[] = {
        {QStringLiteral("kurz.scp"), "kurz." + pid + ".3.scp", "kurz." + pid + ".3.scp"},
        {QString(246, QLatin1Char('x')) + QStringLiteral(".scp"), "xxxxxxxxxx", "." + pid + ".3.scp"},
        {QStringLiteral("/ordner/") + ae.repeated(123) + QStringLiteral(".scp"), ae.toUtf8(), "." + pid + ".3.scp"},
        {QStringLiteral("y") + clef.repeated(62) + QStringLiteral(".scp"), "y", "." + pid + ".3.scp"},
        {QString(250, QLatin1Char('z')), "zzzzzzzzzz", "." + pid + ".3.scp"},   // no extension: "scp"
        {QStringLiteral("a.") + QString(248, QLatin1Char('e')), "a." + pid + ".3.eee", "eeeeeeee"},
        {QString(200, QLatin1Char('n')) + QLatin1Char('.') + ae.repeated(100), "nnnnnnnn", "." + pid + ".3." + ae.repeated(100).toUtf8()},
    };
    for (const Case &c : cases) {
        const QByteArray file = RecoveryStore::fileNameFor(c.name, 2);
        const std::string shown = c.name.left(20).toStdString();
        EXPECT_LE(file.size(), 255) << shown;
        EXPECT_TRUE(file.startsWith(c.startsWith)) << file.toStdString();
        EXPECT_TRUE(file.endsWith(c.endsWith)) << file.toStdString();
        EXPECT_TRUE(validUtf8(file)) << file.toStdString();
        EXPECT_TRUE(file.contains("." + pid + ".3.")) << file.toStdString();
    }
    // A name that fits is left whole.
    const QString fits = QString(230, QLatin1Char('f')) + QStringLiteral(".scp");
    EXPECT_EQ(RecoveryStore::fileNameFor(fits, 0), QFile::encodeName(QString(230, QLatin1Char('f'))) + "." + pid + ".1.scp");
}

TEST(RecoveryStore, PageWithA250ByteNameGetsItsCopy)
{
    TempProgramDir dir;
    const int s = RecoveryStore::acquire();
    const QString name = QString(246, QLatin1Char('p')) + QStringLiteral(".scp");
    RecoveryStore::update(s, QStringLiteral("/x/") + name, QByteArray("nicht verlieren"), true);
    RecoveryStore::WriteCounts c;
    EXPECT_EQ(RecoveryStore::writeAll(&c), 1);
    EXPECT_EQ(c.written, 1);
    EXPECT_EQ(c.lost, 0);
    const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("nicht verlieren"));
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".%1.%2.scp").arg(::getpid()).arg(s + 1)));
    RecoveryStore::release(s);
}

// When neither folder takes the copy, the report says so instead of
// claiming the pages were written.
TEST(RecoveryStore, ReportsOnlyWhatWasWritten)
{
    TempProgramDir dir;
    QTemporaryDir tmp;
    TempDirVariable tmpdir(tmp.path());
    const int s = RecoveryStore::acquire();
    RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);

    testing::internal::CaptureStderr();
    RecoveryStore::WriteCounts c = RecoveryStore::writeAllAndReport();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.written, 1);
    EXPECT_NE(said.find("1 veraenderte Seite(n) nach " + dir.file("Wiederherstellung").toStdString() + " geschrieben"),
              std::string::npos) << said;
    EXPECT_EQ(said.find("NICHT"), std::string::npos) << said;

    // Files where both folders should be: nothing can be written.
    QDir(dir.file("Wiederherstellung")).removeRecursively();
    dir.write("Wiederherstellung", "kein Ordner");
    QFile blocker(QDir(tmp.path()).filePath("Pendrake-Wiederherstellung"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);
    testing::internal::CaptureStderr();
    c = RecoveryStore::writeAllAndReport();
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.written + c.writtenToFallback, 0);
    EXPECT_EQ(c.lost, 1);
    EXPECT_NE(said.find("1 veraenderte Seite(n) konnten NICHT gesichert werden"), std::string::npos) << said;
    EXPECT_EQ(said.find("geschrieben"), std::string::npos) << said;

    RecoveryStore::release(s);
    testing::internal::CaptureStderr();
    c = RecoveryStore::writeAllAndReport();
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("keine veraenderten Seiten"), std::string::npos) << said;
}

// The fallback folder and the report name it as an absolute path, whatever
// TMPDIR says: a relative one is resolved against the folder the program
// runs in, one that names no folder gives way to /tmp.
TEST(RecoveryStore, FallbackFolderIsNamedWithItsAbsolutePath)
{
    TempProgramDir dir;
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    const QString here = QDir::currentPath();
    struct Case {
        const char *tmpdir;
        QString folder;
    };
    Case cases[] = {
        {".", here + QStringLiteral("/Pendrake-Wiederherstellung")},
        {"tmp/./sub", here + QStringLiteral("/tmp/sub/Pendrake-Wiederherstellung")},
        {"gibt-es-nicht", QStringLiteral("/tmp/Pendrake-Wiederherstellung")},
        {"/gibt/es/nicht", QStringLiteral("/tmp/Pendrake-Wiederherstellung")},
        {"", QStringLiteral("/tmp/Pendrake-Wiederherstellung")},
    };
    // The shared /tmp may hold the folder of another user (a test run as a
    // plain user made it): ours is then named with our user id.
    const QString shared = QStringLiteral("/tmp/Pendrake-Wiederherstellung");
    const QFileInfo sharedInfo(shared);
    const QString inTmp = sharedInfo.exists() && sharedInfo.ownerId() != ::geteuid()
                              ? shared + QLatin1Char('-') + QString::number(::geteuid())
                              : shared;
    for (Case &c : cases) {
        if (c.folder == shared)
            c.folder = inTmp;
    }
    QDir(here).mkpath(QStringLiteral("tmp/sub"));
    // The program folder takes nothing: every copy goes to the fallback.
    dir.write("Wiederherstellung", "kein Ordner");
    const int s = RecoveryStore::acquire();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tmpdir);
        TempDirVariable tmpdir(QString::fromLatin1(c.tmpdir));
        if (!*c.tmpdir)
            qunsetenv("TMPDIR");
        EXPECT_EQ(RecoveryStore::fallbackFolder(), c.folder);
        RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);
        testing::internal::CaptureStderr();
        const RecoveryStore::WriteCounts w = RecoveryStore::writeAllAndReport();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(w.writtenToFallback, 1);
        EXPECT_NE(said.find("1 veraenderte Seite(n) nach " + c.folder.toStdString() + " geschrieben"), std::string::npos)
            << said;
        QDir(c.folder).remove(QString::fromLocal8Bit(RecoveryStore::fileNameFor(QStringLiteral("a.scp"), s)));
        QDir().rmdir(c.folder);
    }
    RecoveryStore::release(s);
    ASSERT_TRUE(QDir::setCurrent(oldCwd));
}

// Several users share the temporary folder: a "Pendrake-Wiederherstellung"
// another user made there (his own, closed to others) takes no copy of
// ours; they go to a folder named with our user id beside it.
TEST(RecoveryStore, FallbackFolderOfAnotherUserIsLeftToHim)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    TempProgramDir dir;   // root's own: the plain user cannot write there
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    TempDirVariable tmpdir(tmp.path());
    const QString theirs = tmp.path() + QStringLiteral("/Pendrake-Wiederherstellung");
    ASSERT_TRUE(QDir().mkdir(theirs));
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0700), 0);
    const int s = RecoveryStore::acquire();
    QString ours;
    RecoveryStore::WriteCounts c;
    std::string said;
    {
        PlainUser user;
        ours = theirs + QLatin1Char('-') + QString::number(::geteuid());
        RecoveryStore::update(s, QStringLiteral("a.scp"), QByteArray("text"), true);
        testing::internal::CaptureStderr();
        c = RecoveryStore::writeAllAndReport();
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(RecoveryStore::fallbackFolder(), ours);
    }
    EXPECT_EQ(c.writtenToFallback, 1) << said;
    EXPECT_EQ(c.lost, 0) << said;
    EXPECT_NE(said.find("1 veraenderte Seite(n) nach " + ours.toStdString() + " geschrieben"), std::string::npos) << said;
    EXPECT_TRUE(QDir(theirs).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    RecoveryStore::release(s);
}

TEST(RecoveryStoreDeathTest, FatalSignalReportsALostCopy)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    QTemporaryDir tmp;
    TempDirVariable tmpdir(tmp.path());
    dir.write("Wiederherstellung", "kein Ordner");
    QFile blocker(QDir(tmp.path()).filePath("Pendrake-Wiederherstellung"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_DEATH(
        {
            CrashGuard::installSignalHandlers();
            const int s = RecoveryStore::acquire();
            RecoveryStore::update(s, QString(246, QLatin1Char('q')) + QStringLiteral(".scp"), QByteArray("x"), true);
            std::raise(SIGSEGV);
        },
        "schwerer Fehler.*\n.*1 veraenderte Seite\\(n\\) konnten NICHT gesichert werden");
}

// An ending signal that no event loop takes (a long job holds the only
// one) still leaves the last snapshot once the grace period is over, and
// the program ends by that signal.
TEST(RecoveryStoreDeathTest, EndingSignalWithoutAnEventLoopWritesTheLastSnapshot)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    EXPECT_EXIT(
        {
            CrashGuard::installSignalHandlers();
            const int s = RecoveryStore::acquire();
            RecoveryStore::update(s, QStringLiteral("lang.scp"), QByteArray("letzter Stand\r\n"), true);
            std::raise(SIGTERM);
            for (int i = 0; i < 100; ++i)
                ::usleep(100000);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "Signal 15 empfangen.*\n.*1 veraenderte Seite\\(n\\) nach .* geschrieben");
    const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QLatin1String("lang.")));
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("letzter Stand\r\n"));
}

// An ending signal that comes while a file is being written (a big script
// saved to a slow disk) lets the write finish before the program ends: the
// file holds the new text whole and nothing is left beside it.
TEST(RecoveryStoreDeathTest, EndingSignalLetsAWriteUnderWayFinish)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempProgramDir dir;
    const QString script = dir.file(QStringLiteral("lang.scp"));
    dir.write(QStringLiteral("lang.scp"), "alt\r\n");
    EXPECT_EXIT(
        {
            CrashGuard::installSignalHandlers();
            const int s = RecoveryStore::acquire();
            RecoveryStore::update(s, QStringLiteral("lang.scp"), QByteArray("letzter Stand\r\n"), true);
            FileIO::writeAtomic(script, [](const FileIO::Sink &sink) {
                std::raise(SIGTERM);
                // Longer than the grace period the signal gives the event loop.
                for (int i = 0; i < 2 * CrashGuard::StopGraceMs / 100 + 5; ++i) {
                    if (!sink("neu ", 4))
                        return false;
                    ::usleep(100000);
                }
                return sink("\r\n", 2);
            });
            for (int i = 0; i < 100; ++i)
                ::usleep(100000);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "Signal 15 empfangen.*\n.*1 veraenderte Seite\\(n\\) nach .* geschrieben");
    const QByteArray written = dir.read(QStringLiteral("lang.scp"));
    EXPECT_TRUE(written.startsWith("neu neu ") && written.endsWith("neu \r\n")) << written.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("lang.scp*")}, QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("lang.scp")}));
}

// A file that grows beyond the size the program may write ("ulimit -f")
// fails to be written (EFBIG) instead of ending the program; a program
// started from it (a tool of the "Tools" menu) gets the signal's default
// action, as from a shell.
TEST(RecoveryStoreDeathTest, FileSizeLimitFailsAWriteAndToolsKeepTheSignal)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("f")));
    const auto writeBeyondTheLimit = [&file] {
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CrashGuard::installSignalHandlers();
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char bytes[16] = {};
        const bool failed = ::write(fd, bytes, 16) == 16 && ::write(fd, bytes, 16) < 0 && errno == EFBIG;
        // The tool: a shell whose command writes beyond the limit.
        const int status = std::system(("head -c 64 /dev/zero > '" + file + "2' 2>/dev/null").constData());
        const bool toolEnded = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGXFSZ;
        std::_Exit(failed ? (toolEnded ? 7 : 2) : 1);
    };
    EXPECT_EXIT(writeBeyondTheLimit(), testing::ExitedWithCode(7), "");
}

// An ending signal the process was started to ignore (nohup) stays ignored;
// a write to a closed pipe (stderr read by a program that has gone) does not
// end the program.
TEST(RecoveryStoreDeathTest, IgnoredEndingSignalStaysIgnoredAndABrokenPipeEndsNothing)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            CrashGuard::installSignalHandlers();
            struct sigaction now {};
            ::sigaction(SIGHUP, nullptr, &now);
            struct sigaction term {};
            ::sigaction(SIGTERM, nullptr, &term);
            int fds[2];
            if (::pipe(fds) != 0)
                std::_Exit(2);
            ::close(fds[0]);
            const bool epipe = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
            std::_Exit(now.sa_handler == SIG_IGN && term.sa_handler != SIG_DFL && epipe ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

// An exit() while the event loop runs (Qt ends the program so when the X
// connection breaks) writes the pages' live text, not the older snapshot -
// also when an ending signal comes meanwhile (the X server and the session
// end together, and big pages take a while): the signal leaves the copies
// to the exit instead of writing the same files at the same time and
// ending the program halfway.
TEST(RecoveryStoreDeathTest, ExitWhileTheEventLoopRunsWritesTheLiveText)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool signalMeanwhile : {false, true}) {
        SCOPED_TRACE(signalMeanwhile ? "with an ending signal meanwhile" : "alone");
        TempProgramDir dir;
        EXPECT_EXIT(
            {
                CrashGuard::installSignalHandlers();
                const int s = RecoveryStore::acquire();
                RecoveryStore::update(s, QStringLiteral("x.scp"), QByteArray("alt"), true);
                CrashGuard::setLiveSnapshots([s, signalMeanwhile] {
                    if (signalMeanwhile) {
                        std::raise(SIGTERM);
                        for (int i = 0; i < CrashGuard::StopGraceMs / 100 + 10; ++i)
                            ::usleep(100000);
                    }
                    RecoveryStore::update(s, QStringLiteral("x.scp"), QByteArray("neu"), true);
                });
                CrashGuard::setEventLoopRunning(true);
                std::exit(1);
            },
            testing::ExitedWithCode(1), "endet unerwartet.*\n.*1 veraenderte Seite\\(n\\) nach .* geschrieben");
        const QStringList files = recoveryFiles(dir.file("Wiederherstellung"));
        ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("neu"));
    }
}
