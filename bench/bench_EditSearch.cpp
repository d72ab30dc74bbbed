// Speed of the big text operations behind the editing commands: case
// conversion of a large selection and replace-all on a long script.

#include "BenchMain.h"
#include "editor/EditorOps.h"
#include "editor/TextSearch.h"
#include "editor/TextTransforms.h"

#include <QApplication>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

namespace {

// Generates large inputs and times the text routines on them: about ten million characters for
// upper-casing and capitalising, 200,000 script lines for replace-all and a whole-word find. Each
// routine runs once on a plain QString and, for replace-all and upper-casing, once more as the
// editor command on a QsciScintilla. The editor rows restore the text with timing paused, so only
// the command is counted.
QString bigText(qsizetype size)
{
    const QString line = QString::fromUtf8("[ITEMDEF i_schwert] // Größe äöü\r\n");
    QString t;
    // The loop stops at the first size at or past `size`, so it overshoots by less than one line;
    // this room means one allocation.
    t.reserve(size + line.size());
    while (t.size() < size)
        t += line;
    return t;
}

QString scriptLines(int lines)
{
    QString t;
    for (int i = 0; i < lines; ++i)
        t += QStringLiteral("   SRC.SYSMESSAGE Zeile %1\r\n").arg(i);
    return t;
}

void BM_UpperCaseText(benchmark::State &state)
{
    const QString t = bigText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(AnsiUpperCase(t));
    // Counted as UTF-16, two bytes per character: 10 << 20 characters report 20 MiB per iteration.
    state.SetBytesProcessed(state.iterations() * t.size() * 2);
}
BENCHMARK(BM_UpperCaseText)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_CapitalizeText(benchmark::State &state)
{
    const QString t = bigText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CapitalizeText(t));
}
BENCHMARK(BM_CapitalizeText)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllText(benchmark::State &state)
{
    const QString t = scriptLines(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceAllInText(t, 0, QStringLiteral("S"), QStringLiteral("SS"), TSearchOptions()));
}
BENCHMARK(BM_ReplaceAllText)->Arg(200000)->Unit(benchmark::kMillisecond);

// The whole command on an editor: read the text, replace, write back.
void BM_ReplaceAllEditor(benchmark::State &state)
{
    const QString t = scriptLines(int(state.range(0)));
    QsciScintilla ed;
    ed.setUtf8(true);
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's replace-all changed the editor's text, so it is set back,
        // untimed, before each run.
        ed.setText(t);
        ed.setCursorPosition(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(EditorOps::replaceAll(&ed, QStringLiteral("S"), QStringLiteral("SS"), TSearchOptions()));
    }
}
BENCHMARK(BM_ReplaceAllEditor)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_UpperCaseEditorSelection(benchmark::State &state)
{
    const QString t = bigText(state.range(0));
    QsciScintilla ed;
    ed.setUtf8(true);
    for (auto _ : state) {
        state.PauseTiming();
        ed.setText(t);
        // `convertSelection` works on the selection, which must cover the whole text again for
        // each run.
        ed.selectAll();
        state.ResumeTiming();
        EditorOps::convertSelection(&ed, AnsiUpperCase);
    }
}
BENCHMARK(BM_UpperCaseEditorSelection)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Whole word with a letter that occurs everywhere inside words: every
// candidate is looked at and refused.
void BM_FindWholeWordMiss(benchmark::State &state)
{
    const QString t = scriptLines(int(state.range(0)));
    TSearchOptions o;
    o.WholeWord = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindInText(t, QStringLiteral("S"), 0, o));
}
BENCHMARK(BM_FindWholeWordMiss)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
