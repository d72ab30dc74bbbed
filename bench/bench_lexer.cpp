// Colouring speed of the page lexer on a 600,000-line script.

#include "BenchMain.h"
#include "language/DataFiles.h"
#include "language/SynUniLexer.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Appends lines by cycling through the 18 entries of body, each ended by CR LF. For 600,000 lines
// that is 33,333 full rounds (599,994 lines) plus the first 6 entries of a new round.
QByteArray scriptText(int lines)
{
    static const char *body[] = {
        "[ITEMDEF i_sword_test]",
        "DEFNAME=i_sword_test",
        "NAME=Testschwert",
        "ID=0f5e",
        "TYPE=t_weapon_sword",
        "VALUE=120",
        "ON=@DClick",
        "    IF (<SRC.TAG.quest> == 1) && (<ARGN1> > 5)",
        "        SRC.SYSMESSAGE \"Du hast die Aufgabe schon erledigt.\"",
        "        SERV.NEWITEM i_gold,<EVAL {10 50}>",
        "        NEW.BOUNCE",
        "    ELSEIF (<LOCAL.count> < 3) // noch nicht genug",
        "        FORCHARS 8",
        "            SAY Hallo <NAME>!",
        "        ENDFOR",
        "    ENDIF",
        "    RETURN 1",
        "",
    };
    QByteArray out;
    // Reserves about 32 bytes per line, CR LF included; appends beyond that simply grow the
    // buffer.
    out.reserve(lines * 32);
    for (int i = 0; i < lines; ++i) {
        out += body[i % (sizeof body / sizeof *body)];
        out += "\r\n";
    }
    return out;
}

// syn is declared before ed, so it is built first and destroyed last, and the pointer handed to
// InstallLexer outlives the editor.
struct Fixture {
    TSynUniSyn syn;
    QsciScintilla ed;
    TSynUniLexer *lexer = nullptr;
    Fixture()
    {
        TSyntaxLoadResult r = LoadSyntaxDefinition(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Syntax.dat")), 0xFFFFFF);
        syn.SetRules(std::move(r.Root));
        ed.setUtf8(true);
        lexer = InstallLexer(&ed, &syn);
        const QByteArray text = scriptText(600000);
        // SCI_SETTEXT reads up to the terminating NUL, which constData provides, so no length is
        // passed.
        ed.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0ul, text.constData());
    }
    long posOfLine(long line) { return ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line); }
};

Fixture &fixture()
{
    // A function-local static is built on the first call and shared by all three benchmarks. Each
    // benchmark calls it before its timed loop, so loading 600,000 lines is never timed.
    static Fixture f;
    return f;
}

// One screen (60 lines) anywhere in the script, as Scintilla asks for it
// while scrolling.
void BM_StyleScreenful(benchmark::State &state)
{
    Fixture &f = fixture();
    // The fixed seed makes every run style the same sequence of screens.
    std::mt19937 rng(7);
    // The bound 599,939 keeps l + 60 at most 599,999, the last line index.
    std::uniform_int_distribution<long> line(0, 600000 - 61);
    for (auto _ : state) {
        const long l = line(rng);
        // Styles from the start of line l to the start of line l + 60, which is 60 whole lines.
        f.lexer->styleText(int(f.posOfLine(l)), int(f.posOfLine(l + 60)));
    }
}
BENCHMARK(BM_StyleScreenful)->Unit(benchmark::kMicrosecond);

// The whole script at once (a jump to its end right after opening it).
void BM_StyleWholeScript(benchmark::State &state)
{
    Fixture &f = fixture();
    const long len = f.ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (auto _ : state)
        f.lexer->styleText(0, int(len));
    // Reporting the document length per iteration gives a throughput figure alongside the time.
    state.SetBytesProcessed(int64_t(state.iterations()) * len);
}
BENCHMARK(BM_StyleWholeScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tokenizing alone, one typical line.
void BM_TokenizeLine(benchmark::State &state)
{
    Fixture &f = fixture();
    // The rules are fetched once, outside the loop, so only the tokenizing is timed.
    const TSynCompiledRules &rules = f.syn.Compiled(true);
    const QByteArray line("    IF (<SRC.TAG.quest> == 1) && (<ARGN1> > 5) // Kommentar");
    // Holds one style byte per input byte.
    std::vector<uint8_t> styles(size_t(line.size()));
    for (auto _ : state) {
        SynTokenizeLine(rules, line.constData(), int(line.size()), -1, styles.data());
        // Keeps the written styles from being optimised away.
        benchmark::DoNotOptimize(styles.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * line.size());
}
BENCHMARK(BM_TokenizeLine);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
