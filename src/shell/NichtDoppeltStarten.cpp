#include "shell/NichtDoppeltStarten.h"

#include "base/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

NichtDoppeltStarten::NichtDoppeltStarten(const QString &lockPath) : path_(lockPath)
{
    if (path_.isEmpty())
        return;
    const QByteArray p = QFile::encodeName(path_);
    // O_CLOEXEC: tools started from the program must not inherit the lock.
    int fd;
    do {
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;  // no lock at all: run unguarded
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        result_ = Result::Acquired;
        // Note who holds it, for a curious user; the lock itself is the flock.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0)
            (void)!::write(fd, pid.constData(), size_t(pid.size()));
        return;
    }
    const int err = errno;
    ::close(fd);
    result_ = err == EWOULDBLOCK ? Result::AlreadyRunning : Result::NoGuard;
}

NichtDoppeltStarten::~NichtDoppeltStarten() { release(); }

void NichtDoppeltStarten::release()
{
    if (fd_ >= 0) {
        // The file stays: removing it could let two starts lock two files.
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

QString NichtDoppeltStarten::defaultLockPath()
{
    const QString env = qEnvironmentVariable("PENDRAKE_INSTANCE_LOCK");
    if (!env.isEmpty())
        return env;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("Pendrake.lock"));
    return QStringLiteral("/tmp/Pendrake-%1.lock").arg(::getuid());
}

QString NichtDoppeltStarten::warningText()
{
    return QStringLiteral("Achtung, Die Anwendung \"Pendrake\" läuft bereits!!!");
}

bool CheckSingleInstance(NichtDoppeltStarten &guard)
{
    if (!guard.alreadyRunning())
        return true;
    Dialogs::messageBox(nullptr, Dialogs::Kind::Warning, NichtDoppeltStarten::warningText(),
                        Dialogs::Ok);
    return false;
}
