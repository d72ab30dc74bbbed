// Start-up loader: from the first timer tick to the usable window, with the
// shipped data files and a 100,000-line "Defnames.dat".

#include "BenchMain.h"
#include "base/AppPaths.h"
#include "base/Dialogs.h"
#include "base/Settings.h"
#include "shell/StartupLoader.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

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
    for (auto _ : state) {
        state.PauseTiming();
        auto *form = new TForm1;
        form->show();
        Settings.Info = true;
        state.ResumeTiming();
        form->LoadRunnerTimer();
        QCoreApplication::processEvents();
        state.PauseTiming();
        for (QObject *o : form->findChildren<QObject *>())
            (void)o;
        delete form;
        state.ResumeTiming();
    }
    Dialogs::setResponder({});
    AppPaths::setProgramDir(QString());
}
BENCHMARK(BM_LoaderWith100kDefnames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
