#include "shell/CrashGuard.h"

#include "base/Paths.h"

#include "base/AppPaths.h"
#include "base/FileIO.h"
#include "base/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <climits>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// --- exception path ---------------------------------------------------------

namespace {
CrashGuard::ExceptionHandler &exceptionHandler()
{
    static CrashGuard::ExceptionHandler h;
    return h;
}
std::atomic<bool> g_crashing{false};
} // namespace

PendrakeApplication::PendrakeApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool PendrakeApplication::notify(QObject *receiver, QEvent *event)
{
    return CrashGuard::dispatchGuarded([&] { return QApplication::notify(receiver, event); });
}

namespace CrashGuard {

namespace {
std::function<void()> &terminator()
{
    static std::function<void()> t;
    return t;
}
} // namespace

void setTerminator(std::function<void()> t) { terminator() = std::move(t); }

void terminate()
{
    if (terminator()) {
        terminator()();
        return;
    }
    std::fflush(nullptr);
    _exit(0);
}

void setExceptionHandler(ExceptionHandler handler) { exceptionHandler() = std::move(handler); }

void handleUncaught(const QString &message)
{
    // A second exception while the first is handled (for instance from a
    // page's save during the crash path) must not start the path again.
    if (g_crashing.exchange(true))
        return;
    if (exceptionHandler()) {
        try {
            exceptionHandler()(message);
            return;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "Pendrake: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    RecoveryStore::writeAllAndReport();
    terminate();
}

bool crashing() { return g_crashing.load(); }
void resetCrashing() { g_crashing = false; }

} // namespace CrashGuard

// --- recovery snapshots -----------------------------------------------------

namespace {

// One snapshot: paths and bytes in one block, so the signal handler needs
// nothing but the pointer.  An empty path is one that did not fit: nothing
// is written there.
struct Snapshot {
    char path[PATH_MAX];
    char fallbackPath[PATH_MAX];
    size_t size;
    char data[1];
};

struct Slot {
    std::atomic<bool> used{false};
    std::atomic<Snapshot *> current{nullptr};
    // Where this run last wrote the slot's copy (`wroteTo`) for which
    // snapshot path (`wroteFor`): a later write of the same copy replaces
    // it, while a file of that name left by an earlier run (whose process
    // had the same number) is never written over.
    char wroteFor[PATH_MAX];
    char wroteTo[PATH_MAX];
};

// Set by the signal handler before it reads any snapshot: from then on no
// snapshot is freed (the program is ending anyway).
std::atomic<bool> g_handlerReading{false};

// Puts `fresh` (or nothing) in place of the slot's snapshot and frees the old
// one - unless the handler may be reading it.  With both steps sequentially
// consistent, a handler that read the old pointer had raised its flag before
// the exchange, so the check after the exchange sees it.
void publish(Slot &s, Snapshot *fresh)
{
    Snapshot *old = s.current.exchange(fresh);
    if (!g_handlerReading.load())
        std::free(old);
}

Slot g_slots[RecoveryStore::kSlots];
char g_dir[PATH_MAX];
char g_fallbackDir[PATH_MAX];

// Copies the path whole, or leaves `dst` empty when it does not fit: a cut
// path would name another file.
void copyPath(char *dst, size_t cap, const QByteArray &src)
{
    const size_t n = static_cast<size_t>(src.size());
    if (n >= cap || std::memchr(src.constData(), '\0', n)) {
        dst[0] = '\0';
        return;
    }
    std::memcpy(dst, src.constData(), n);
    dst[n] = '\0';
}

bool writeBytes(int fd, const char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

// The decimal digits of n at `out` (room for 20); returns their count.
size_t formatCount(char *out, int n)
{
    char digits[20];
    size_t len = 0;
    unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
    do {
        digits[len++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && len < sizeof digits);
    for (size_t i = 0; i < len; ++i)
        out[i] = digits[len - 1 - i];
    return len;
}

// `path` with "-<n>" before the extension of its file part, into `out`
// (PATH_MAX); false when that does not fit.
bool numberedPath(char *out, const char *path, int n)
{
    const size_t len = std::strlen(path);
    const char *slash = std::strrchr(path, '/');
    const char *file = slash ? slash + 1 : path;
    const char *dot = std::strrchr(file, '.');
    const size_t head = dot && dot != file ? static_cast<size_t>(dot - path) : len;
    char digits[24];
    digits[0] = '-';
    const size_t nd = 1 + formatCount(digits + 1, n);
    if (len + nd >= PATH_MAX)
        return false;
    std::memcpy(out, path, head);
    std::memcpy(out + head, digits, nd);
    std::memcpy(out + head + nd, path + head, len - head);
    out[len + nd] = '\0';
    return true;
}

// `path` with `suffix` appended, into `out` (PATH_MAX); false when that
// does not fit.
bool suffixedPath(char *out, const char *path, const char *suffix)
{
    const size_t len = std::strlen(path);
    const size_t add = std::strlen(suffix);
    if (len + add >= PATH_MAX)
        return false;
    std::memcpy(out, path, len);
    std::memcpy(out + len, suffix, add + 1);
    return true;
}

// Writes the bytes to a new file or over the file at `target` (`flags`);
// false, with the file left as the write left it, when they are not all
// written.
bool writeTo(const char *target, int flags, const char *data, size_t size)
{
    const int fd = ::open(target, O_WRONLY | O_CREAT | flags, 0644);
    if (fd < 0)
        return false;
    const bool whole = writeBytes(fd, data, size);
    return ::close(fd) == 0 && whole;
}

// Writes a slot's copy to `path`.  A copy this run wrote there before is
// replaced only once the new one is whole beside it.  Else the copy is a
// new file - `path` itself or, where a file of that name is there already
// (an earlier run's copy, of a process with the same number), the first
// free "-2", "-3" ... beside it - and a copy that cannot be written whole
// keeps what it holds under a name that says so (".unvollstaendig"), so
// that no cut text passes for a copy.
bool writeFile(Slot &slot, const char *path, const char *data, size_t size)
{
    if (!path[0])
        return false;
    char target[PATH_MAX];
    if (std::strcmp(slot.wroteFor, path) == 0) {
        char fresh[PATH_MAX];
        if (!suffixedPath(fresh, slot.wroteTo, "~"))
            return writeTo(slot.wroteTo, O_TRUNC, data, size);
        if (writeTo(fresh, O_TRUNC, data, size) && ::rename(fresh, slot.wroteTo) == 0)
            return true;
        ::unlink(fresh);
        return false;
    }
    std::memcpy(target, path, std::strlen(path) + 1);
    int fd = -1;
    for (int n = 2; n <= 1000; ++n) {
        fd = ::open(target, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST || !numberedPath(target, path, n))
            break;
    }
    if (fd < 0)
        return false;
    const bool whole = writeBytes(fd, data, size);
    if (::close(fd) != 0 || !whole) {
        char cut[PATH_MAX];
        if (suffixedPath(cut, target, ".unvollstaendig"))
            ::rename(target, cut);
        return false;
    }
    std::memcpy(slot.wroteTo, target, sizeof target);
    std::memcpy(slot.wroteFor, path, std::strlen(path) + 1);
    return true;
}

} // namespace

QByteArray RecoveryStore::fileNameFor(const QString &name, int slot)
{
    return AppPaths::recoveryFileName(name, QByteArray::number(slot + 1), NAME_MAX);
}

namespace {
// Writes to stderr piece by piece (async-signal-safe).
void say(const char *s, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(2, s + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        done += static_cast<size_t>(w);
    }
}
void say(const char *s) { say(s, std::strlen(s)); }
void say(int n)
{
    char digits[20];
    say(digits, formatCount(digits, n));
}

volatile sig_atomic_t g_inSignal = 0;

void onFatalSignal(int sig)
{
    if (!g_inSignal) {
        g_inSignal = 1;
        g_handlerReading = true;
        say("Pendrake: schwerer Fehler.\n");
        RecoveryStore::writeAllAndReport();
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// --- signals that ask the program to end -------------------------------------

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPWR};
// How long the event loop may keep the copies waiting once it has them in
// hand, before the signal ends the program all the same.
constexpr int kStopWritingMs = 30000;

// The first ending signal; later ones change nothing.
std::atomic<int> g_stopSignal{0};
// Who writes the copies of a program that ends without asking: the event
// loop or the watchdog (for an ending signal), or the exit hook (for an
// exit()).  The first to claim it writes them and ends the program; the
// others leave the copies to it, so that no two write the same file.
enum EndWriter { NoWriter, EventLoopWriter, WatchdogWriter, ExitHookWriter };
std::atomic<int> g_endWriter{NoWriter};

bool claimCopies(EndWriter writer)
{
    int none = NoWriter;
    return g_endWriter.compare_exchange_strong(none, writer);
}
int g_stopPipe[2] = {-1, -1};
sem_t g_stopSemaphore;

std::function<void()> &liveSnapshots()
{
    static std::function<void()> f;
    return f;
}

void onStopSignal(int sig)
{
    int none = 0;
    if (!g_stopSignal.compare_exchange_strong(none, sig))
        return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t w = ::write(g_stopPipe[1], &byte, 1);
    ::sem_post(&g_stopSemaphore);
    errno = saved;
}

// Ends the program by the signal's own action, as if it had not been caught.
[[noreturn]] void endBySignal(int sig)
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    _exit(128 + sig);
}

void sayStop(int sig)
{
    say("Pendrake: Signal ");
    say(sig);
    say(" empfangen, das Programm wird beendet.\n");
}

void sleepMs(int ms)
{
    timespec left{ms / 1000, long(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Waits for an ending signal; when the event loop has not taken it within
// the grace period, writes the last snapshots and ends the program.
void stopWatchdog()
{
    while (::sem_wait(&g_stopSemaphore) != 0) {
    }
    const int sig = g_stopSignal.load();
    sleepMs(CrashGuard::StopGraceMs);
    // A file being written meanwhile (a save holds the event loop) is let
    // finish - for as long as the event loop would be given to write the
    // copies - and the event loop gets the grace period again after it.
    for (int waited = 0; FileIO::writing() && g_endWriter.load() == NoWriter && waited < kStopWritingMs; waited += 50) {
        sleepMs(50);
        if (!FileIO::writing())
            sleepMs(CrashGuard::StopGraceMs);
    }
    if (claimCopies(WatchdogWriter)) {
        g_handlerReading = true;
        sayStop(sig);
        RecoveryStore::writeAllAndReport();
        endBySignal(sig);
    }
    // The event loop or an exit() writes the copies and ends the program;
    // should it never get there, the signal still ends it.
    sleepMs(kStopWritingMs);
    endBySignal(sig);
}

// The event loop's side: fresh copies from the live pages, then the end.
void onStopRequested()
{
    char buffer[16];
    while (::read(g_stopPipe[0], buffer, sizeof buffer) > 0) {
    }
    const int sig = g_stopSignal.load();
    if (sig == 0 || !claimCopies(EventLoopWriter))
        return;
    sayStop(sig);
    if (liveSnapshots()) {
        try {
            liveSnapshots()();
        } catch (...) {
        }
    }
    RecoveryStore::writeAllAndReport();
    std::fflush(nullptr);
    endBySignal(sig);
}

// --- an exit() while the event loop runs --------------------------------------

std::atomic<bool> g_loopRunning{false};
pthread_t g_loopThread;

void onExitWhileRunning()
{
    if (!g_loopRunning.exchange(false))
        return;
    if (!claimCopies(ExitHookWriter)) {
        // An ending signal's copies are being written; the signal ends the
        // program once they are.
        sleepMs(kStopWritingMs);
        return;
    }
    say("Pendrake: das Programm endet unerwartet.\n");
    if (!::pthread_equal(::pthread_self(), g_loopThread) || !liveSnapshots()) {
        // The pages belong to a thread that still runs: only the snapshots.
        g_handlerReading = true;
        RecoveryStore::writeAllAndReport();
        return;
    }
    // The last snapshots first, which need no live object; then the live
    // text over them.
    RecoveryStore::writeAll();
    try {
        liveSnapshots()();
    } catch (...) {
    }
    RecoveryStore::writeAllAndReport();
}

} // namespace

namespace CrashGuard {

void installSignalHandlers()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Own stack, so that a stack overflow can still be handled.
    static char altStack[1 << 16];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    // Resolve the folders now; the handler cannot.
    RecoveryStore::folder();
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction sa {};
        sa.sa_handler = onFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }

    // A write to a closed pipe or socket (stderr read by a program that has
    // gone) fails with EPIPE, and one beyond the size the program may write
    // ("ulimit -f") with EFBIG, like one on a full disk, instead of ending
    // the program on the spot; the program says why.  A handler, not
    // SIG_IGN, so that the programs of the Tools menu start with the
    // defaults.
    for (int sig : {SIGPIPE, SIGXFSZ}) {
        struct sigaction sa {};
        if (::sigaction(sig, nullptr, &sa) == 0 && sa.sa_handler == SIG_DFL) {
            sa.sa_handler = [](int) {};
            sigemptyset(&sa.sa_mask);
            sa.sa_flags = SA_RESTART;
            ::sigaction(sig, &sa, nullptr);
        }
    }

    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0 || ::sem_init(&g_stopSemaphore, 0, 0) != 0)
        return;
    std::thread(stopWatchdog).detach();
    for (int sig : kStopSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
}

void watchStopSignals()
{
    static QSocketNotifier *notifier = nullptr;
    if (notifier || g_stopPipe[0] < 0 || !QCoreApplication::instance())
        return;
    notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    // A signal that came before the notifier has left its byte in the pipe.
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { onStopRequested(); });
}

void setLiveSnapshots(std::function<void()> refresh) { liveSnapshots() = std::move(refresh); }

void setEventLoopRunning(bool running)
{
    static bool registered = false;
    if (running && !registered) {
        registered = true;
        // What the handler uses is made before it is registered, so that
        // it is destroyed only after the handler ran.
        liveSnapshots();
        RecoveryStore::folder();
        std::atexit(onExitWhileRunning);
    }
    g_loopThread = ::pthread_self();
    g_loopRunning = running;
}

} // namespace CrashGuard

namespace RecoveryStore {

namespace {
// Both folders in the file system's encoding, also kept where the signal
// handler finds them (it cannot resolve them).
struct Folders {
    QByteArray dir;
    QByteArray fallback;
};
Folders resolveFolders()
{
    Folders f{QFile::encodeName(AppPaths::recoveryFolder()), QFile::encodeName(AppPaths::recoveryFallbackFolder())};
    copyPath(g_dir, sizeof g_dir, f.dir);
    copyPath(g_fallbackDir, sizeof g_fallbackDir, f.fallback);
    return f;
}
} // namespace

QString folder()
{
    return QFile::decodeName(resolveFolders().dir);
}

QString fallbackFolder()
{
    return AppPaths::recoveryFallbackFolder();
}

int acquire()
{
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (g_slots[i].used.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

void release(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    update(slot, QString(), QByteArray(), false);
    // The next page in the slot writes a copy of its own.
    g_slots[slot].wroteFor[0] = '\0';
    g_slots[slot].used = false;
}

void update(int slot, const QString &name, const QByteArray &bytes, bool modified)
{
    if (slot < 0 || slot >= kSlots)
        return;
    if (!modified) {
        publish(g_slots[slot], nullptr);
        return;
    }
    updateWith(slot, name, bytes.size(), [&bytes](char *data, qsizetype) {
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        return bytes.size();
    });
}

void updateWith(int slot, const QString &name, qsizetype maxSize,
                const std::function<qsizetype(char *data, qsizetype maxSize)> &fill)
{
    if (slot < 0 || slot >= kSlots)
        return;
    auto *fresh = static_cast<Snapshot *>(std::malloc(sizeof(Snapshot) + static_cast<size_t>(maxSize)));
    if (fresh) {
        const Folders folders = resolveFolders();
        const QByteArray file = fileNameFor(name, slot);
        copyPath(fresh->path, sizeof fresh->path, folders.dir + '/' + file);
        copyPath(fresh->fallbackPath, sizeof fresh->fallbackPath, folders.fallback + '/' + file);
        fresh->size = static_cast<size_t>(std::clamp<qsizetype>(fill(fresh->data, maxSize), 0, maxSize));
    }
    publish(g_slots[slot], fresh);
}

void clearAll()
{
    for (int i = 0; i < kSlots; ++i) {
        if (g_slots[i].current.load())
            update(i, QString(), QByteArray(), false);
    }
}

int writeAll(WriteCounts *counts)
{
    WriteCounts c;
    bool madeDir = false, madeFallback = false;
    for (Slot &s : g_slots) {
        const Snapshot *snap = s.current.load();
        if (!snap)
            continue;
        if (!madeDir) {
            if (g_dir[0])
                ::mkdir(g_dir, 0755);
            madeDir = true;
        }
        if (writeFile(s, snap->path, snap->data, snap->size)) {
            ++c.written;
            continue;
        }
        if (!madeFallback) {
            if (g_fallbackDir[0])
                ::mkdir(g_fallbackDir, 0700);
            madeFallback = true;
        }
        if (writeFile(s, snap->fallbackPath, snap->data, snap->size))
            ++c.writtenToFallback;
        else
            ++c.lost;
    }
    if (counts)
        *counts = c;
    return c.written + c.writtenToFallback;
}

WriteCounts writeAllAndReport()
{
    WriteCounts c;
    writeAll(&c);
    if (c.written + c.writtenToFallback + c.lost == 0)
        say("Pendrake: keine veraenderten Seiten zu sichern.\n");
    if (c.written > 0) {
        say("Pendrake: ");
        say(c.written);
        say(" veraenderte Seite(n) nach ");
        say(g_dir);
        say(" geschrieben.\n");
    }
    if (c.writtenToFallback > 0) {
        say("Pendrake: ");
        say(c.writtenToFallback);
        say(" veraenderte Seite(n) nach ");
        say(g_fallbackDir);
        say(" geschrieben.\n");
    }
    if (c.lost > 0) {
        say("Pendrake: ");
        say(c.lost);
        say(" veraenderte Seite(n) konnten NICHT gesichert werden.\n");
    }
    return c;
}

} // namespace RecoveryStore
