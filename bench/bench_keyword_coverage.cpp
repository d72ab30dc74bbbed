// How much of a script's vocabulary "Syntax.dat" knows: the share of lines
// whose leading identifier the highlighter colours as a keyword, and the
// time the tokenizer takes over those scripts.
//
// Scripts: the folder (or file) named by PENDRAKE_COVERAGE_SCRIPTS, every
// "*.scp" below it; without it the hand-written sample in coverage/ beside
// this file.  That sample is our own text, written to exercise the common
// section kinds; its share says nothing about real script packs, which are
// best measured by pointing PENDRAKE_COVERAGE_SCRIPTS at one.
// PENDRAKE_COVERAGE_MISSES=n prints the n most frequent unknown identifiers.
//
// Counted lines: indentation removed; blank lines, "//" comments and section
// headers ("[...") skipped; the identifier is the leading run of letters,
// digits, "_" and "." (lines whose run is empty or starts with a digit hold
// no identifier).  Two shares are reported:
//  - coloured: the identifier's first character gets a keyword style from
//    the tokenizer (for SRC.SYSMESSAGE that is SRC, as on screen);
//  - strict: every dotted part is a keyword, up to a part that opens a
//    name space of the scripter's own (TAG.x, VAR.x, LOCAL.x, ...), and
//    parts that are numbers.
// Trigger lines "ON=@name" are counted a third time: is "@name" known.

#include "BenchMain.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"
#include "language/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    std::vector<QByteArray> lines;
};

QStringList scriptFiles()
{
    QString where = qEnvironmentVariable("PENDRAKE_COVERAGE_SCRIPTS");
    if (where.isEmpty())
        where = QStringLiteral(PENDRAKE_BENCH_DIR "/coverage");
    if (QFileInfo(where).isFile())
        return {where};
    QStringList files;
    QDirIterator it(where, {QStringLiteral("*.scp"), QStringLiteral("*.SCP")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

const Sample &sample()
{
    static const Sample s = [] {
        Sample r;
        for (const QString &f : scriptFiles()) {
            QStringList lines;
            if (!ReadDataFileLines(f, lines))
                continue;
            for (const QString &l : lines)
                r.lines.push_back(l.toUtf8());
        }
        return r;
    }();
    return s;
}

TSynUniSyn &highlighter()
{
    static TSynUniSyn *syn = [] {
        auto *s = new TSynUniSyn;
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Syntax.dat"));
        TSyntaxLoadResult r = LoadSyntaxDefinition(file, 0xFFFFFF);
        if (r.Root)
            s->SetRules(std::move(r.Root));
        return s;
    }();
    return *syn;
}

bool isIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

struct Coverage {
    int lines = 0, coloured = 0, strict = 0, triggers = 0, knownTriggers = 0;
    QHash<QString, int> misses;   // first part of uncoloured identifiers
};

Coverage measure()
{
    TSynUniSyn &syn = highlighter();
    const TSynCompiledRules &rules = syn.Compiled(true);
    const int groups = syn.SymbolGroupCount(), ranges = syn.RangeCount();
    QSet<int> keywordStyles;
    QSet<QString> keywords;
    for (int g = 0; g < groups; ++g) {
        keywordStyles.insert(SynGroupStyle(g, groups, ranges));
        for (const QString &k : syn.SymbolGroup(g)->KeywordsList)
            keywords.insert(k);
    }
    static const QSet<QString> ownNames = {
        QStringLiteral("tag"),   QStringLiteral("tag0"),   QStringLiteral("ctag"),   QStringLiteral("ctag0"),
        QStringLiteral("var"),   QStringLiteral("var0"),   QStringLiteral("local"),  QStringLiteral("def"),
        QStringLiteral("def0"),  QStringLiteral("defmsg"), QStringLiteral("dtag"),   QStringLiteral("dlocal"),
        QStringLiteral("floatvar"), QStringLiteral("list"),
    };
    Coverage c;
    std::vector<uint8_t> styles;
    for (const QByteArray &raw : sample().lines) {
        int p = 0;
        while (p < raw.size() && (raw[p] == ' ' || raw[p] == '\t'))
            ++p;
        if (p >= raw.size() || raw[p] == '[' || (raw[p] == '/' && p + 1 < raw.size() && raw[p + 1] == '/'))
            continue;
        int q = p;
        while (q < raw.size() && isIdentChar(raw[q]))
            ++q;
        if (q == p || (raw[p] >= '0' && raw[p] <= '9') || raw[p] == '.')
            continue;
        const QString ident = QString::fromLatin1(raw.mid(p, q - p)).toLower();
        ++c.lines;
        styles.assign(size_t(raw.size()), 0);
        SynTokenizeLine(rules, raw.constData(), int(raw.size()), -1, styles.data());
        const bool coloured = keywordStyles.contains(styles[size_t(p)]);
        if (coloured)
            ++c.coloured;
        else
            ++c.misses[ident.section(QLatin1Char('.'), 0, 0)];
        bool strict = true;
        for (const QString &part : ident.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            if (part.at(0).isDigit())
                continue;
            if (!keywords.contains(part)) {
                strict = false;
                break;
            }
            if (ownNames.contains(part))
                break;
        }
        if (strict && coloured)
            ++c.strict;
        if (ident == QLatin1String("on") && q + 1 < raw.size() && raw[q] == '=' && raw[q + 1] == '@') {
            int e = q + 2;
            while (e < raw.size() && isIdentChar(raw[e]) && raw[e] != '.')
                ++e;
            ++c.triggers;
            if (keywords.contains(QLatin1Char('@') + QString::fromLatin1(raw.mid(q + 2, e - q - 2)).toLower()))
                ++c.knownTriggers;
        }
    }
    return c;
}

double share(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

void BM_KeywordCoverage(benchmark::State &state)
{
    const Sample &s = sample();
    TSynUniSyn &syn = highlighter();
    const TSynCompiledRules &rules = syn.Compiled(true);
    std::vector<uint8_t> styles;
    for (auto _ : state) {
        for (const QByteArray &l : s.lines) {
            styles.resize(size_t(l.size()) + 1);
            SynTokenizeLine(rules, l.constData(), int(l.size()), -1, styles.data());
        }
        benchmark::DoNotOptimize(styles.data());
    }
    static const Coverage c = measure();
    state.counters["lines"] = c.lines;
    state.counters["coloured_pct"] = share(c.coloured, c.lines);
    state.counters["strict_pct"] = share(c.strict, c.lines);
    state.counters["triggers_pct"] = share(c.knownTriggers, c.triggers);
    static bool printed = false;
    if (printed)
        return;
    printed = true;
    std::fprintf(stderr, "%d script lines with a leading identifier, %d keyword groups\n", c.lines,
                 syn.SymbolGroupCount());
    std::fprintf(stderr, "coloured: %d (%.1f %%), strict: %d (%.1f %%), triggers known: %d of %d (%.1f %%)\n",
                 c.coloured, share(c.coloured, c.lines), c.strict, share(c.strict, c.lines), c.knownTriggers,
                 c.triggers, share(c.knownTriggers, c.triggers));
    const int top = qEnvironmentVariableIntValue("PENDRAKE_COVERAGE_MISSES");
    if (top > 0) {
        std::vector<std::pair<int, QString>> misses;
        for (auto it = c.misses.cbegin(); it != c.misses.cend(); ++it)
            misses.emplace_back(it.value(), it.key());
        std::sort(misses.begin(), misses.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (size_t i = 0; i < misses.size() && int(i) < top; ++i)
            std::fprintf(stderr, "  %6d  %s\n", misses[i].first, qPrintable(misses[i].second));
    }
}
BENCHMARK(BM_KeywordCoverage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
