// Speed of the section tree, folding and the gutter on a 200,000-line
// script.

#include "BenchMain.h"
#include "editor/FoldEngine.h"
#include "editor/PageDocument.h"
#include "editor/GutterMarks.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/SectionTree.h"
#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "shell/SidePanelController.h"
#include "shell/StartupLoader.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 200000;

// A script of `lines` lines with a section every `every` lines.
QByteArray script(int lines, int every)
{
    // Section kinds cycle through these six by section index.
    static const char *const kinds[] = {"ITEMDEF", "CHARDEF", "FUNCTION", "DIALOG", "EVENTS", "SPAWN"};
    QByteArray out;
    out.reserve(lines * 24);
    int section = 0;
    for (int i = 0; i < lines; ++i) {
        if (i % every == 0) {
            out += "[";
            out += kinds[section % 6];
            // Every line ends in CRLF, including the last.
            out += " s_" + QByteArray::number(section++) + "]\r\n";
        } else {
            switch (i % 4) {
            case 0: out += "IF (<SRC.STR> > 10)\r\n"; break;
            case 1: out += "\tSAY <NAME> [x]\r\n"; break;
            case 2: out += "ENDIF\r\n"; break;
            default: out += "// comment\r\n"; break;
            }
        }
    }
    return out;
}

QStringList lines(const QByteArray &b)
{
    // The final CRLF leaves an empty last element after the split. Removing it makes the list
    // length equal `lines`.
    QStringList l = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Clears, then appends the raw bytes through Scintilla messages, skipping any QString conversion.
// The length is passed as the byte count.
void setBytes(QsciScintilla &ed, const QByteArray &b)
{
    ed.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    ed.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(b.size()), b.constData());
}

void BM_SectionTreeEntries(benchmark::State &state)
{
    // range(0) is the section spacing registered with Arg(10) and Arg(1000).
    const QStringList l = lines(script(kLines, int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSectionTreeEntries(l));
}
BENCHMARK(BM_SectionTreeEntries)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole rebuild of TreeView1 for the active page, as activating a page
// runs it.
void BM_BuildSectionTree(benchmark::State &state)
{
    TSettingsStore settings;
    TLanguageService language(settings);
    auto form = std::make_unique<TForm1>(settings, language);
    form->loader()->timer()->stop();
    TSettings s = settings.current();
    s.Objins = true;
    settings.load(s);
    TEd_Child *page = form->NewChild(QStringLiteral("bench.scp"));
    // Loads the bytes into the page's editor before timing, so only the tree rebuild is in the
    // loop.
    page->SynEdit1->setBytes(script(kLines, int(state.range(0))));
    for (auto _ : state)
        form->sidePanel()->BuildSectionTree();
    // Counts top-level nodes left by the last rebuild.
    state.counters["nodes"] = qobject_cast<QTreeWidget *>(form->ownObject(QStringLiteral("TreeView1")))->topLevelItemCount();
    form.reset();
}
BENCHMARK(BM_BuildSectionTree)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// "Alles Falten" followed by "Alles Entfalten".
void BM_FoldAllUnfoldAll(benchmark::State &state)
{
    const QByteArray text = script(kLines, int(state.range(0)));
    QsciScintilla ed;
    ed.setUtf8(true);
    setBytes(ed, text);
    TPageDocument doc;
    TFoldEngine eng(&ed, &doc);
    for (auto _ : state) {
        // Folding and then unfolding in one iteration means every iteration starts from a fully
        // unfolded editor.
        eng.FoldAll();
        eng.UnfoldAll();
    }
    // The text is pure ASCII, so the editor's byte length must still equal the script's size after
    // all the folding.
    if (ed.length() != text.size())
        state.SkipWithError("text changed");
}
BENCHMARK(BM_FoldAllUnfoldAll)->Arg(10)->Arg(4000)->Unit(benchmark::kMillisecond);

// Saving a folded page: the whole text with every fold put back.
void BM_UnfoldedBytes(benchmark::State &state)
{
    QsciScintilla ed;
    ed.setUtf8(true);
    setBytes(ed, script(kLines, 4000));
    TPageDocument doc;
    TFoldEngine eng(&ed, &doc);
    // Folded once outside the loop. The same output buffer is reused by every call.
    eng.FoldAll();
    QByteArray out;
    for (auto _ : state)
        benchmark::DoNotOptimize(eng.UnfoldedBytes(&out));
}
BENCHMARK(BM_UnfoldedBytes)->Unit(benchmark::kMillisecond);

// One paint: marks for the lines on screen that have none.
void BM_GutterVisibleLines(benchmark::State &state)
{
    QsciScintilla ed;
    ed.setUtf8(true);
    // A fixed 1000-pixel height keeps the number of lines on screen the same for each paint.
    ed.resize(800, 1000);
    setBytes(ed, script(kLines, 10));
    TGutterMarks g(&ed);
    // Reports no line as folded, so every visible line counts as unfolded.
    g.isLineFolded = [](int) { return false; };
    int top = 0;
    for (auto _ : state) {
        ed.setFirstVisibleLine(top);
        // Steps 997 lines modulo 199,900 (0, 997, 1994, ...), so successive paints land on
        // different lines.
        top = (top + 997) % (kLines - 100);
        g.MarkVisibleLines();
    }
}
BENCHMARK(BM_GutterVisibleLines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
