// Pendrake on a 600,000-line script against a bare QScintilla window that
// only loads the same file (bench_bare_loader, built in the same run): open,
// memory, typing, navigation, switching pages, check, re-indent, a 5 MB
// single line, "Abbrechen" of a check with 46,000 findings, and the print
// preview (open, last page, memory after closing it) and "Abbrechen" of a
// print of every page (Pendrake alone).
//
// Each comparison starts both programs as fresh processes (one scenario
// each, bigscript/Probe.h) PENDRAKE_BENCH_REPS times (default 3) and takes
// the medians of their CPU times and peak memory; the ratio and its goal
// are printed side by side, and a table for the README at the end.
//
//   PENDRAKE_BENCH_LINES      script size in lines (default 600000)
//   PENDRAKE_BENCH_CALLGRIND  1: CPU rows count instructions under callgrind
//                             (repeatable on a busy machine; slow; the 5 MB
//                             line rows stay in CPU time)
//   PENDRAKE_BENCH_FIXTURES   folder to write the scripts to (and keep them)
//   QT_QPA_PLATFORM           offscreen unless set (xcb under Xvfb works)

#include "bigscript/BigScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// One run of a probe; with `span` under callgrind, "<span>_instr" holds the
// instructions of that stretch per operation.
Results runProbe(bool pendrake, const QString &scenario, const QStringList &files, const QString &span = {})
{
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

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    }
    return median(v);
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
        int files;  // 0 big, 1 big + big2, 2 faulty, 3 long line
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
    };
    for (const Def &d : defs) {
        benchmark::RegisterBenchmark(d.name, [d](benchmark::State &state) {
            const Fixtures &f = fixtures();
            QStringList files;
            switch (d.files) {
            case 0: files = {f.big}; break;
            case 1: files = {f.big, f.big2}; break;
            case 2: files = {f.faulty}; break;
            default: files = {f.longLine}; break;
            }
            // The 5 MB line stays in CPU time under callgrind: there the bare
            // control's caret blink lays the line out for longer than the blink
            // interval, and it never goes idle.
            compare(state, QString::fromUtf8(d.what), QString::fromLatin1(d.scenario), files,
                    QString::fromLatin1(d.key), QString::fromLatin1(d.unit), d.goal, d.withBare, d.files != 3);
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
    printTable();
    return 0;
}
