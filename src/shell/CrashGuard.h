#pragma once
// Last-resort handling of failures.
//
// PendrakeApplication catches every exception that reaches Qt's event
// dispatch and hands its text to the installed handler (the main window's
// crash handler).  Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// cannot be recovered from; for them the text of every modified page is
// written to a recovery copy before the program dies:
//   <program folder>/Wiederherstellung/<name>.<pid>.<slot>.<ext>
// or, when that folder cannot be written,
//   <temp folder>/Pendrake-Wiederherstellung/<name>.<pid>.<slot>.<ext>
// (AppPaths::recoveryFallbackFolder: another user's folder of that name
// gives way to one named with the user id).
// The copies come from snapshots that the main window refreshes while the
// program runs (RecoveryStore); the signal handler only writes those bytes.
//
// Signals that ask the program to end (SIGTERM at a log-out or from kill,
// SIGHUP from a closed terminal, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGXCPU, SIGPWR) are no fault of the program: the event loop, also a
// dialog's, takes them, refreshes every modified page's snapshot from its
// live text, writes the copies and then ends the program by the same
// signal, without any question.  An event loop that does not come to it
// within StopGraceMs (a long job) leaves it to a watchdog thread, which
// writes the last snapshots; a file being written then (a save) is let
// finish first, and the event loop gets the grace period again after it.
// An exit() while the event loop runs (Qt's answer to a lost X connection)
// writes the copies from the live text on the way out; an ending signal
// that comes meanwhile leaves them to it.

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

class PendrakeApplication : public QApplication
{
public:
    PendrakeApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

namespace CrashGuard {

// Called with the exception's text for an exception that reached the event
// dispatch.  Without a handler the text goes to stderr and the program ends.
using ExceptionHandler = std::function<void(const QString &message)>;
void setExceptionHandler(ExceptionHandler handler);

// Runs the exception path as if an exception with this text had reached the
// event dispatch (the one place both routes share).
void handleUncaught(const QString &message);


// Calls `call` and turns any exception it throws into handleUncaught();
// returns false then.  The body of PendrakeApplication::notify.
template <typename F>
bool dispatchGuarded(F &&call)
{
    try {
        return call();
    } catch (const std::exception &e) {
        handleUncaught(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        handleUncaught(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

// Ends the program at once with exit code 0 (no settings or history files
// are written).  Tests replace it; an empty function restores the default.
void setTerminator(std::function<void()> terminator);
void terminate();

// True while the crash handler runs or after it ran.
bool crashing();
// Resets the flag (tests).
void resetCrashing();

// Installs the handlers of the fatal and the ending signals (once); an
// ending signal that the process ignores (nohup) stays ignored.  A write
// to a closed pipe or beyond the file-size limit ("ulimit -f") fails
// instead of ending the program; programs started from it get those
// signals' default actions.
void installSignalHandlers();
// Hands the ending signals to the event loops of this thread (once the
// application object exists).  Without it they end the program after
// StopGraceMs with the last snapshots.
void watchStopSignals();
constexpr int StopGraceMs = 2000;

// Refreshes the snapshot of every modified page from its live text (the
// main window's recovery controller sets it while it lives; empty: none).
void setLiveSnapshots(std::function<void()> refresh);

// Marks the time the event loop of this thread runs: an exit() meanwhile
// (from this thread or another) writes the recovery copies first.
void setEventLoopRunning(bool running);

} // namespace CrashGuard

// Fixed number of page slots whose last known text survives a fatal signal.
namespace RecoveryStore {

constexpr int kSlots = 64;

// Takes a free slot; -1 when all are in use.
int acquire();
// Forgets a slot's text and frees it.
void release(int slot);
// Replaces the slot's snapshot.  `name` is the page's file name or caption
// (only its file part is used); an empty `bytes` with modified == false
// clears the snapshot.
void update(int slot, const QString &name, const QByteArray &bytes, bool modified);
// The same with bytes that `fill` writes straight into the snapshot (at
// most `maxSize` of them; it returns how many), so that a snapshot costs
// one copy of a page's text.  The old snapshot is freed at once (unless
// the signal handler is writing), so a slot holds one copy at a time.
void updateWith(int slot, const QString &name, qsizetype maxSize,
                const std::function<qsizetype(char *data, qsizetype maxSize)> &fill);
// Drops every snapshot (after the user has decided about each page).
void clearAll();

// Folder of the recovery copies, and its fallback.
QString folder();
QString fallbackFolder();

// The file name of a slot's recovery copy: <name>.<pid>.<slot>.<ext>, in
// the file system's encoding.  A name too long for the file system (more
// than NAME_MAX bytes in all) is shortened, never inside a character;
// process, slot and extension stay.
QByteArray fileNameFor(const QString &name, int slot);

struct WriteCounts {
    int written = 0;            // into folder()
    int writtenToFallback = 0;  // into fallbackFolder()
    int lost = 0;               // in neither
};

// Writes every modified snapshot to its file.  Async-signal-safe: used by
// the signal handler, callable from normal code too.  Returns the number of
// copies written; `counts` gets where they went and how many were lost.
int writeAll(WriteCounts *counts = nullptr);
// writeAll, then one line on stderr per outcome: how many copies went to
// which folder, how many could not be written (or that there was nothing
// to write).  Async-signal-safe.
WriteCounts writeAllAndReport();

} // namespace RecoveryStore
