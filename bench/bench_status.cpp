// The status bar refresh and the command-enabling update run after every
// caret move and change of a page: both must stay cheap, also on a big page.

#include "BenchMain.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/AppPaths.h"
#include "shell/CommandEnabling.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "shell/StartupLoader.h"
#include "shell/StatusBarController.h"
#include "shell/TForm1.h"
#include "shell/CommandController.h"

#include <QApplication>
#include <QFrame>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// settings and language are declared before form, so they exist when the form is built. The
// destructor resets form while they are still alive.
struct Window {
    QTemporaryDir dir;
    TSettingsStore settings;
    TLanguageService language{settings};
    std::unique_ptr<TForm1> form;
    TEd_Child *page = nullptr;
    Window()
    {
        // The program folder is set before the form is constructed.
        AppPaths::setProgramDir(dir.path());
        form = std::make_unique<TForm1>(settings, language);
        // Stopping the loader's timer keeps its start-up work from firing while the benchmarks
        // run.
        form->loader()->timer()->stop();
        qobject_cast<QWidget *>(form->ownObject(QStringLiteral("StartPanel")))->hide();
        page = form->NewChild(QStringLiteral("gross.scp"));
        QByteArray text;
        // 200,000 lines with every 20th a header give 10,000 sections.
        for (int i = 0; i < 200000; ++i)
            text += (i % 20 == 0 ? "[ITEMDEF " + QByteArray::number(i) + "]\r\n" : QByteArray("  NAME=x\r\n"));
        page->SynEdit1->setBytes(text);
        page->SynEdit1->setCursorPosition(100000, 2);
    }
    ~Window()
    {
        page->SetState(PageState::Saved);
        form.reset();
        // Cleared only after the form is gone, so the form never sees an empty program folder.
        AppPaths::setProgramDir(QString());
    }
};

Window &window()
{
    // Built on first use and shared by both window benchmarks, so building the page is never
    // timed.
    static Window w;
    return w;
}

void BM_StatusbarRefresh(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state)
        w.form->statusBar()->Statusbar_AktExecute();
}
BENCHMARK(BM_StatusbarRefresh);

void BM_UpdateActions(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state)
        w.form->commands()->updateActions();
}
BENCHMARK(BM_UpdateActions);

void BM_ComputeCommandStates(benchmark::State &state)
{
    // A hand-filled context lets ComputeCommandStates be timed without any window.
    CommandContext c;
    c.pageCount = 3;
    c.tabCount = 3;
    c.tabIndex = 1;
    c.hasSelection = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeCommandStates(c));
}
BENCHMARK(BM_ComputeCommandStates);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
