// Pendrake on a 600,000-line script against a bare QScintilla window that
// only loads the same file (bench_bare_loader, built in the same run): open,
// memory, typing, navigation, switching pages, check, re-indent, a 5 MB
// single line, "Abbrechen" of a check with 46,000 findings, and the print
// preview (open, last page, memory after closing it) and "Abbrechen" of a
// print of every page (Pendrake alone).
//
// The rows marked "program" start the real `pendrake` executable as a user
// does (its own program folder, menus, tool bar, status bar, file browser)
// and the bare window (bench_bare_loader serve) on a private Xvfb display
// with a window manager, type into them through the X server (xdotool) and
// read their CPU time and peak memory from /proc (RealProgram.h).  They are
// skipped when Xvfb or xdotool is missing.
//
// Each comparison starts both programs as fresh processes (one scenario
// each, bigscript/Probe.h) PENDRAKE_BENCH_REPS times (default 3) and takes
// the medians of their CPU times and peak memory; the ratio and its goal
// are printed side by side, and a table for the README at the end.
//
//   PENDRAKE_BENCH_LINES      script size in lines (default 600000)
//   (the row with a 63 MB single line takes about a minute of CPU per
//   start of each program)
//   PENDRAKE_BENCH_CALLGRIND  1: CPU rows count instructions under callgrind
//                             (repeatable on a busy machine; slow; the 5 MB
//                             line rows stay in CPU time)
//   PENDRAKE_BENCH_FIXTURES   folder to write the scripts to (and keep them)
//   PENDRAKE_BENCH_VERBOSE    1: each run's value on standard error
//   PENDRAKE_BENCH_PAGE       normal: the program rows' pages open as normal
//                             windows (a first start) instead of maximised
//   QT_QPA_PLATFORM           offscreen unless set (xcb under Xvfb works);
//                             the program rows always use their own Xvfb

#include "RealProgram.h"
#include "bigscript/BigScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int scriptLines()
{
    const int n = qEnvironmentVariableIntValue("PENDRAKE_BENCH_LINES");
    return n > 0 ? n : 600000;
}

int reps()
{
    const int n = qEnvironmentVariableIntValue("PENDRAKE_BENCH_REPS");
    return n > 0 ? n : 3;
}

bool underCallgrind()
{
    return qEnvironmentVariableIntValue("PENDRAKE_BENCH_CALLGRIND") == 1;
}

struct Fixtures {
    QTemporaryDir temp;
    QString big, big2, faulty, longLine;
    // A 63 MB single line, written when a row first asks for it.
    QString hugeLine() const
    {
        const QString path = QFileInfo(longLine).dir().filePath(QStringLiteral("riesenzeile.scp"));
        if (!QFileInfo::exists(path))
            BigScript::write(path, BigScript::singleLine(63 << 20));
        return path;
    }
    Fixtures()
    {
        const QByteArray script = BigScript::make(scriptLines());
        QDir dir(temp.path());
        if (const QString keep = qEnvironmentVariable("PENDRAKE_BENCH_FIXTURES"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            dir.setPath(keep);
        }
        big = dir.filePath(QStringLiteral("gross.scp"));
        big2 = dir.filePath(QStringLiteral("gross2.scp"));
        faulty = dir.filePath(QStringLiteral("fehler.scp"));
        longLine = dir.filePath(QStringLiteral("zeile.scp"));
        BigScript::write(big, script);
        BigScript::write(big2, script);
        BigScript::write(faulty, BigScript::make(scriptLines(), true));
        BigScript::write(longLine, BigScript::singleLine(5 << 20));
    }
};

Fixtures &fixtures()
{
    static Fixtures f;
    return f;
}

QString probePath(bool pendrake)
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(pendrake ? QStringLiteral("bench_pendrake_probe") : QStringLiteral("bench_bare_loader"));
}

using Results = QMap<QString, double>;

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// --- the real program --------------------------------------------------------

// The display, a program folder with the executable, its data files and an
// INI file that has seen the beta notice, and the browser folders.
struct RealSetup {
    RealProgram::Display display;
    // Under /var/tmp: the folder tree watches the browser folder's parents,
    // and /tmp is where compilers on a busy machine keep writing.
    QTemporaryDir programDir{quiet(QStringLiteral("prog"))}, homeEmpty{quiet(QStringLiteral("leer"))},
        home3k{quiet(QStringLiteral("3k"))}, home20k{quiet(QStringLiteral("20k"))};
    static QString quiet(const QString &name)
    {
        const QString root = QDir(QStringLiteral("/var/tmp")).exists() ? QStringLiteral("/var/tmp") : QDir::tempPath();
        return QDir(root).filePath(QStringLiteral("pendrake-bench-%1-XXXXXX").arg(name));
    }
    QString pendrake, bare;
    bool ok = false;
    RealSetup()
    {
        if (!display.ok() || !RealProgram::available(QStringLiteral("xdotool"))) {
            std::fprintf(stderr, "program rows: needs Xvfb and xdotool (and openbox or xfwm4)\n");
            return;
        }
        const QDir bin(QCoreApplication::applicationDirPath());
        const QDir prog(programDir.path());
        pendrake = prog.filePath(QStringLiteral("pendrake"));
        bare = bin.filePath(QStringLiteral("bench_bare_loader"));
        if (!QFile::copy(bin.filePath(QStringLiteral("pendrake")), pendrake)) {
            std::fprintf(stderr, "program rows: cannot copy pendrake\n");
            return;
        }
        for (const QString &name : bin.entryList({QStringLiteral("*.dat")}, QDir::Files))
            QFile::copy(bin.filePath(name), prog.filePath(name));
        for (const QString &sub : {QStringLiteral("Profile"), QStringLiteral("Template")}) {
            prog.mkdir(sub);
            const QDir from(bin.filePath(sub));
            for (const QString &name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), prog.filePath(sub + QLatin1Char('/') + name));
        }
        auto fill = [](const QTemporaryDir &d, int n) {
            for (int i = 0; i < n; ++i) {
                QFile f(QDir(d.path()).filePath(QStringLiteral("skript%1.scp").arg(i, 5, 10, QLatin1Char('0'))));
                if (!f.open(QIODevice::WriteOnly))
                    return false;
            }
            return true;
        };
        ok = fill(home3k, 3000) && fill(home20k, 20000);
    }
    // A fresh INI file for every start: each run begins as the first did.
    // Its pages open maximised, as they do for a user who maximised one
    // once, so that the text is about as wide as the bare window's and the
    // short line's row scrolls sideways in neither program;
    // PENDRAKE_BENCH_PAGE=normal keeps the first start's normal page window.
    void resetIni() const
    {
        const QDir prog(programDir.path());
        for (const QString &name : prog.entryList({QStringLiteral("*.sav"), QStringLiteral("*.ini")}, QDir::Files))
            QFile::remove(prog.filePath(name));
        QFile ini(prog.filePath(QStringLiteral("Pendrake.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(qEnvironmentVariable("PENDRAKE_BENCH_PAGE") == QLatin1String("normal")
                          ? "[Allgemein]\r\nInfo=1\r\n"
                          : "[Allgemein]\r\nInfo=1\r\n[Window]\r\nChildState=1\r\n");
    }
};

// Made on first use; ended in main() while Qt still runs (the display's
// processes are stopped then).
std::unique_ptr<RealSetup> &realSetupPtr()
{
    static std::unique_ptr<RealSetup> s;
    return s;
}

RealSetup &realSetup()
{
    if (!realSetupPtr())
        realSetupPtr() = std::make_unique<RealSetup>();
    return *realSetupPtr();
}


// One run of a program scenario: "real_start" (Pendrake's start-up with an
// empty folder, 3,000 and 20,000 files in the browser's folder, then files
// created and deleted there), "real_type" (200 characters near the top,
// then 60 on a short line), "real_peak" (40 characters at the end, then the
// peak memory), "real_switch" (two big pages, Ctrl+Tab between them),
// "real_preview" ("Druckvorschau" from the menu, its CPU and the longest
// stretch the window's thread ran without a pause), "real_open_peak" (the
// peak memory once the file is open).
Results runReal(bool pendrake, const QString &scenario, const QString &file, const QString &file2)
{
    Results r;
    RealSetup &s = realSetup();
    if (!s.ok) {
        std::fprintf(stderr, "program rows: no display or program folder\n");
        r.insert(QStringLiteral("failed"), 1);
        return r;
    }
    using RealProgram::Program;
    const QString title = pendrake ? QStringLiteral("Pendrake") : QStringLiteral("bare QScintilla");
    auto start = [&](const QStringList &args, const QString &home) {
        s.resetIni();
        return std::make_unique<Program>(s.display, pendrake ? s.pendrake : s.bare,
                                         pendrake ? args : QStringList{QStringLiteral("serve")} + args,
                                         s.programDir.path(),
                                         QMap<QString, QString>{{QStringLiteral("HOME"), home},
                                          // its own single-instance lock: other Pendrakes may run
                                          {QStringLiteral("PENDRAKE_INSTANCE_LOCK"),
                                           QDir(s.programDir.path()).filePath(QStringLiteral("instance.lock"))}});
    };
    auto fail = [&] {
        std::fprintf(stderr, "program rows: %s did not show its window\n", qPrintable(title));
        r.insert(QStringLiteral("failed"), 1);
        return r;
    };

    if (scenario == QLatin1String("real_start")) {
        const std::pair<const char *, const QTemporaryDir *> homes[] = {
            {"empty", &s.homeEmpty}, {"3k", &s.home3k}, {"20k", &s.home20k}};
        for (const auto &[name, home] : homes) {
            auto p = start({}, home->path());
            if (!p->waitForWindow(title))
                return fail();
            p->waitIdle();
            r.insert(QStringLiteral("start_%1_cpu_ms").arg(QLatin1String(name)), p->cpu());
            if (home != &s.home20k)
                continue;
            // Files created and deleted in the browser's folder.
            const double rate = p->idleRate();
            std::vector<double> created, deleted;
            for (int i = 0; i < 5; ++i) {
                const QString path = QDir(home->path()).filePath(QStringLiteral("neu%1.scp").arg(i));
                created.push_back(p->measure([&] { QFile f(path); f.open(QIODevice::WriteOnly); }, rate));
                deleted.push_back(p->measure([&] { QFile::remove(path); }, rate));
            }
            r.insert(QStringLiteral("created_cpu_ms"), medianOf(created));
            r.insert(QStringLiteral("deleted_cpu_ms"), medianOf(deleted));
        }
        r.insert(QStringLiteral("start_3k_over_empty_ms"),
                 r.value(QStringLiteral("start_3k_cpu_ms")) - r.value(QStringLiteral("start_empty_cpu_ms")));
        r.insert(QStringLiteral("start_20k_over_empty_ms"),
                 r.value(QStringLiteral("start_20k_cpu_ms")) - r.value(QStringLiteral("start_empty_cpu_ms")));
        return r;
    }

    if (scenario == QLatin1String("real_preview")) {
        // "Druckvorschau" triggered through the program's own command (its
        // automation hook, as a click on the menu entry would), once the
        // file is open and the program has settled; the CPU between the
        // marks before and after, less the idle time, and the longest
        // stretch the window's thread ran without a pause meanwhile.
        QTemporaryDir work;
        const QString marks = work.filePath(QStringLiteral("marks.txt"));
        const QString steps = work.filePath(QStringLiteral("steps.txt"));
        QFile f(steps);
        if (!f.open(QIODevice::WriteOnly))
            return fail();
        f.write(QStringLiteral("idle 4000\nmark %1\nopen DruckVorschau\nidle 2000\nmark %1\nquit\n").arg(marks).toUtf8());
        f.close();
        s.resetIni();
        auto p = std::make_unique<Program>(
            s.display, s.pendrake, QStringList{file}, s.programDir.path(),
            QMap<QString, QString>{{QStringLiteral("HOME"), s.homeEmpty.path()},
                                   {QStringLiteral("PENDRAKE_AUTOMATION"), steps},
                                   {QStringLiteral("PENDRAKE_INSTANCE_LOCK"),
                                    QDir(s.programDir.path()).filePath(QStringLiteral("instance.lock"))}});
        auto markLines = [&] {
            QFile m(marks);
            return m.open(QIODevice::ReadOnly) ? QString::fromLatin1(m.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                               : QStringList();
        };
        QElapsedTimer t;
        t.start();
        while (markLines().size() < 1 && p->running() && t.elapsed() < 120000)
            RealProgram::sleepMs(5);
        double busy = 0;
        p->watchBusy([&] { return markLines().size() >= 2 || !p->running(); }, busy);
        const QStringList m = markLines();
        if (m.size() < 2) {
            std::fprintf(stderr, "program rows: the preview did not open\n");
            r.insert(QStringLiteral("failed"), 1);
            return r;
        }
        r.insert(QStringLiteral("preview_cpu_ms"),
                 m.at(1).split(QLatin1Char(' ')).value(1).toDouble() - m.at(0).split(QLatin1Char(' ')).value(1).toDouble());
        r.insert(QStringLiteral("preview_busy_ms"), busy);
        return r;
    }

    auto p = start({file}, s.homeEmpty.path());
    if (!p->waitForWindow(title))
        return fail();
    p->waitIdle();
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    auto text = [](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += letters.at(i % 26);
        return t;
    };
    if (scenario == QLatin1String("real_type")) {
        p->keys({QStringLiteral("ctrl+Home")});
        p->keys(QStringList(10, QStringLiteral("Down")) + QStringList{QStringLiteral("End")});
        p->waitIdle();
        const double rate = p->idleRate();
        r.insert(QStringLiteral("type200_cpu_ms"), p->measure([&] { p->type(text(200)); }, rate) / 200);
        // The recovery snapshot the typing brings (after a pause) is taken
        // before the next stretch, not in it.
        RealProgram::sleepMs(1500);
        p->waitIdle();
        // A short line further down: no sideways scrolling.
        p->keys(QStringList(12, QStringLiteral("Down")) + QStringList{QStringLiteral("Home")});
        p->waitIdle();
        r.insert(QStringLiteral("type60_cpu_ms"), p->measure([&] { p->type(text(60)); }, rate) / 60);
        r.insert(QStringLiteral("idle_cpu_ms_per_s"), rate * 1000);
        return r;
    }
    if (scenario == QLatin1String("real_peak")) {
        p->keys({QStringLiteral("ctrl+End")});
        p->waitIdle();
        p->type(text(40), 20);
        p->waitIdle();
        RealProgram::sleepMs(1500);  // snapshots and other deferred work
        p->waitIdle();
        r.insert(QStringLiteral("peak_mb"), p->peak());
        return r;
    }
    if (scenario == QLatin1String("real_open_peak")) {
        // The file opened by the start above: its peak memory.
        RealProgram::sleepMs(1500);
        p->waitIdle();
        r.insert(QStringLiteral("peak_mb"), p->peak());
        return r;
    }
    if (scenario == QLatin1String("real_switch")) {
        // The second file through "Öffnen" (Ctrl+L) and its file dialog.
        p->keys({QStringLiteral("ctrl+l")});
        RealProgram::sleepMs(1000);
        p->type(file2, 2);
        p->keys({QStringLiteral("Return")});
        p->waitIdle();
        RealProgram::sleepMs(500);
        p->waitIdle();
        const double rate = p->idleRate();
        std::vector<double> ms;
        for (int i = 0; i < 20; ++i)
            ms.push_back(p->measure([&] { p->keys({QStringLiteral("ctrl+Tab")}); }, rate));
        r.insert(QStringLiteral("switch_cpu_ms"), medianOf(ms));
        std::sort(ms.begin(), ms.end());
        r.insert(QStringLiteral("switch_worst_cpu_ms"), ms.back());
        return r;
    }
    return fail();
}

// One run of a probe; with `span` under callgrind, "<span>_instr" holds the
// instructions of that stretch per operation.
Results runProbe(bool pendrake, const QString &scenario, const QStringList &files, const QString &span = {})
{
    if (scenario.startsWith(QLatin1String("real_")))
        return runReal(pendrake, scenario, files.value(0), files.value(1));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString program = probePath(pendrake);
    QStringList args = QStringList{scenario} + files;
    QTemporaryDir cgDir;
    const QString cgFile = cgDir.filePath(QStringLiteral("callgrind.out"));
    if (!span.isEmpty()) {
        env.insert(QStringLiteral("PENDRAKE_PROBE_SPAN"), span);
        args.prepend(program);
        args = QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                           QStringLiteral("--callgrind-out-file=") + cgFile}
               + args;
        program = QStringLiteral("valgrind");
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(30 * 60 * 1000);
    Results r;
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    for (const QByteArray &l : lines) {
        const qsizetype eq = l.indexOf('=');
        if (eq > 0)
            r.insert(QString::fromLatin1(l.left(eq)), l.mid(eq + 1).toDouble());
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        r.insert(QStringLiteral("failed"), 1);
    if (!span.isEmpty()) {
        QFile f(cgFile);
        if (f.open(QIODevice::ReadOnly)) {
            static const QRegularExpression totals(QStringLiteral("^totals: (\\d+)"),
                                                   QRegularExpression::MultilineOption);
            const auto m = totals.match(QString::fromLatin1(f.readAll()));
            const double ops = std::max(1.0, r.value(span + QStringLiteral("_ops"), 1));
            if (m.hasMatch())
                r.insert(span + QStringLiteral("_instr"), m.captured(1).toDouble() / ops);
        }
    }
    return r;
}

struct Row {
    QString what;
    double pendrake = NAN;
    double bare = NAN;
    QString unit;
    double goal = NAN;     // on the ratio, or on Pendrake's value when there is no bare value
    bool failed = false;
};
std::vector<Row> table;

// The runs of a scenario, Pendrake's and the bare loader's taken in turns
// (so that a busy spell of the machine hits both alike), shared by the rows
// that read the same scenario.
const QList<Results> &runsOf(bool pendrake, const QString &scenario, const QStringList &files,
                             const QString &span, bool withBare)
{
    static QMap<QString, QList<Results>> runs;
    auto id = [&](bool p) {
        return QStringList{p ? QStringLiteral("p") : QStringLiteral("b"), scenario, span}.join(u'|')
               + files.join(u'|');
    };
    if (!runs.contains(id(pendrake))) {
        const int n = span.isEmpty() ? reps() : 1;
        for (int i = 0; i < n; ++i) {
            runs[id(true)] << runProbe(true, scenario, files, span);
            if (withBare)
                runs[id(false)] << runProbe(false, scenario, files, span);
        }
    }
    return runs[id(pendrake)];
}

// Median of `key` over the repetitions of a scenario.
double measure(bool pendrake, const QString &scenario, const QStringList &files, const QString &key,
               bool &failed, bool withBare, const QString &span = {})
{
    std::vector<double> v;
    for (const Results &r : runsOf(pendrake, scenario, files, span, withBare)) {
        if (r.contains(QStringLiteral("failed")) || !r.contains(key)) {
            failed = true;
            continue;
        }
        v.push_back(r.value(key));
        if (qEnvironmentVariableIntValue("PENDRAKE_BENCH_VERBOSE") == 1)
            std::fprintf(stderr, "run: %s %s = %g\n", pendrake ? "pendrake" : "bare", qPrintable(key), r.value(key));
    }
    return medianOf(v);
}

// A row: Pendrake against the bare loader (when `withBare`), the ratio and
// its goal; without the bare loader the goal applies to Pendrake's value.
void compare(benchmark::State &state, const QString &what, const QString &scenario, const QStringList &files,
             const QString &key, const QString &unit, double goal, bool withBare, bool countable)
{
    Row row;
    row.what = what;
    row.unit = unit;
    row.goal = goal;
    QString k = key;
    QString span;
    if (underCallgrind() && countable && key.endsWith(QLatin1String("_cpu_ms"))) {
        span = key.chopped(7);
        k = span + QStringLiteral("_instr");
        row.unit = QStringLiteral("instr");
    }
    for (auto _ : state) {
        row.pendrake = measure(true, scenario, files, k, row.failed, withBare, span);
        if (withBare)
            row.bare = measure(false, scenario, files, k, row.failed, withBare, span);
        state.SetIterationTime(std::isnan(row.pendrake) ? 0 : row.pendrake / 1e3);
    }
    state.counters["pendrake"] = row.pendrake;
    if (withBare) {
        state.counters["bare"] = row.bare;
        state.counters["ratio"] = row.pendrake / row.bare;
    }
    state.counters["goal"] = goal;
    if (row.failed)
        state.SkipWithError("a probe failed");
    table.push_back(row);
}

void printTable()
{
    std::printf("\n| operation (%d lines) | Pendrake | bare QScintilla | ratio | goal |\n|---|---|---|---|---|\n",
                scriptLines());
    for (const Row &r : table) {
        auto num = [&](double v) {
            if (std::isnan(v))
                return QString();
            const int digits = r.unit == QLatin1String("instr") ? 0 : (v < 10 ? 2 : 1);
            return QString::number(v, 'f', digits) + QLatin1Char(' ') + r.unit;
        };
        const bool ratio = !std::isnan(r.bare);
        const QString ratioText = ratio ? QString::number(r.pendrake / r.bare, 'f', 2) + QStringLiteral("×") : QString();
        // A goal in milliseconds says nothing about instructions.
        const bool countedAlone = !ratio && r.unit == QLatin1String("instr");
        const QString goal = std::isnan(r.goal) || countedAlone ? QString()
                             : ratio           ? QStringLiteral("≤ %1×").arg(r.goal)
                                               : QStringLiteral("≤ %1 %2").arg(r.goal).arg(r.unit);
        std::printf("| %s | %s | %s | %s | %s |%s\n", qPrintable(r.what), qPrintable(num(r.pendrake)),
                    qPrintable(num(r.bare)), qPrintable(ratioText), qPrintable(goal), r.failed ? " (failed)" : "");
    }
}

void registerRows()
{
    struct Def {
        const char *name;
        const char *what;
        const char *scenario;
        int files;  // 0 big, 1 big + big2, 2 faulty, 3 long line, 4 none, 5 huge line
        const char *key;
        const char *unit;
        double goal;
        bool withBare;
    };
    static const Def defs[] = {
        {"Open", "open, CPU until idle", "open", 0, "open_cpu_ms", "ms", 1.2, true},
        {"PeakAfterOpen", "peak memory after open", "open", 0, "peak_mb", "MB", 1.2, true},
        {"PeakAfterEdit", "peak memory after the first edit", "edit", 0, "peak_mb", "MB", 1.5, true},
        {"TypeTop", "typing near the top, per character", "type_top", 0, "type_top_cpu_ms", "ms", 1.3, true},
        {"TypeEnd", "typing at the very end, per character", "type_end", 0, "type_end_cpu_ms", "ms", 1.3, true},
        {"Enter", "Enter", "enter", 0, "enter_cpu_ms", "ms", 1.3, true},
        {"PageDown", "Page Down", "pagedown", 0, "pagedown_cpu_ms", "ms", 1.3, true},
        {"CtrlEnd", "Ctrl+End", "ctrlend", 0, "ctrlend_cpu_ms", "ms", 1.3, true},
        {"Switch", "switching between two big unchanged pages", "switch", 1, "switch_cpu_ms", "ms", 10, false},
        {"Check", "script check", "jobs", 0, "check_cpu_ms", "ms", 200, false},
        {"Reindent", "re-indent", "jobs", 0, "reindent_cpu_ms", "ms", 200, false},
        {"PeakAfterJobs", "peak memory after check + re-indent", "jobs", 0, "peak_mb", "MB", 150, false},
        {"Undo", "undo of the re-indent", "jobs", 0, "undo_cpu_ms", "ms", NAN, false},
        {"Save", "save after the undo", "jobs", 0, "save_cpu_ms", "ms", NAN, false},
        {"LongLineOpen", "open a 5 MB single line, CPU until idle", "open", 3, "open_cpu_ms", "ms", 1.2, true},
        {"LongLineIdle", "idle 3 s with the caret on a 5 MB line, CPU", "idle", 3, "idle_cpu_ms", "ms", 1.2, true},
        {"AbortCheck", "\"Abbrechen\" of a check with 46,000 findings", "abort", 2, "abort_ms", "ms", 100, false},
        {"PreviewOpen", "\"Druckvorschau\" until shown, CPU", "preview", 0, "preview_open_cpu_ms", "ms", 1000, false},
        {"PreviewOpenWait", "\"Druckvorschau\": longest wait without an answer", "preview", 0, "preview_open_gap_ms", "ms", 1000, false},
        {"PreviewLast", "preview \"Letzte Seite\", CPU", "preview", 0, "preview_last_cpu_ms", "ms", NAN, false},
        {"PreviewLastWait", "preview \"Letzte Seite\": longest wait without an answer", "preview", 0, "preview_last_gap_ms", "ms", NAN, false},
        {"PreviewPeak", "peak memory with the preview open", "preview", 0, "peak_mb", "MB", NAN, false},
        {"PreviewClosed", "memory after closing the preview, over the page's own", "preview", 0, "closed_over_page", "×", 1.3, false},
        {"AbortPrint", "\"Abbrechen\" while printing every page", "print_abort", 0, "print_abort_ms", "ms", 100, false},
        {"ProgramTypeTop", "program: typing near the top, per key (200 characters)", "real_type", 0, "type200_cpu_ms", "ms", 1.3, true},
        {"ProgramType60", "program: typing 60 characters on a short line, per key", "real_type", 0, "type60_cpu_ms", "ms", 1.3, true},
        {"ProgramSwitch", "program: switching between two big unchanged pages (Ctrl+Tab)", "real_switch", 1, "switch_cpu_ms", "ms", 10, false},
        {"ProgramPeakTypeEnd", "program: peak memory after 40 characters typed at the end", "real_peak", 0, "peak_mb", "MB", 1.3, true},
        {"ProgramPreviewLongLine", "program: \"Druckvorschau\" of a 5 MB single line, CPU (2 s shown included)", "real_preview", 3, "preview_cpu_ms", "ms", 1000, false},
        {"ProgramPreviewLongLineBusy", "program: \"Druckvorschau\" of a 5 MB single line, longest stretch the window's thread ran without a pause", "real_preview", 3, "preview_busy_ms", "ms", 1000, false},
        {"ProgramPeakHugeLine", "program: peak memory with a 63 MB single line open", "real_open_peak", 5, "peak_mb", "MB", 1.3, true},
        {"ProgramStartEmpty", "program: start-up, empty browser folder", "real_start", 4, "start_empty_cpu_ms", "ms", NAN, false},
        {"ProgramStart3k", "program: start-up, 3,000 files in the browser's folder, over an empty one", "real_start", 4, "start_3k_over_empty_ms", "ms", 50, false},
        {"ProgramStart20k", "program: start-up, 20,000 files in the browser's folder, over an empty one", "real_start", 4, "start_20k_over_empty_ms", "ms", 50, false},
        {"ProgramFileCreated", "program: one file created in that folder (20,000 files)", "real_start", 4, "created_cpu_ms", "ms", 2, false},
        {"ProgramFileDeleted", "program: one file deleted in that folder (20,000 files)", "real_start", 4, "deleted_cpu_ms", "ms", 2, false},
    };
    for (const Def &d : defs) {
        benchmark::RegisterBenchmark(d.name, [d](benchmark::State &state) {
            const Fixtures &f = fixtures();
            QStringList files;
            switch (d.files) {
            case 0: files = {f.big}; break;
            case 1: files = {f.big, f.big2}; break;
            case 2: files = {f.faulty}; break;
            case 4: files = {QStringLiteral("-")}; break;
            case 5: files = {f.hugeLine()}; break;
            default: files = {f.longLine}; break;
            }
            // The 5 MB line stays in CPU time under callgrind: there the bare
            // control's caret blink lays the line out for longer than the blink
            // interval, and it never goes idle.
            compare(state, QString::fromUtf8(d.what), QString::fromLatin1(d.scenario), files,
                    QString::fromLatin1(d.key), QString::fromLatin1(d.unit), d.goal, d.withBare,
                    d.files != 3 && !QByteArray(d.scenario).startsWith("real_"));
        })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerRows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    realSetupPtr().reset();
    printTable();
    return 0;
}
