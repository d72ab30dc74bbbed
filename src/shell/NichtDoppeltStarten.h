#pragma once
// Single-instance guard: a per-user lock named "Pendrake", held for the whole
// run.  It is the kit's instance lock (TKitInstanceMutex) on the program's
// own lock file, which the system releases when the holding process ends in
// whatever way, so a crashed instance never blocks the next start.

#include <QString>

#include <memory>

class TKitInstanceMutex;

class NichtDoppeltStarten
{
public:
    enum class Result {
        Acquired,        // we are the only instance and hold the lock
        AlreadyRunning,  // another instance holds the lock
        NoGuard,         // the lock could not be created at all: run unguarded
    };

    // Takes the lock at `lockPath` (default: defaultLockPath()).
    explicit NichtDoppeltStarten(const QString &lockPath = defaultLockPath());
    ~NichtDoppeltStarten();
    NichtDoppeltStarten(const NichtDoppeltStarten &) = delete;
    NichtDoppeltStarten &operator=(const NichtDoppeltStarten &) = delete;

    Result result() const { return result_; }
    bool alreadyRunning() const { return result_ == Result::AlreadyRunning; }
    QString lockPath() const { return path_; }

    // Gives the lock up (also done by the destructor).
    void release();

    // $PENDRAKE_INSTANCE_LOCK when set; else "Pendrake.lock" in
    // $XDG_RUNTIME_DIR; else /tmp/Pendrake-<uid>.lock.
    static QString defaultLockPath();

    // The warning shown to a refused second instance.
    static QString warningText();

private:
    QString path_;
    std::unique_ptr<TKitInstanceMutex> lock_;
    Result result_ = Result::NoGuard;
};

// Start check of the program: takes the guard; when another instance runs,
// shows the warning (warning box, OK) and returns false.
bool CheckSingleInstance(NichtDoppeltStarten &guard);
