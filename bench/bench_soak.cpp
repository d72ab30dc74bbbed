// A day of opening and closing scripts: the real `pendrake` program, started
// as a user starts it (its own folder with the data files and a settings
// file, under Xvfb when xvfb-run is there, offscreen otherwise), opens a
// 50,000-line script with "Öffnen" (the path typed into the open dialog and
// Return) and closes it with "Datei" > "Seite Schließen", over and over.  The
// program's automation hook (src/shell/Automation.h) drives the commands and
// marks, after every cycle, the resident memory, the CPU time so far and the
// heap in use (malloc's main arena); the allocator is told to hand freed
// memory back at once (GLIBC_TUNABLES=glibc.malloc.trim_threshold=0), so
// that what stays is what the program keeps.
//
// Printed: resident memory, heap and CPU time of every cycle, then the
// growth per cycle against the goal of 5 KB - from the first to the last
// cycle, its least-squares trend, and from the tenth cycle on - the heap's
// growth alike, and the CPU per cycle of the first and the last ten cycles.
// What the first ten cycles add and then keep (traced with heaptrack):
// - the recent-files list: every load puts the path first, the same path
//   again too, until it holds ten entries, each an entry of "Neu öffnen"
//   (the old entries are freed at every rebuild);
// - nothing more from the threads Qt starts for the open dialog (its
//   directory readers, the pooled workers): the program puts them on
//   malloc's one arena (src/shell/Application.cpp); with an arena of their
//   own, whose freed pages malloc kept, resident memory rose in steps of
//   about 650 KB in whichever cycles needed them;
// - pages of code, fonts and Qt's caches touched for the first time (the
//   file dialog's file types and pictures).
//
//   PENDRAKE_SOAK_CYCLES   open/close cycles (default 100)
//   PENDRAKE_SOAK_LINES    script size in lines (default 50000)
//   PENDRAKE_SOAK_PROGRAM  another pendrake executable to soak (an older
//                          build, to compare); default: the one built here
//   QT_QPA_PLATFORM        set: the program runs on that platform, not Xvfb

#include "BenchMain.h"
#include "bigscript/BigScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Whether the platform was given (QT_QPA_PLATFORM) before the benchmark's
// own main set it.
bool &platformGiven()
{
    static bool given = false;
    return given;
}

int envInt(const char *name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

struct Mark {
    double rssKb = 0;
    double cpuMs = 0;
    double heapKb = 0; // what malloc has handed out and not got back
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The program as a user has it: the executable with the data files beside
// it (both next to this benchmark in the build), started before (no beta
// notice), no question at the end, section tree on.
bool installProgram(const QString &dir)
{
    const QDir built(QCoreApplication::applicationDirPath());
    QString exe = qEnvironmentVariable("PENDRAKE_SOAK_PROGRAM");
    if (exe.isEmpty())
        exe = built.filePath(QStringLiteral("pendrake"));
    if (!QFile::copy(exe, dir + QStringLiteral("/pendrake")))
        return false;
    QFile::setPermissions(dir + QStringLiteral("/pendrake"), QFile::permissions(exe));
    for (const QString &name : built.entryList({QStringLiteral("*.dat")}, QDir::Files))
        QFile::copy(built.filePath(name), QDir(dir).filePath(name));
    for (const char *sub : {"Profile", "Template"}) {
        QDirIterator it(built.filePath(QLatin1String(sub)), QDir::Files);
        while (it.hasNext()) {
            const QString from = it.next();
            QDir().mkpath(QDir(dir).filePath(QLatin1String(sub)));
            QFile::copy(from, QDir(dir).filePath(QLatin1String(sub) + QLatin1Char('/') + it.fileName()));
        }
    }
    return writeFile(dir + QStringLiteral("/Pendrake.ini"),
                     "[Editor]\r\nClose=0\r\n[Allgemein]\r\nInfo=1\r\n[Ansicht]\r\nObjins=1\r\n");
}

// Runs the soak; an empty list when the program failed.
std::vector<Mark> soak(int cycles, int lines)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    const QString program = dir.filePath(QStringLiteral("Pendrake"));
    QDir().mkpath(program);
    if (!installProgram(program)) {
        std::fprintf(stderr, "bench_soak: cannot install the program from %s\n",
                     qPrintable(QCoreApplication::applicationDirPath()));
        return {};
    }
    const QString script = dir.filePath(QStringLiteral("Skripte/gross.scp"));
    writeFile(script, BigScript::make(lines));
    const QString marks = dir.filePath(QStringLiteral("marks.txt"));

    QStringList steps = {QStringLiteral("idle 1000"), QStringLiteral("mark ") + marks};
    for (int i = 0; i < cycles; ++i) {
        steps << QStringLiteral("open Open_File") << QStringLiteral("idle 100") << QStringLiteral("choose ") + script
              << QStringLiteral("idle 300") << QStringLiteral("menu Datei1 Close_Seite") << QStringLiteral("idle 200")
              << QStringLiteral("mark ") + marks;
    }
    steps << QStringLiteral("quit");
    const QString stepsFile = dir.filePath(QStringLiteral("steps.txt"));
    writeFile(stepsFile, steps.join(QLatin1Char('\n')).toUtf8() + '\n');

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENDRAKE_AUTOMATION"), stepsFile);
    env.insert(QStringLiteral("PENDRAKE_INSTANCE_LOCK"), dir.filePath(QStringLiteral("pendrake.lock")));
    env.insert(QStringLiteral("WINEPREFIX"), dir.filePath(QStringLiteral("wine")));
    // The file dialog keeps its state in the user's configuration: a home
    // of its own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString tunables = env.value(QStringLiteral("GLIBC_TUNABLES"));
    env.insert(QStringLiteral("GLIBC_TUNABLES"), (tunables.isEmpty() ? QString() : tunables + QLatin1Char(':'))
                                                     + QStringLiteral("glibc.malloc.trim_threshold=0"));
    QString exe = QDir(program).filePath(QStringLiteral("pendrake"));
    QStringList args;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    QString where;
    if (!platformGiven())
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (platformGiven()) {
        where = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    } else if (!xvfb.isEmpty()) {
        args = {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"), exe};
        exe = xvfb;
        where = QStringLiteral("Xvfb");
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        where = QStringLiteral("offscreen");
    }
    std::printf("bench_soak: %d open/close cycles of a %d-line script, %s\n", cycles, lines, qPrintable(where));
    std::fflush(stdout);

    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(program);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForStarted(20000) || !p.waitForFinished(std::max(60, cycles * 5) * 1000)
        || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_soak: the program failed (exit %d): %s\n", p.exitCode(),
                     p.readAll().constData());
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    std::vector<Mark> out;
    QFile f(marks);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> v = line.split(' ');
        if (v.size() >= 2)
            out.push_back({v.at(0).toDouble(), v.at(1).toDouble(), v.size() > 2 ? v.at(2).toDouble() : 0});
    }
    return out;
}

double perCycle(const std::vector<Mark> &m, size_t from)
{
    const size_t last = m.size() - 1;
    return last > from ? (m[last].rssKb - m[from].rssKb) / double(last - from) : 0;
}

// Least-squares slope of the resident memory over cycles 1 to the last: the
// trend, which one cache filling in the first cycles hardly moves.
double trend(const std::vector<Mark> &m)
{
    const size_t n = m.size() - 1;
    double mx = 0, my = 0;
    for (size_t i = 1; i <= n; ++i) {
        mx += double(i);
        my += m[i].rssKb;
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0;
    for (size_t i = 1; i <= n; ++i) {
        sxy += (double(i) - mx) * (m[i].rssKb - my);
        sxx += (double(i) - mx) * (double(i) - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

double cpuOf(const std::vector<Mark> &m, size_t firstCycle, size_t count)
{
    // Cycle i runs from mark i - 1 to mark i.
    return (m[firstCycle + count - 1].cpuMs - m[firstCycle - 1].cpuMs) / double(count);
}

void BM_OpenCloseSoak(benchmark::State &state)
{
    const int cycles = envInt("PENDRAKE_SOAK_CYCLES", 100);
    const int lines = envInt("PENDRAKE_SOAK_LINES", 50000);
    std::vector<Mark> m;
    for (auto _ : state) {
        m = soak(cycles, lines);
        state.SetIterationTime(1);
    }
    if (m.size() < 12) {
        state.SkipWithError("the program did not run its cycles");
        return;
    }
    std::printf("\n%6s %10s %9s %10s %9s %9s\n", "cycle", "RSS KB", "+KB", "heap KB", "+KB", "CPU ms");
    for (size_t i = 1; i < m.size(); ++i)
        std::printf("%6zu %10.0f %+9.0f %10.0f %+9.0f %9.1f\n", i, m[i].rssKb, m[i].rssKb - m[i - 1].rssKb, m[i].heapKb,
                    m[i].heapKb - m[i - 1].heapKb, m[i].cpuMs - m[i - 1].cpuMs);
    const size_t n = m.size() - 1;
    const size_t k = std::min<size_t>(10, n / 2);
    const double all = perCycle(m, 1);
    const double settled = perCycle(m, 10);
    const double cpuFirst = cpuOf(m, 1, k);
    const double cpuLast = cpuOf(m, n - k + 1, k);
    std::printf("\nresident memory after the first cycle %.0f KB, after cycle %zu %.0f KB\n", m[1].rssKb, n,
                m[n].rssKb);
    const double slope = trend(m);
    std::printf("growth per cycle, cycles 1 to %zu: %.1f KB (trend %.1f KB); cycles 10 to %zu: %.1f KB "
                "(goal: at most 5 KB)\n",
                n, all, slope, n, settled);
    const double heapAll = (m[n].heapKb - m[1].heapKb) / double(n - 1);
    const double heapSettled = (m[n].heapKb - m[10].heapKb) / double(n - 10);
    std::printf("heap in use per cycle, cycles 1 to %zu: %.1f KB; cycles 10 to %zu: %.1f KB\n", n, heapAll, n,
                heapSettled);
    std::printf("CPU per cycle, first %zu cycles: %.1f ms; last %zu cycles: %.1f ms (goal: flat)\n\n", k, cpuFirst,
                k, cpuLast);
    std::fflush(stdout);
    state.counters["rss_kb_per_cycle"] = all;
    state.counters["rss_kb_per_cycle_after_10"] = settled;
    state.counters["rss_kb_trend"] = slope;
    state.counters["heap_kb_per_cycle"] = heapAll;
    state.counters["heap_kb_per_cycle_after_10"] = heapSettled;
    state.counters["cpu_ms_first"] = cpuFirst;
    state.counters["cpu_ms_last"] = cpuLast;
}

} // namespace

BENCHMARK(BM_OpenCloseSoak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    platformGiven() = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    return RunQtBenchmarks(argc, argv);
}
