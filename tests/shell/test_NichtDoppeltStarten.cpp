/*
 * Tests a single-instance guard built on an exclusive lock on a file. A guard made from a path
 * reports Acquired, AlreadyRunning or NoGuard. The tests check that the lock passes on when its
 * holder is destroyed or released, that a lock left by a dead process does not block, that
 * programs started while the lock is held do not keep it, and what happens when the file can't be
 * created. They also cover the single warning from CheckSingleInstance and the default path with
 * its environment override.
 */
#include "TestSupport.h"

#include "shell/NichtDoppeltStarten.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using R = NichtDoppeltStarten::Result;

TEST(NichtDoppeltStarten, SecondGuardIsRefusedUntilTheFirstIsReleased)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("Pendrake.lock"));
    // Held through a unique_ptr so that the first guard can be destroyed in the middle of the
    // test.
    auto first = std::make_unique<NichtDoppeltStarten>(lock);
    EXPECT_EQ(first->result(), R::Acquired);
    {
        NichtDoppeltStarten second(lock);
        EXPECT_EQ(second.result(), R::AlreadyRunning);
        EXPECT_TRUE(second.alreadyRunning());
    }
    // The refused guard did not take the lock away from the first one.
    EXPECT_EQ(NichtDoppeltStarten(lock).result(), R::AlreadyRunning);
    first.reset();
    NichtDoppeltStarten third(lock);
    EXPECT_EQ(third.result(), R::Acquired);
    // release() gives the lock up while the guard object still lives, as the next check shows.
    third.release();
    EXPECT_EQ(NichtDoppeltStarten(lock).result(), R::Acquired);
}

TEST(NichtDoppeltStarten, DeadInstanceDoesNotBlock)
{
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(QStringLiteral("Pendrake.lock"));
    const QByteArray path = QFile::encodeName(lockPath);
    // ready carries the child's result ('1' when it holds the lock), and go keeps the child alive
    // until the parent has seen a guard refused.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another instance: takes the lock and dies without giving it up.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        // LOCK_NB makes the child fail at once instead of waiting if the lock is already held.
        const bool ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        char c = ok ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(go[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    EXPECT_EQ(NichtDoppeltStarten(lockPath).result(), R::AlreadyRunning);
    (void)!::write(go[1], "x", 1);
    int status = 0;
    // Waiting for the child means its process has ended and its descriptor is closed, so its flock
    // is gone before the next check.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);

    EXPECT_TRUE(QFile::exists(lockPath));  // the file stays behind
    EXPECT_EQ(NichtDoppeltStarten(lockPath).result(), R::Acquired);
}

TEST(NichtDoppeltStarten, StartedProgramsDoNotInheritTheLock)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("Pendrake.lock"));
    auto guard = std::make_unique<NichtDoppeltStarten>(lock);
    ASSERT_EQ(guard->result(), R::Acquired);
    QProcess tool;
    // A program started while the guard holds the lock; if it inherited the lock's descriptor, the
    // flock would outlive guard.reset().
    tool.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(tool.waitForStarted());
    guard.reset();
    EXPECT_EQ(NichtDoppeltStarten(lock).result(), R::Acquired);
    tool.kill();
    tool.waitForFinished();
}

TEST(NichtDoppeltStarten, UncreatableLockStartsUnguarded)
{
    QTemporaryDir dir;
    DialogScript script;
    // The parent folders don't exist, so the lock file can't be created.
    NichtDoppeltStarten guard(dir.filePath(QStringLiteral("no/such/folder/Pendrake.lock")));
    EXPECT_EQ(guard.result(), R::NoGuard);
    // Without a guard the start goes on (true) and no dialog is shown.
    EXPECT_TRUE(CheckSingleInstance(guard));
    EXPECT_TRUE(script.requests().isEmpty());
}

TEST(NichtDoppeltStarten, SecondInstanceShowsTheWarningOnce)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("Pendrake.lock"));
    NichtDoppeltStarten first(lock);
    DialogScript script;
    EXPECT_TRUE(CheckSingleInstance(first));
    EXPECT_TRUE(script.requests().isEmpty());

    NichtDoppeltStarten second(lock);
    EXPECT_FALSE(CheckSingleInstance(second));
    ASSERT_EQ(script.requests().size(), 1);
    const Dialogs::Request &r = script.requests().front();
    EXPECT_EQ(r.type, Dialogs::Request::Message);
    EXPECT_EQ(r.kind, Dialogs::Kind::Warning);
    EXPECT_EQ(r.buttons, unsigned(Dialogs::Ok));
    EXPECT_EQ(r.text, QString::fromUtf8("Achtung, Die Anwendung \"Pendrake\" l\xc3\xa4uft bereits!!!"));
}

TEST(NichtDoppeltStarten, DefaultPathIsPerUserAndOverridable)
{
    // Saved so the variable is put back afterwards; an empty saved value is restored as unset.
    const QByteArray saved = qgetenv("PENDRAKE_INSTANCE_LOCK");
    qunsetenv("PENDRAKE_INSTANCE_LOCK");
    const QString def = NichtDoppeltStarten::defaultLockPath();
    // Without the override the path ends in Pendrake.lock or is a per-user file in /tmp named with
    // the uid.
    EXPECT_TRUE(def.endsWith(QStringLiteral("Pendrake.lock")) ||
                def == QStringLiteral("/tmp/Pendrake-%1.lock").arg(::getuid()))
        << def.toStdString();
    qputenv("PENDRAKE_INSTANCE_LOCK", "/tmp/elsewhere.lock");
    EXPECT_EQ(NichtDoppeltStarten::defaultLockPath(), QStringLiteral("/tmp/elsewhere.lock"));
    if (saved.isEmpty())
        qunsetenv("PENDRAKE_INSTANCE_LOCK");
    else
        qputenv("PENDRAKE_INSTANCE_LOCK", saved);
}
