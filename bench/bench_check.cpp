// Speed of the script check and the re-indent: the line functions alone and
// the whole jobs in the real main window (offscreen), with progress display
// and abort polling, on a 200,000-line script.

#include "check/ScriptCheck.h"
#include "check/ScriptJobs.h"
#include "check/ScriptLines.h"
#include "check/ScriptRunFrame.h"
#include "check/ScriptSort.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/AppPaths.h"
#include "shell/Globals.h"
#include "shell/Settings.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A script of sections with triggers, nested blocks and DORAND groups, with
// the odd fault, about `lines` lines long and unindented.
QStringList makeScript(int lines)
{
    QStringList s;
    s.reserve(lines + 16);
    int n = 0;
    while (s.size() < lines) {
        s << QStringLiteral("[ITEMDEF i_thing_%1]").arg(n) << QStringLiteral("ID=0eed")
          << QStringLiteral("NAME=Ding %1").arg(n) << QString() << QStringLiteral("ON=@Click")
          << QStringLiteral("IF (<SRC.ISGM>)") << QStringLiteral("FORITEMS 5")
          << QStringLiteral("SRC.SYSMESSAGE <NAME>") << QStringLiteral("ENDFOR")
          << QStringLiteral("ELSE") << QStringLiteral("WHILE (<LOCAL.I> < 3)")
          << QStringLiteral("LOCAL.I += 1") << QStringLiteral("ENDWHILE") << QStringLiteral("ENDIF")
          << QStringLiteral("DORAND 3") << QStringLiteral("SAY Hallo") << QStringLiteral("BEGIN")
          << QStringLiteral("SAY a") << QStringLiteral("SAY b") << QStringLiteral("END")
          << QStringLiteral("SAY Tschüss") << QStringLiteral("ENDDO")
          << (n % 50 == 0 ? QStringLiteral("IF 1") : QStringLiteral("RETURN 1")) << QString();
        ++n;
    }
    s << QStringLiteral("[EOF]");
    return s;
}

constexpr int kLines = 200000;

const QStringList &script()
{
    static const QStringList s = makeScript(kLines);
    return s;
}

void BM_CheckLines(benchmark::State &state)
{
    const QStringList &s = script();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckScriptLines(s));
    state.SetItemsProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_CheckLines)->Unit(benchmark::kMillisecond);

void BM_SortLines(benchmark::State &state)
{
    const QStringList &s = script();
    for (auto _ : state)
        benchmark::DoNotOptimize(SortScriptLines(s, 4));
    state.SetItemsProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State &state)
{
    const QString text = script().join(QStringLiteral("\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitScriptLines(text));
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

// --- the real window ---------------------------------------------------------

struct Window {
    QTemporaryDir dir;
    TForm1 *form = nullptr;
    TEd_Child *page = nullptr;

    Window()
    {
        AppPaths::setProgramDir(dir.path());
        Settings.Tabweite = 4;
        form = new TForm1;
        form->LoadRunner->stop();
        form->StartPanel->hide();
        form->show();
        page = form->NewChild(QStringLiteral("bench.scp"));
        page->FileName = QStringLiteral("bench.scp");
        QApplication::processEvents();
    }
    ~Window()
    {
        page->State = 1;
        delete form;
        AppPaths::setProgramDir(QString());
    }
};

Window *theWindow = nullptr;

Window &window()
{
    if (!theWindow)
        theWindow = new Window;
    return *theWindow;
}

void BM_CheckScriptWindow(benchmark::State &state)
{
    Window &w = window();
    w.page->SetText(script().join(QStringLiteral("\r\n")));
    for (auto _ : state) {
        CheckScript(w.page);
        benchmark::DoNotOptimize(w.form->ErrLog->count());
    }
    state.counters["findings"] = w.form->ErrLog->count();
}
BENCHMARK(BM_CheckScriptWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortScriptWindow(benchmark::State &state)
{
    Window &w = window();
    const QString text = script().join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        state.PauseTiming();
        w.page->SetText(text);
        state.ResumeTiming();
        SortScript(w.page);
    }
}
BENCHMARK(BM_SortScriptWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time from the moment "Abbrechen" is wanted (200 ms into the run) to the
// end of the job, including the wait for the next message processing.
template <bool Sort>
void BM_AbortLatency(benchmark::State &state)
{
    Window &w = window();
    const QString text = script().join(QStringLiteral("\r\n"));
    double worst = 0;
    double sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.page->SetText(text);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        constexpr int kWantedAt = 200;
        QTimer::singleShot(kWantedAt, w.form->Button1, [&] { w.form->Button1->click(); });
        if (Sort)
            SortScript(w.page);
        else
            CheckScript(w.page);
        const double latency = double(clock.elapsed() - kWantedAt);
        worst = std::max(worst, latency);
        sum += latency;
        QApplication::processEvents();
    }
    state.counters["latency_ms"] = sum / double(state.iterations());
    state.counters["worst_ms"] = worst;
}
BENCHMARK_TEMPLATE(BM_AbortLatency, false)->Name("BM_AbortLatency/Check")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(BM_AbortLatency, true)->Name("BM_AbortLatency/Sort")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    delete theWindow; // before the application object goes
    theWindow = nullptr;
    return 0;
}
