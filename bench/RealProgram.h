#pragma once
// Driving real program processes for the benchmarks: a private X display
// (Xvfb with a window manager), a program started as a user starts it, its
// CPU time and peak memory read from /proc while it runs, and keys typed
// through the X server (xdotool), so that everything a key costs the program
// (its event handling, painting, X round trips) is counted.
//
// Needs Xvfb, xdotool and a light window manager (openbox or xfwm4); see
// the README's "Performance" section.  Linux only (/proc).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <memory>

namespace RealProgram {

// CPU time of all threads of a process, in milliseconds (the scheduler's
// nanosecond account, not the 10 ms ticks of /proc/<pid>/stat).
inline double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(t + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// CPU time of one thread of a process (the main thread: `tid` = `pid`), in
// milliseconds.
inline double threadCpuMs(qint64 pid, qint64 tid)
{
    QFile f(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() / 1e6 : 0;
}

// Peak resident set of a running process, in MB.
inline double peakMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline bool available(const QString &tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

inline void sleepMs(int ms)
{
    QThread::msleep(ms);
}

// A private X server with a window manager, for as long as the object lives.
class Display
{
public:
    Display()
    {
        if (!available(QStringLiteral("Xvfb")))
            return;
        for (int n = 91; n < 120 && name_.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server_.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                    QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            server_.waitForStarted();
            for (int i = 0; i < 50 && server_.state() == QProcess::Running; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    name_ = QStringLiteral(":%1").arg(n);
                    break;
                }
                sleepMs(100);
            }
            if (name_.isEmpty() && server_.state() == QProcess::Running) {
                server_.kill();
                server_.waitForFinished();
            }
        }
        if (name_.isEmpty())
            return;
        for (const QString &wm : {QStringLiteral("openbox"), QStringLiteral("xfwm4")}) {
            if (!available(wm))
                continue;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), name_);
            wm_.setProcessEnvironment(env);
            wm_.start(wm, {});
            wm_.waitForStarted();
            wmName_ = wm;
            sleepMs(500);
            break;
        }
    }
    ~Display()
    {
        for (QProcess *p : {&wm_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished();
            }
        }
    }
    bool ok() const { return !name_.isEmpty(); }
    QString name() const { return name_; }
    QString windowManager() const { return wmName_; }

private:
    QProcess server_, wm_;
    QString name_, wmName_;
};

// One running program on the display.
class Program
{
public:
    // `env`: variables set for the program beside DISPLAY and the platform.
    Program(const Display &display, const QString &program, const QStringList &args,
            const QString &workDir = QString(), const QMap<QString, QString> &extraEnv = {})
        : display_(display.name())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.setStandardOutputFile(QProcess::nullDevice());
        if (!workDir.isEmpty())
            p_.setWorkingDirectory(workDir);
        p_.start(program, args);
        p_.waitForStarted();
    }
    ~Program()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    qint64 pid() const { return p_.processId(); }
    bool running() const { return p_.state() == QProcess::Running; }
    double cpu() const { return cpuMs(pid()); }
    double peak() const { return peakMb(pid()); }

    // Runs xdotool on this display; its standard output.
    QString xdotool(const QStringList &args) const
    {
        QProcess x;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        x.waitForFinished(60000);
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    }

    // Waits for the program's visible main window (the window whose name
    // contains `title`), moves it to the top left, sizes and activates it.
    bool waitForWindow(const QString &title, int width = 1200, int height = 800)
    {
        QElapsedTimer t;
        t.start();
        while (window_.isEmpty() && t.elapsed() < 60000 && running()) {
            const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(pid()),
                                             QStringLiteral("--name"), title})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!ids.isEmpty())
                window_ = ids.last();
            else
                sleepMs(100);
        }
        if (window_.isEmpty())
            return false;
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window_, QString::number(width),
                 QString::number(height)});
        xdotool({QStringLiteral("windowmove"), window_, QStringLiteral("0"), QStringLiteral("0")});
        activate();
        return true;
    }
    void activate() const
    {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window_});
    }

    // Waits until the program has used less than `quietMs` of CPU in each of
    // three 100 ms periods in a row (or `maxMs` passed).
    void waitIdle(double quietMs = 0.6, int maxMs = 60000) const
    {
        QElapsedTimer t;
        t.start();
        double last = cpu();
        int quiet = 0;
        while (quiet < 3 && t.elapsed() < maxMs && running()) {
            sleepMs(100);
            const double now = cpu();
            quiet = now - last < quietMs ? quiet + 1 : 0;
            last = now;
        }
    }

    // CPU per second while nothing happens (clock, caret blink, timers).
    double idleRate(int ms = 1500) const
    {
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        sleepMs(ms);
        return (cpu() - c0) / double(t.elapsed());
    }

    // A left click at (x, y) of the program's window.
    void click(int x, int y) const
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window_, QString::number(x),
                 QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Whether a visible window of the program has `title` in its name.
    bool showsWindow(const QString &title) const
    {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(pid()), QStringLiteral("--name"), title})
                    .isEmpty();
    }

    // Keys as xdotool names them ("ctrl+Home", "Down"), one after another.
    void keys(const QStringList &names, int delayMs = 10) const
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + names);
    }
    void type(const QString &text, int delayMs = 10) const
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
    }

    // CPU of `action` until the program is idle again, less what the
    // program spends idle in that time (`idlePerMs`).
    template <class F>
    double measure(F action, double idlePerMs) const
    {
        const double c0 = cpu();
        QElapsedTimer t;
        t.start();
        action();
        waitIdle();
        // The three quiet periods that ended the wait are idle time.
        return std::max(0.0, cpu() - c0 - idlePerMs * double(t.elapsed()));
    }

    // Watches the program's main thread (the one that answers the window)
    // until `done` says so: `longestBusyMs` is the longest stretch of 50 ms
    // periods in each of which it ran at least 80 % of the time, for about
    // so long the window did not answer.  (The kernel adds up a running
    // thread's time at its clock ticks: shorter periods would see it pause.)
    template <class F>
    void watchBusy(F done, double &longestBusyMs) const
    {
        longestBusyMs = 0;
        double stretch = 0;
        double thread = threadCpuMs(pid(), pid());
        QElapsedTimer period, t;
        period.start();
        t.start();
        while (!done() && t.elapsed() < 120000) {
            sleepMs(5);
            const double wall = double(period.nsecsElapsed()) / 1e6;
            if (wall < 50)
                continue;
            period.start();
            const double now = threadCpuMs(pid(), pid());
            stretch = now - thread >= 0.8 * wall ? stretch + wall : 0;
            longestBusyMs = std::max(longestBusyMs, stretch);
            thread = now;
        }
    }

private:
    QString display_;
    QProcess p_;
    QString window_;
};

} // namespace RealProgram
