// Start-up loader: from the first timer tick to the usable window, with the
// shipped data files and a 100,000-line "Defnames.dat", and with exactly the
// data we ship (templates and colour profiles included).

#include "BenchMain.h"
#include "base/AppPaths.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "shell/StartupLoader.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Times LoadRunnerTimer on a fresh main window per iteration; the program
// folder is set up by the caller.
void runLoader(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TSettingsStore settings;
        TLanguageService language(settings);
        auto *form = new TForm1(settings, language);
        form->show();
        settings.setInfo(true);
        state.ResumeTiming();
        form->loader()->LoadRunnerTimer();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
    Dialogs::setResponder({});
    AppPaths::setProgramDir(QString());
}

void BM_LoaderWith100kDefnames(benchmark::State &state)
{
    QTemporaryDir dir;
    const QDir shipped(QCoreApplication::applicationDirPath());
    for (const char *name : {"Syntax.dat", "QuickInsert.dat", "Hint.dat", "AllInOne.dat"})
        QFile::copy(shipped.filePath(QString::fromLatin1(name)), QDir(dir.path()).filePath(QString::fromLatin1(name)));
    QByteArray defnames;
    for (int i = 0; i < 100000; ++i) {
        if (i % 500 == 0)
            defnames += "[i_]\r\n";
        defnames += "i_defname_" + QByteArray::number(i) + "\r\n";
    }
    QFile f(QDir(dir.path()).filePath(QStringLiteral("Defnames.dat")));
    f.open(QIODevice::WriteOnly);
    f.write(defnames);
    f.close();
    AppPaths::setProgramDir(dir.path());
    SetStartupArguments({});
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Answer{Dialogs::Yes, {}}; });
    runLoader(state);
}
BENCHMARK(BM_LoaderWith100kDefnames)->Unit(benchmark::kMillisecond)->Iterations(3);

// Everything beside the program as shipped: every data file, the templates
// and the profiles (profile 0 applied).
void BM_LoaderShippedData(benchmark::State &state)
{
    QTemporaryDir dir;
    const QDir shipped(QCoreApplication::applicationDirPath());
    for (const char *folder : {".", "Template", "Profile"}) {
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        QDirIterator it(shipped.filePath(QString::fromLatin1(folder)),
                        {QStringLiteral("*.dat"), QStringLiteral("*.txt"), QStringLiteral("*.profil")}, QDir::Files);
        while (it.hasNext()) {
            const QString from = it.next();
            QFile::copy(from, QDir(dir.path()).filePath(shipped.relativeFilePath(from)));
        }
    }
    AppPaths::setProgramDir(dir.path());
    SetStartupArguments({});
    Dialogs::setResponder([](const Dialogs::Request &) { return Dialogs::Answer{Dialogs::Yes, {}}; });
    runLoader(state);
}
BENCHMARK(BM_LoaderShippedData)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
