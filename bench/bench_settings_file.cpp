// Cost of reading and writing "Pendrake.ini" as the program does at start
// and exit: every key through the INI object, each write straight to disk.
#include "shell/IniFile.h"
#include "shell/Settings.h"
#include "shell/SettingsIO.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_WriteAllSettings_NewFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pendrake.ini"));
    TSettings s;
    TWindowValues w;
    {
        TIniFile ini(path);
        SettingsIO(ini).read(s, w, true);
    }
    for (auto _ : state) {
        QFile::remove(path);
        TIniFile ini(path);
        benchmark::DoNotOptimize(SettingsIO(ini).write(s, w));
    }
}
BENCHMARK(BM_WriteAllSettings_NewFile)->Unit(benchmark::kMillisecond);

static void BM_WriteAllSettings_Changed(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pendrake.ini"));
    TSettings s;
    TWindowValues w;
    {
        TIniFile ini(path);
        SettingsIO(ini).read(s, w, true);
        SettingsIO(ini).write(s, w);
    }
    int n = 0;
    for (auto _ : state) {
        // A typical exit: a few values differ from the file.
        w.Left = 100 + (n % 50);
        s.Fontsize = 8 + (n % 10);
        ++n;
        TIniFile ini(path);
        benchmark::DoNotOptimize(SettingsIO(ini).write(s, w));
    }
}
BENCHMARK(BM_WriteAllSettings_Changed)->Unit(benchmark::kMillisecond);

static void BM_ReadAllSettings(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pendrake.ini"));
    TSettings s;
    TWindowValues w;
    {
        TIniFile ini(path);
        SettingsIO(ini).read(s, w, true);
        SettingsIO(ini).write(s, w);
    }
    for (auto _ : state) {
        TIniFile ini(path);
        SettingsIO(ini).read(s, w, false);
        benchmark::DoNotOptimize(s.Fontsize);
    }
}
BENCHMARK(BM_ReadAllSettings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
