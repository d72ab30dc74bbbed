// Cost of reading and writing "Pendrake.ini" as the program does at start
// and exit: every key through the INI object, each write straight to disk.
#include "base/IniFile.h"
#include "base/Settings.h"
#include "base/SettingsIO.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// A settings file in a temporary folder with the defaults read from it
// (and, when `write` is set, written back so the file holds every key).
struct SettingsFileFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Pendrake.ini"));
    TSettings s;
    TWindowValues w;

    explicit SettingsFileFixture(bool write)
    {
        TIniFile ini(path);
        SettingsIO(ini).read(s, w, true);
        if (write)
            SettingsIO(ini).write(s, w);
    }
};
} // namespace

static void BM_WriteAllSettings_NewFile(benchmark::State &state)
{
    SettingsFileFixture f(false);
    for (auto _ : state) {
        QFile::remove(f.path);
        TIniFile ini(f.path);
        benchmark::DoNotOptimize(SettingsIO(ini).write(f.s, f.w));
    }
}
BENCHMARK(BM_WriteAllSettings_NewFile)->Unit(benchmark::kMillisecond);

static void BM_WriteAllSettings_Changed(benchmark::State &state)
{
    SettingsFileFixture f(true);
    int n = 0;
    for (auto _ : state) {
        // A typical exit: a few values differ from the file.
        f.w.Left = 100 + (n % 50);
        f.s.Fontsize = 8 + (n % 10);
        ++n;
        TIniFile ini(f.path);
        benchmark::DoNotOptimize(SettingsIO(ini).write(f.s, f.w));
    }
}
BENCHMARK(BM_WriteAllSettings_Changed)->Unit(benchmark::kMillisecond);

static void BM_ReadAllSettings(benchmark::State &state)
{
    SettingsFileFixture f(true);
    for (auto _ : state) {
        TIniFile ini(f.path);
        SettingsIO(ini).read(f.s, f.w, false);
        benchmark::DoNotOptimize(f.s.Fontsize);
    }
}
BENCHMARK(BM_ReadAllSettings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
