#include "shell/CrashGuard.h"

#include "base/Paths.h"

#include "base/TextCodec.h"
#include "base/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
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
    RecoveryStore::writeAll();
    terminate();
}

bool crashing() { return g_crashing.load(); }
void resetCrashing() { g_crashing = false; }

} // namespace CrashGuard

// --- recovery snapshots -----------------------------------------------------

namespace {

// One snapshot: paths and bytes in one block, so the signal handler needs
// nothing but the pointer.
struct Snapshot {
    char path[1024];
    char fallbackPath[1024];
    size_t size;
    char data[1];
};

struct Slot {
    std::atomic<bool> used{false};
    std::atomic<Snapshot *> current{nullptr};
    Snapshot *retired = nullptr;  // freed at the next update, never under the handler
};

Slot g_slots[RecoveryStore::kSlots];
char g_dir[1024];
char g_fallbackDir[1024];

void copyPath(char *dst, size_t cap, const QByteArray &src)
{
    const size_t n = std::min(static_cast<size_t>(src.size()), cap - 1);
    std::memcpy(dst, src.constData(), n);
    dst[n] = '\0';
}

bool writeFile(const char *path, const char *data, size_t size)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return ::close(fd) == 0;
}

QString fileNameFor(const QString &name, int slot)
{
    QString file = FilePart(name);
    file.remove(QLatin1Char('*'));
    file.remove(QLatin1Char(':'));
    if (file.trimmed().isEmpty())
        file = QStringLiteral("unbekannt.scp");
    const QFileInfo fi(file);
    QString base = fi.completeBaseName();
    QString ext = fi.suffix();
    if (base.isEmpty())
        base = file;
    if (ext.isEmpty())
        ext = QStringLiteral("scp");
    return QStringLiteral("%1.%2.%3.%4").arg(base).arg(::getpid()).arg(slot + 1).arg(ext);
}

volatile sig_atomic_t g_inSignal = 0;

void onFatalSignal(int sig)
{
    if (!g_inSignal) {
        g_inSignal = 1;
        RecoveryStore::writeAll();
        static const char msg[] = "Pendrake: schwerer Fehler, veraenderte Seiten wurden nach Wiederherstellung geschrieben.\n";
        ssize_t ignored = ::write(2, msg, sizeof msg - 1);
        (void)ignored;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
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
}

} // namespace CrashGuard

namespace RecoveryStore {

QString folder()
{
    const QString dir = QDir(AppPaths::programDir()).filePath(QStringLiteral("Wiederherstellung"));
    copyPath(g_dir, sizeof g_dir, QFile::encodeName(dir));
    copyPath(g_fallbackDir, sizeof g_fallbackDir, QFile::encodeName(fallbackFolder()));
    return dir;
}

QString fallbackFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("Pendrake-Wiederherstellung"));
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
    std::free(g_slots[slot].retired);
    g_slots[slot].retired = nullptr;
    g_slots[slot].used = false;
}

void update(int slot, const QString &name, const QByteArray &bytes, bool modified)
{
    if (slot < 0 || slot >= kSlots)
        return;
    Slot &s = g_slots[slot];
    Snapshot *fresh = nullptr;
    if (modified) {
        fresh = static_cast<Snapshot *>(std::malloc(sizeof(Snapshot) + static_cast<size_t>(bytes.size())));
        if (fresh) {
            const QString dir = folder();
            const QString file = fileNameFor(name, slot);
            copyPath(fresh->path, sizeof fresh->path, QFile::encodeName(QDir(dir).filePath(file)));
            copyPath(fresh->fallbackPath, sizeof fresh->fallbackPath,
                     QFile::encodeName(QDir(fallbackFolder()).filePath(file)));
            fresh->size = static_cast<size_t>(bytes.size());
            std::memcpy(fresh->data, bytes.constData(), fresh->size);
        }
    }
    Snapshot *old = s.current.exchange(fresh);
    std::free(s.retired);
    s.retired = old;
}

void clearAll()
{
    for (int i = 0; i < kSlots; ++i) {
        if (g_slots[i].current.load())
            update(i, QString(), QByteArray(), false);
    }
}

int writeAll()
{
    int written = 0;
    bool madeDir = false, madeFallback = false;
    for (Slot &s : g_slots) {
        const Snapshot *snap = s.current.load();
        if (!snap)
            continue;
        if (!madeDir) {
            ::mkdir(g_dir, 0755);
            madeDir = true;
        }
        if (writeFile(snap->path, snap->data, snap->size)) {
            ++written;
            continue;
        }
        if (!madeFallback) {
            ::mkdir(g_fallbackDir, 0700);
            madeFallback = true;
        }
        if (writeFile(snap->fallbackPath, snap->data, snap->size))
            ++written;
    }
    return written;
}

} // namespace RecoveryStore
