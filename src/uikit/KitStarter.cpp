#include "uikit/KitStarter.h"

#include "uikit/KitDateTime.h"
#include "uikit/KitTimers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// ---------------------------------------------------------------------------
// Children

// Every process the starters make is a child of this program until it is
// reaped.  The reaper collects the ended ones in the background (twice a
// second while any is left), so none stays behind as a zombie, whoever
// still keeps a handle to it.  Without an application object children are
// reaped only when a starter lets go of them.
class KitChildReaper
{
public:
    static KitChildReaper &instance()
    {
        static KitChildReaper reaper;
        return reaper;
    }

    void Track(pid_t pid)
    {
        pids_.push_back(pid);
        if (!timer_ && QCoreApplication::instance()) {
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setInterval(500);
            QObject::connect(timer_, &QTimer::timeout, [] { KitChildReaper::instance().Reap(); });
        }
        if (timer_ && !timer_->isActive())
            timer_->start();
    }

    // Reaps the children that have ended.
    void Reap()
    {
        pids_.erase(std::remove_if(pids_.begin(), pids_.end(),
                                   [](pid_t pid) {
                                       const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    pids_.end());
        if (pids_.empty() && timer_)
            timer_->stop();
    }

private:
    std::vector<pid_t> pids_;
    QPointer<QTimer> timer_;
};

// A handle to a process: a file descriptor that turns readable when the
// process ends, whoever reaps it.  -1 when the system has none.
int openProcessHandle(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        return int(fd);
    }
#else
    Q_UNUSED(pid);
#endif
    return -1;
}

// Whether the process has ended; with Block, waits for it.  Without a
// handle the child itself is asked (and reaped).
bool processEnded(pid_t pid, int handle, bool block)
{
    for (;;) {
        int r;
        if (handle >= 0) {
            pollfd p{handle, POLLIN, 0};
            r = ::poll(&p, 1, block ? -1 : 0);
        } else {
            r = ::waitpid(pid, nullptr, block ? 0 : WNOHANG);
        }
        if (r >= 0)
            return r > 0;
        if (errno != EINTR)
            return true;  // nothing left to wait for
    }
}

// ---------------------------------------------------------------------------
// Result numbers

int resultFromErrno(int error)
{
    using namespace KitStartResult;
    switch (error) {
    case 0:
        return Started;
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return AccessDenied;
    case ENOMEM:
    case E2BIG:
        return OutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
        return BadFormat;
    case ETXTBSY:
        return SharingViolation;
    default:  // EAGAIN, EMFILE, ENFILE, EIO ...: the system ran short
        return OutOfResources;
    }
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// Started when Path names something, else why not: a missing last part is
// "file not found", a missing folder on the way "path not found".
int probePath(const QString &path, struct stat &st)
{
    if (::stat(encoded(path).constData(), &st) == 0)
        return KitStartResult::Started;
    const int error = errno;
    if (error == ENOENT && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return KitStartResult::PathNotFound;
    return resultFromErrno(error);
}

// A file the system runs as a program: executable, and a binary or a
// script with its interpreter line.  Other files, even with the execute
// bit (as everything on a Windows partition has), are documents.
bool isProgram(const QString &path, const struct stat &st)
{
    if (!S_ISREG(st.st_mode) || ::access(encoded(path).constData(), X_OK) != 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;  // cannot be read, only run: let the system decide
    const QByteArray head = f.read(4);
    return head.startsWith("#!") || head == QByteArray("\x7f" "ELF", 4);
}

// The scheme of an address ("https", "mailto" ...), or empty.  One letter
// is a drive, not a scheme.
QString schemeOf(const QString &command)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = scheme.match(command);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isFileScheme(const QString &scheme) { return scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0; }

// Schemes are case-insensitive, but the desktop's opener looks up its
// handler by the name as given ("Mailto:" would find none).
QString withLowerScheme(const QString &address, const QString &scheme)
{
    return scheme.toLower() + address.mid(scheme.size());
}

// The folder part of a path: everything up to and including its last "/".
QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// The second that DateTime falls in, as a number that grows with time.
qint64 secondKey(double dateTime)
{
    int y, m, d, h, n, s, ms;
    KitDecodeDate(dateTime, y, m, d);
    KitDecodeTime(dateTime, h, n, s, ms);
    return ((((qint64(y) * 100 + m) * 100 + d) * 100 + h) * 100 + n) * 100 + s;
}

} // namespace

// ---------------------------------------------------------------------------

QStringList KitSplitCommandLine(const QString &Line)
{
    QStringList args;
    QString arg;
    bool begun = false;   // an argument is being collected, perhaps an empty ""
    bool quoted = false;
    qsizetype slashes = 0;  // backslashes waiting to see what follows them
    const qsizetype n = Line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Line.at(i);
        if (c == QLatin1Char('\\')) {
            ++slashes;
            begun = true;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Before a quote, backslashes come in pairs; an odd one out
            // makes the quote a character of the argument.
            arg += QString(slashes / 2, QLatin1Char('\\'));
            const bool literal = slashes % 2 == 1;
            slashes = 0;
            begun = true;
            if (literal) {
                arg += c;
            } else if (quoted && i + 1 < n && Line.at(i + 1) == QLatin1Char('"')) {
                arg += c;  // "" inside quotes
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        arg += QString(slashes, QLatin1Char('\\'));
        slashes = 0;
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (begun)
                args << arg;
            arg.clear();
            begun = false;
            continue;
        }
        arg += c;
        begun = true;
    }
    arg += QString(slashes, QLatin1Char('\\'));
    if (begun)
        args << arg;
    return args;
}

QString KitQuoteArgument(const QString &Arg)
{
    const bool plain = !Arg.isEmpty() && !Arg.contains(QLatin1Char(' ')) && !Arg.contains(QLatin1Char('\t'))
                       && !Arg.contains(QLatin1Char('"'));
    if (plain)
        return Arg;   // backslashes not before a quote are plain characters
    QString out = QStringLiteral("\"");
    qsizetype slashes = 0;
    for (const QChar c : Arg) {
        if (c == QLatin1Char('\\')) {
            ++slashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // 2n+1 backslashes: n of them, and the quote as a character.
            out += QString(2 * slashes + 1, QLatin1Char('\\'));
        } else {
            out += QString(slashes, QLatin1Char('\\'));
        }
        slashes = 0;
        out += c;
    }
    // Before the closing quote, backslashes come in pairs.
    out += QString(2 * slashes, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

QString KitJoinCommandLine(const QStringList &Args)
{
    QStringList quoted;
    quoted.reserve(Args.size());
    for (const QString &a : Args)
        quoted << KitQuoteArgument(a);
    return quoted.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------------------
// TKitStarter

KIT_IMPLEMENT_CLASS(TKitStarter)

void TKitStarter::DeclareProperties(TKitClassBuilder<TKitStarter> &c)
{
    using T = TKitStarter;
    c.Enum("StartOperation", &T::StartOperation, &T::SetStartOperation,
           {"smOpen", "smPrint", "smExplore", "smEdit", "smProperties"})
        .Default(smOpen);
    c.Enum("StartOption", &T::StartOption, &T::SetStartOption,
           {"soSW_HIDE", "soSW_MAXIMIZE", "soSW_MINIMIZE", "soSW_RESTORE", "soSW_SHOW", "soSW_SHOWMAXIMIZED",
            "soSW_SHOWMINIMIZED", "soSW_SHOWMINNOACTIVE", "soSW_SHOWNA", "soSW_SHOWNORMAL"})
        .Default(soSW_SHOW);
    c.String("Command", &T::Command, &T::SetCommand);
    c.String("Parameters", &T::Parameters, &T::SetParameters);
    c.String("DefaultDir", &T::DefaultDir, &T::SetDefaultDir);
    c.Boolean("AutoStart", &T::AutoStart, &T::SetAutoStart).Default(false);
    c.Object("StartTime", &T::StartTime);
    c.Boolean("Wait", &T::Wait, &T::SetWait).Default(false);
    c.Boolean("UseGlobalTimer", &T::UseGlobalTimer, &T::SetUseGlobalTimer).Default(false);
}

TKitStarter::TKitStarter(QObject *Owner)
    : TKitCustomComponent(Owner), startTime_(std::make_unique<TKitDateTime>())
{
    autoTimer_ = std::make_unique<TKitTimer>(1000, false, false, [this](TKitTimer *) {
        if (!IsDesigning())
            AutoStartCheck(KitNow());
    });
}

TKitStarter::~TKitStarter()
{
    Destroying();
    autoTimer_.reset();
    endWatch();
    closeHandle();
}

QString TKitStarter::GetString(int Index) const
{
    return Index >= 0 && Index < 3 ? strings_[Index] : QString();
}

void TKitStarter::SetString(int Index, const QString &Value)
{
    if (Index < 0 || Index >= 3 || strings_[Index] == Value)
        return;
    strings_[Index] = Value;
}

void TKitStarter::SetAutoStart(bool Value)
{
    if (autoStart_ == Value)
        return;
    autoStart_ = Value;
    // A start time that has passed when the check is switched on never
    // starts: the checks count from now.
    lastAutoCheck_ = secondKey(KitNow());
    autoTimer_->SetInterval(1000);
    autoTimer_->SetEnabled(Value);
}

void TKitStarter::SetStartTime(const TKitDateTime *Value)
{
    if (Value)
        startTime_->Assign(Value);
}

void TKitStarter::SetUseGlobalTimer(bool Value)
{
    if (useGlobalTimer_ == Value)
        return;
    useGlobalTimer_ = Value;
    autoTimer_->SetUseGlobalTimer(Value);
}

void TKitStarter::AutoStartCheck(double Now)
{
    if (!autoStart_)
        return;
    // Every second from the previous check to this one counts, so a late
    // tick still starts and two ticks in the same second start only once.
    const qint64 previous = lastAutoCheck_;
    const qint64 now = secondKey(Now);
    const qint64 at = secondKey(startTime_->Value());
    lastAutoCheck_ = now;
    if (previous < at && at <= now)
        Execute();
}

void TKitStarter::closeHandle()
{
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pidfd_ = -1;
    pid_ = 0;
    KitChildReaper::instance().Reap();
}

void TKitStarter::endWatch()
{
    // Freed from inside its own tick too: the timer allows that.
    watch_.reset();
}

void TKitStarter::watchTick()
{
    if (pid_ != 0 && !processEnded(pid_t(pid_), pidfd_, false))
        return;
    closeHandle();
    endWatch();
    if (OnFinished) {
        const TKitNotifyEvent handler = OnFinished;
        handler(this);
    }
}

bool TKitStarter::Execute()
{
    // The watch of an earlier start ends with its handle: it would report
    // that process, not this one.
    endWatch();
    closeHandle();
    if (OnBeforeStart) {
        const TKitNotifyEvent handler = OnBeforeStart;
        handler(this);
    }
    const int result = start();
    const bool started = KitStartSucceeded(result);
    if (started) {
        if (OnFinished)
            watch_ = std::make_unique<TKitTimer>(500, useGlobalTimer_, true, [this](TKitTimer *) { watchTick(); });
        if (wait_ && pid_ != 0) {
            processEnded(pid_t(pid_), pidfd_, true);
            KitChildReaper::instance().Reap();
        }
    } else {
        errorCode_ = result;
        if (OnError) {
            const TKitNotifyEvent handler = OnError;
            handler(nullptr);
        }
    }
    if (OnAfterStart) {
        const TKitNotifyEvent handler = OnAfterStart;
        handler(this);
    }
    return started;
}

int TKitStarter::start()
{
    using namespace KitStartResult;
    QString command = Command();
    const QString dir = DefaultDir();
    const QString scheme = schemeOf(command);

    if (operation_ == smExplore) {
        // The folder the command lies in; nothing more goes along.
        const QString folder = folderPart(command);
        const QString folderScheme = schemeOf(folder);
        if (folder.isEmpty())
            return FileNotFound;
        if (!folderScheme.isEmpty() && !isFileScheme(folderScheme))
            return openThroughDesktop(withLowerScheme(folder, folderScheme), QString());
        const QString local = folderScheme.isEmpty() ? folder : QUrl(folder).toLocalFile();
        struct stat st {};
        const int probe = probePath(local, st);
        if (!KitStartSucceeded(probe) || !S_ISDIR(st.st_mode))
            return probe == FileNotFound || KitStartSucceeded(probe) ? PathNotFound : probe;
        return openThroughDesktop(QFileInfo(local).absoluteFilePath(), QString());
    }

    if (command.isEmpty())
        return FileNotFound;

    // The working folder must be there: a program must not run elsewhere.
    if (!dir.isEmpty()) {
        struct stat st {};
        const int probe = probePath(dir, st);
        if (!KitStartSucceeded(probe))
            return probe == FileNotFound ? PathNotFound : probe;
        if (!S_ISDIR(st.st_mode))
            return PathNotFound;
    }
    const QDir base = dir.isEmpty() ? QDir::current() : QDir(dir);

    // A local file whose name merely looks like an address stays a file.
    if (!scheme.isEmpty() && !isFileScheme(scheme) && !QFileInfo::exists(base.absoluteFilePath(command))) {
        if (operation_ != smOpen)
            return NoAssociation;
        return openThroughDesktop(withLowerScheme(command, scheme), dir);
    }
    if (isFileScheme(scheme)) {
        command = QUrl(command).toLocalFile();
        if (command.isEmpty())
            return FileNotFound;
    }

    // A bare name is a program on PATH when there is one by that name.
    if (!command.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(command);
        if (!found.isEmpty() && !QFileInfo(found).isDir()) {
            if (operation_ != smOpen)
                return NoAssociation;
            return startProgram(found, KitSplitCommandLine(Parameters()), dir);
        }
    }

    const QString path = QDir::cleanPath(base.absoluteFilePath(command));
    struct stat st {};
    const int probe = probePath(path, st);
    if (!KitStartSucceeded(probe))
        return probe;
    if (operation_ != smOpen)
        return NoAssociation;
    if (isProgram(path, st))
        return startProgram(path, KitSplitCommandLine(Parameters()), dir);
    // Documents and folders: the desktop knows what opens them.
    return openThroughDesktop(path, dir);
}

int TKitStarter::openThroughDesktop(const QString &target, const QString &dir)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return KitStartResult::NoAssociation;
    return startProgram(opener, {target}, dir);
}

int TKitStarter::startProgram(const QString &program, const QStringList &args, const QString &dir)
{
    const QByteArray file = encoded(program);
    std::vector<QByteArray> argBytes;
    argBytes.push_back(file);
    for (const QString &a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray dirBytes = encoded(dir);

    // Detached: its own session, default signal handling, no input from
    // this program's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!dir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dirBytes.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, file.constData(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return resultFromErrno(error);

    // Still our child, so the id cannot have gone to another process yet.
    pidfd_ = openProcessHandle(pid);
    pid_ = pid;
    KitChildReaper::instance().Track(pid);
    return KitStartResult::Started;
}
