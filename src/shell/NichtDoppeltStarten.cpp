/*
 * Takes a single-instance lock file through the kit's instance mutex and records one of three
 * results: this start holds the lock, another instance holds it, or no lock could be made.
 */
#include "shell/NichtDoppeltStarten.h"

#include "base/Dialogs.h"
#include "uikit/KitApplication.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

NichtDoppeltStarten::NichtDoppeltStarten(const QString &lockPath) : path_(lockPath)
{
    // An empty path leaves the result NoGuard and takes no lock.
    if (path_.isEmpty())
        return;
    lock_ = std::make_unique<TKitInstanceMutex>(path_);
    // A refused second start keeps its lock object; a start that neither holds the lock nor is
    // refused drops it.
    if (lock_->IsSecondInstance())
        result_ = Result::AlreadyRunning;
    else if (lock_->Held())
        result_ = Result::Acquired;
    else
        lock_.reset();  // no lock at all: run unguarded
}

NichtDoppeltStarten::~NichtDoppeltStarten() { release(); }

void NichtDoppeltStarten::release()
{
    // The file stays: removing it could let two starts lock two files.
    lock_.reset();
}

QString NichtDoppeltStarten::defaultLockPath()
{
    const QString env = qEnvironmentVariable("PENDRAKE_INSTANCE_LOCK");
    if (!env.isEmpty())
        return env;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("Pendrake.lock"));
    // The user id keeps each user's lock file apart in the shared /tmp.
    return QStringLiteral("/tmp/Pendrake-%1.lock").arg(::getuid());
}

QString NichtDoppeltStarten::warningText()
{
    return QStringLiteral("Achtung, Die Anwendung \"Pendrake\" läuft bereits!!!");
}

bool CheckSingleInstance(NichtDoppeltStarten &guard)
{
    // Acquired and NoGuard both let the start go on.
    if (!guard.alreadyRunning())
        return true;
    Dialogs::messageBox(nullptr, Dialogs::Kind::Warning, NichtDoppeltStarten::warningText(),
                        Dialogs::Ok);
    return false;
}
