#pragma once
// The measuring side of the big-script benchmarks, shared by the bare
// QScintilla loader and the Pendrake probe.  Each program runs one scenario
// per process (so that its peak memory is its own) and prints its results
// as "name=value" lines; bench_bigscript starts both and compares them.
//
// Time is CPU time of the process (user + system, getrusage), taken from
// just before an operation until the program is idle again: everything the
// operation posted, its repaints and the timers due meanwhile.  Peak memory
// is the process's maximum resident set.  Under callgrind
// (PENDRAKE_PROBE_SPAN names the one stretch to count) the instruction
// counts of that stretch are collected instead.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QPaintEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <Qsci/qsciscintilla.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PENDRAKE_PROBE_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define PENDRAKE_PROBE_TOGGLE()
#endif

namespace Probe {

inline double cpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3
           + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

inline double peakMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// The process's resident set now (what it holds, not its peak).
inline double rssMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline void print(const char *name, double value)
{
    std::printf("%s=%.4f\n", name, value);
    std::fflush(stdout);
}

// Handles everything pending, the repaints it causes included.
inline void drain()
{
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!d->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Lets the program run idle for `ms` milliseconds (its timers fire).
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    drain();
}

// Whether paints are counted now: always, or with PENDRAKE_PROBE_SPAN only
// inside that stretch.
inline bool &countingPaints()
{
    static bool on = qEnvironmentVariableIsEmpty("PENDRAKE_PROBE_SPAN");
    return on;
}

// One measured stretch: CPU time, wall time and (under callgrind, when it is
// the stretch asked for) instructions.
class Span
{
public:
    explicit Span(const char *name)
        : name_(name), counted_(qEnvironmentVariable("PENDRAKE_PROBE_SPAN") == QLatin1String(name))
    {
    }
    void start()
    {
        if (counted_) {
            PENDRAKE_PROBE_TOGGLE();
            countingPaints() = true;
        }
        cpu0_ = Probe::cpuMs();
        wall_.start();
    }
    void stop()
    {
        cpu_ += Probe::cpuMs() - cpu0_;
        const double w = double(wall_.nsecsElapsed()) / 1e6;
        wallMs_ += w;
        worstWallMs_ = std::max(worstWallMs_, w);
        if (counted_) {
            PENDRAKE_PROBE_TOGGLE();
            countingPaints() = false;
        }
    }
    // Prints "<name>_cpu_ms" (per operation) and "<name>_wall_ms".
    void report(int operations = 1) const
    {
        const QByteArray n(name_);
        print((n + "_cpu_ms").constData(), cpu_ / operations);
        print((n + "_wall_ms").constData(), wallMs_ / operations);
        print((n + "_worst_wall_ms").constData(), worstWallMs_);
        print((n + "_ops").constData(), operations);
    }
    double totalCpuMs() const { return cpu_; }

private:
    const char *name_;
    bool counted_;
    double cpu0_ = 0, cpu_ = 0, wallMs_ = 0, worstWallMs_ = 0;
    QElapsedTimer wall_;
};

// The longest stretch the event loop went without handling its events: a
// 5 ms timer notes the gaps between its firings.
class GapWatch : public QObject
{
public:
    GapWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            worst_ = std::max(worst_, double(clock_.nsecsElapsed()) / 1e6);
            clock_.start();
        });
    }
    void start()
    {
        worst_ = 0;
        clock_.start();
        timer_.start();
    }
    // The worst gap so far, the one still open included.
    double worstMs() const { return std::max(worst_, double(clock_.nsecsElapsed()) / 1e6); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double worst_ = 0;
};

// With PENDRAKE_PROBE_PAINTS set, every widget's paint events are counted
// and listed at the end (which widgets a key repaints).
class PaintCounter : public QObject
{
public:
    PaintCounter()
    {
        if (qEnvironmentVariableIsSet("PENDRAKE_PROBE_PAINTS"))
            qApp->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        std::vector<std::pair<int, QByteArray>> list;
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
            list.emplace_back(it.value(), it.key());
        std::sort(list.rbegin(), list.rend());
        for (const auto &[n, name] : list)
            std::fprintf(stderr, "paints %6d %s\n", n, name.constData());
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && countingPaints()) {
            QObject *named = o;
            while (named && named->objectName().isEmpty())
                named = named->parent();
            ++counts_[QByteArray(o->metaObject()->className()) + " in "
                      + (named ? named->objectName().toUtf8() : QByteArray("?"))];
            if (qEnvironmentVariableIsSet("PENDRAKE_PROBE_PAINTS_OF") && named
                && named->objectName() == qEnvironmentVariable("PENDRAKE_PROBE_PAINTS_OF")) {
                const QRect r = static_cast<QPaintEvent *>(e)->rect();
                std::fprintf(stderr, "paint %s %d,%d %dx%d\n", o->metaObject()->className(), r.x(), r.y(), r.width(), r.height());
            }
        }
        return false;
    }

private:
    QHash<QByteArray, int> counts_;
};

// What a program under test offers the scenarios.  The bare loader fills
// only `open`.
struct Target {
    // Opens the file in a new page (the bare loader: its one editor), shown,
    // in front and focused; returns the page's editor.
    std::function<QsciScintilla *(const QString &path)> open;
    // Brings the n-th opened page (0-based) to the front.
    std::function<void(int n)> activate;
    // The script check, the re-indent, undo and save of the front page.
    std::function<void()> check, reindent, undo, save;
    // "Abbrechen" `afterMs` milliseconds into a check of the front page;
    // returns the milliseconds from the click until the job has ended and
    // the window has handled everything it caused.
    std::function<double(int afterMs)> abortCheck;
    // "Druckvorschau" of the front page; `whileShown` runs once the preview
    // window shows (inside its own event loop), and the preview is closed
    // after it returns.
    std::function<void(const std::function<void()> &whileShown)> preview;
    // "Letzte Seite" in the shown preview.
    std::function<void()> previewLastPage;
    // "Drucken" of every page of the front page into a PDF file, and
    // "Abbrechen" in the progress window `afterMs` milliseconds into it;
    // returns the milliseconds from the click until the print has ended
    // and the window has handled everything it caused.
    std::function<double(int afterMs)> abortPrint;
};

// Runs a job (`run`, which returns when it has ended) and `click`s its
// "Abbrechen" `afterMs` milliseconds into it; returns the milliseconds from
// the click until the job has ended and the program is idle again, or -1
// when the job ended first or `click` found nothing to click.
inline double msFromClickToEnd(int afterMs, const std::function<bool()> &click, const std::function<void()> &run)
{
    QElapsedTimer clock;
    qint64 clickedAt = -1;
    QTimer press;   // goes with this call, also when the job ends first
    press.setSingleShot(true);
    QObject::connect(&press, &QTimer::timeout, [&] {
        const qint64 at = clock.elapsed();
        if (click())
            clickedAt = at;
    });
    press.start(afterMs);
    clock.start();
    run();
    drain();
    const qint64 done = clock.elapsed();
    return clickedAt < 0 ? -1.0 : double(done - clickedAt);
}

inline void key(QsciScintilla *ed, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(ed, k, m);
    drain();
}

inline void typeChar(QsciScintilla *ed, char c)
{
    QTest::keyClick(ed, c);
    drain();
}

inline void caretToLine(QsciScintilla *ed, int line)
{
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(line));
    drain();
}

// Runs the scenario; false when it is unknown or the target cannot do it.
inline bool run(const QString &scenario, const QStringList &files, Target &t)
{
    if (files.isEmpty() || !t.open)
        return false;
    PaintCounter paints;
    const QString &file = files.first();
    idle(300);  // the start-up settles first

    if (scenario == QLatin1String("open")) {
        Span s("open");
        s.start();
        t.open(file);
        drain();
        idle(400);
        s.stop();
        s.report();
        print("peak_mb", peakMb());
        return true;
    }
    QsciScintilla *ed = t.open(file);
    if (!ed)
        return false;
    idle(400);

    if (scenario == QLatin1String("edit")) {
        caretToLine(ed, 2);
        typeChar(ed, 'x');
        idle(1200);  // snapshots and other deferred work included
        print("peak_mb", peakMb());
        return true;
    }
    if (scenario == QLatin1String("type_top") || scenario == QLatin1String("type_end")) {
        const bool top = scenario == QLatin1String("type_top");
        if (top)
            caretToLine(ed, 10);
        else
            key(ed, Qt::Key_End, Qt::ControlModifier);
        idle(300);
        const int n = top ? 200 : 40;
        Span s(top ? "type_top" : "type_end");
        s.start();
        for (int i = 0; i < n; ++i)
            typeChar(ed, char('a' + i % 26));
        s.stop();
        s.report(n);
        return true;
    }
    if (scenario == QLatin1String("enter")) {
        caretToLine(ed, 1000);
        key(ed, Qt::Key_End);
        idle(300);
        const int n = 100;
        Span s("enter");
        s.start();
        for (int i = 0; i < n; ++i)
            key(ed, Qt::Key_Return);
        s.stop();
        s.report(n);
        return true;
    }
    if (scenario == QLatin1String("pagedown")) {
        caretToLine(ed, 0);
        idle(300);
        const int n = 100;
        Span s("pagedown");
        s.start();
        for (int i = 0; i < n; ++i)
            key(ed, Qt::Key_PageDown);
        s.stop();
        s.report(n);
        return true;
    }
    if (scenario == QLatin1String("ctrlend")) {
        const int n = 10;
        Span s("ctrlend");
        for (int i = 0; i < n; ++i) {
            key(ed, Qt::Key_Home, Qt::ControlModifier);
            idle(50);
            s.start();
            key(ed, Qt::Key_End, Qt::ControlModifier);
            s.stop();
            idle(50);
        }
        s.report(n);
        return true;
    }
    if (scenario == QLatin1String("switch")) {
        if (!t.activate || files.size() < 2 || !t.open(files.at(1)))
            return false;
        idle(400);
        const int n = 20;
        Span s("switch");
        for (int i = 0; i < n; ++i) {
            s.start();
            t.activate(i % 2);
            drain();
            s.stop();
            idle(30);
        }
        s.report(n);
        return true;
    }
    if (scenario == QLatin1String("jobs")) {
        if (!t.check || !t.reindent || !t.undo || !t.save)
            return false;
        caretToLine(ed, 5000);
        Span check("check");
        check.start();
        t.check();
        drain();
        check.stop();
        check.report();
        idle(300);
        Span reindent("reindent");
        reindent.start();
        t.reindent();
        drain();
        reindent.stop();
        reindent.report();
        idle(300);
        print("peak_mb", peakMb());
        Span undo("undo");
        undo.start();
        t.undo();
        drain();
        undo.stop();
        undo.report();
        idle(300);
        Span save("save");
        save.start();
        t.save();
        drain();
        save.stop();
        save.report();
        return true;
    }
    // Three "Abbrechen" clicks at `firstMs`, + `stepMs`, + 2 `stepMs` into
    // the job: prints "<name>_ms" (median) and "<name>_worst_ms".
    const auto aborts = [](const char *name, const std::function<double(int)> &abort, int firstMs, int stepMs) {
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            ms.push_back(abort(firstMs + stepMs * i));
            idle(200);
        }
        std::sort(ms.begin(), ms.end());
        const QByteArray n(name);
        print((n + "_ms").constData(), ms[ms.size() / 2]);
        print((n + "_worst_ms").constData(), ms.back());
    };
    if (scenario == QLatin1String("abort")) {
        if (!t.abortCheck)
            return false;
        aborts("abort", t.abortCheck, 40, 40);
        return true;
    }
    if (scenario == QLatin1String("preview")) {
        if (!t.preview || !t.previewLastPage)
            return false;
        idle(300);
        const double pageRss = rssMb();
        Span open("preview_open");
        Span last("preview_last");
        GapWatch gaps;
        double openGap = 0, lastGap = 0, shownRss = 0;
        open.start();
        gaps.start();
        t.preview([&] {
            drain();
            open.stop();
            openGap = gaps.worstMs();
            idle(300);
            gaps.start();
            last.start();
            t.previewLastPage();
            drain();
            last.stop();
            lastGap = gaps.worstMs();
            idle(300);
            shownRss = rssMb();
        });
        idle(500);
        const double closedRss = rssMb();
        open.report();
        last.report();
        print("preview_open_gap_ms", openGap);
        print("preview_last_gap_ms", lastGap);
        print("page_rss_mb", pageRss);
        print("preview_rss_mb", shownRss);
        print("closed_rss_mb", closedRss);
        print("closed_over_page", closedRss / pageRss);
        print("peak_mb", peakMb());
        return true;
    }
    if (scenario == QLatin1String("print_abort")) {
        if (!t.abortPrint)
            return false;
        aborts("print_abort", t.abortPrint, 800, 200);
        return true;
    }
    if (scenario == QLatin1String("idle")) {
        // The caret stays where the open put it (on the first line).
        Span s("idle");
        s.start();
        idle(3000);
        s.stop();
        s.report();
        return true;
    }
    return false;
}

} // namespace Probe
