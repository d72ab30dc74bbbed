// Speed of the script check and the re-indent: the line functions alone and
// the whole jobs in the real main window (offscreen), with progress display
// and abort polling, on a 200,000-line script.

#include "BenchMain.h"
#include "check/ScriptCheck.h"
#include "check/ScriptJobs.h"
#include "base/TextLines.h"
#include "check/ScriptRunFrame.h"
#include "check/Reindent.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/AppPaths.h"
#include "shell/ErrorListController.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "shell/StartupLoader.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QProgressBar>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <benchmark/benchmark.h>

namespace {

// A script of sections with triggers, nested blocks and DORAND groups, with
// the odd fault, about `lines` lines long and unindented.
QStringList makeScript(int lines)
{
    // Appends whole blocks of 24 lines until the size reaches `lines`, so the result rounds up to
    // a multiple of 24 and then gains "[EOF]". For example, 200,000 needs 8,334 blocks, giving
    // 200,016 lines plus "[EOF]" for 200,017.
    QStringList s;
    s.reserve(lines + 16);
    int n = 0;
    while (s.size() < lines) {
        // Every 50th block (n = 0, 50, 100, ...) ends with "IF 1" in place of "RETURN 1". That IF
        // has no ENDIF, which is the odd fault the script carries.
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

// PENDRAKE_BENCH_LINES overrides the size.
int scriptLines()
{
    // qEnvironmentVariableIntValue yields 0 when the variable is unset or not a number, so unset,
    // zero and negative values all fall back to 200,000.
    const int n = qEnvironmentVariableIntValue("PENDRAKE_BENCH_LINES");
    return n > 0 ? n : 200000;
}

const QStringList &script()
{
    // The function-local static is built on first call, before any timed loop, and every benchmark
    // shares the same lines.
    static const QStringList s = makeScript(scriptLines());
    return s;
}

void BM_CheckLines(benchmark::State &state)
{
    const QStringList &s = script();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckScriptLines(s));
    // Items are script lines, so the reported rate is lines per second.
    state.SetItemsProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_CheckLines)->Unit(benchmark::kMillisecond);

void BM_SortLines(benchmark::State &state)
{
    const QStringList &s = script();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReindentLines(s, 4));
    state.SetItemsProcessed(state.iterations() * s.size());
}
BENCHMARK(BM_SortLines)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State &state)
{
    // The script is joined with CRLF and encoded once outside the loop, so only the split is
    // timed. lineCount keeps the result from being optimised away.
    const QByteArray text = script().join(QStringLiteral("\r\n")).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(TTextLines(text).lineCount());
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

// --- the real window ---------------------------------------------------------

struct Window {
    // The temporary directory becomes the program directory for the window's lifetime and is reset
    // to empty in the destructor before the directory itself goes away.
    QTemporaryDir dir;
    TSettingsStore settings;
    // This member must stay declared after `settings` because it is built from it, and members
    // initialise in declaration order.
    TLanguageService language{settings};
    TForm1 *form = nullptr;
    TEd_Child *page = nullptr;

    Window()
    {
        AppPaths::setProgramDir(dir.path());
        form = new TForm1(settings, language);
        // Stopping the startup loader's timer means its deferred work cannot fire during the
        // processEvents calls made by the benchmarks.
        form->loader()->timer()->stop();
        TSettings s = settings.current();
        s.Tabweite = 4;
        settings.load(s);
        // Hiding StartPanel at rest means a later Show event on it marks the start of a job, which
        // BM_AbortLatency relies on.
        qobject_cast<QWidget *>(form->ownObject(QStringLiteral("StartPanel")))->hide();
        form->show();
        page = form->NewChild(QStringLiteral("bench.scp"));
        page->SetFileName(QStringLiteral("bench.scp"));
        // Lets the window show and the new page settle before any benchmark uses them.
        QApplication::processEvents();
    }
    ~Window()
    {
        // The benchmarks leave the page holding unsaved text, so it is marked Saved before the
        // form is deleted.
        page->SetState(PageState::Saved);
        delete form;
        AppPaths::setProgramDir(QString());
    }
};

// Created lazily by the first window benchmark and shared by all later ones, so the line-only
// benchmarks never build a window. main's cleanup deletes it.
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
    // The text is set once outside the loop and checked unchanged each iteration. The findings
    // counter reads the error list after the last run.
    w.page->SetText(script().join(QStringLiteral("\r\n")));
    for (auto _ : state) {
        CheckScript(w.page);
        benchmark::DoNotOptimize(w.form->errorList()->lineCount());
    }
    state.counters["findings"] = w.form->errorList()->lineCount();
}
// Real time is used because the job's cost includes event processing for the progress display, not
// only CPU time.
BENCHMARK(BM_CheckScriptWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortScriptWindow(benchmark::State &state)
{
    Window &w = window();
    const QString text = script().join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        // SortScript rewrites the page, so the unindented text is reloaded untimed before each
        // iteration. Otherwise later runs would re-indent already indented text.
        state.PauseTiming();
        w.page->SetText(text);
        state.ResumeTiming();
        SortScript(w.page);
    }
}
BENCHMARK(BM_SortScriptWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time from the moment "Abbrechen" is pressed (5 ms after the progress
// panel appeared) to the end of the job, including the wait until the job
// next looks at pending window messages.
class ShowWatcher : public QObject
{
public:
    std::function<void()> onShow;
    // Returning false lets every event reach StartPanel unchanged; the filter only observes Show.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && onShow)
            onShow();
        return false;
    }
};

template <bool Sort>
void BM_AbortLatency(benchmark::State &state)
{
    Window &w = window();
    const QString text = script().join(QStringLiteral("\r\n"));
    constexpr int kPressAfter = 5;
    ShowWatcher watcher;
    QObject *startPanel = w.form->ownObject(QStringLiteral("StartPanel"));
    auto *abort = qobject_cast<QPushButton *>(w.form->ownObject(QStringLiteral("Button1")));
    auto *bar = qobject_cast<QProgressBar *>(w.form->ownObject(QStringLiteral("PBar1")));
    startPanel->installEventFilter(&watcher);
    QElapsedTimer clock;
    qint64 pressAt = -1;
    // On each Show of the panel, a click on "Button1" is scheduled 5 ms later. pressAt records
    // that expected moment on the clock restarted before the job.
    watcher.onShow = [&] {
        pressAt = -1;
        QTimer::singleShot(kPressAfter, abort, [&] { abort->click(); });
        pressAt = clock.elapsed() + kPressAfter;
    };
    double worst = 0;
    double sum = 0;
    int aborted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.page->SetText(text);
        state.ResumeTiming();
        clock.start();
        if (Sort)
            SortScript(w.page);
        else
            CheckScript(w.page);
        // The click fires only when the job next processes events, so this span includes the wait
        // until that poll plus the time the job needs to stop.
        const double latency = double(clock.elapsed() - pressAt);
        // A stopped job leaves the bar short of its end.
        aborted += bar->value() < bar->maximum();
        worst = std::max(worst, latency);
        sum += latency;
        // Drains events left over from the job before the next untimed text load.
        QApplication::processEvents();
    }
    startPanel->removeEventFilter(&watcher);
    // Average over the five fixed iterations set at registration.
    state.counters["latency_ms"] = sum / double(state.iterations());
    state.counters["worst_ms"] = worst;
    state.counters["aborted"] = aborted;
}
BENCHMARK_TEMPLATE(BM_AbortLatency, false)->Name("BM_AbortLatency/Check")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(BM_AbortLatency, true)->Name("BM_AbortLatency/Sort")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Ctrl+Z after a re-indent of the whole script.
void BM_SortUndo(benchmark::State &state)
{
    Window &w = window();
    const QString text = script().join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        state.PauseTiming();
        w.page->SetText(text);
        // The re-indent runs untimed, so only the undo that follows is measured.
        SortScript(w.page);
        state.ResumeTiming();
        w.page->SynEdit1->undo();
    }
    // Checked once after the loop: the last undo must give back exactly the original unindented
    // text.
    if (w.page->Text() != text)
        state.SkipWithError("undo did not restore the script");
}
BENCHMARK(BM_SortUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv, [] {
        // Cleanup handed to RunQtBenchmarks. delete on a null pointer does nothing, so this is
        // fine when no window benchmark ran.
        delete theWindow;
        theWindow = nullptr;
    });
}
