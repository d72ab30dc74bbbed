#include "editor/BracketBalance.h"

#include <QList>
#include <gtest/gtest.h>

#include <stdexcept>

struct BalanceCase {
    const char *line;
    const char *open;
    const char *close;
    bool balanced;
};

TEST(BracketsBalanced, Table)
{
    const BalanceCase cases[] = {
        // condition lines: comparison signs are not brackets
        {"IF (<SRC.STR> > 10)", "<", ">", true},
        {"IF (<SRC.STR> > 10)", "(", ")", true},
        {"IF <SRC.STR> >= 10 && <ARGN> < 3", "<", ">", true},
        {"IF <SRC.STR >= 5", "<", ">", false},
        {"IF <SRC.STR> == 5", "<", ">", true},
        {"IF <SRC.STR == 5>", "<", ">", false},
        {"IF <A <= 5>", "<", ">", false},
        {"IF <A <> 5>", "<", ">", false},
        {"IF <A != 5>", "<", ">", false},
        {"IF <A >== 5", "<", ">", true},           // ">=" followed by "=" is no error by itself
        {"ELSEIF <A> < 3", "<", ">", true},
        {"elif <A> > 3", "<", ">", true},
        {"WHILE <LOCAL.I> < 10", "<", ">", true},
        {"QVAL <A> > 1 ? 1 : 0", "<", ">", true},
        {"IF <A", "<", ">", true},                  // one unpaired sign allowed
        {"IF <<A", "<", ">", false},
        {"IF <A> > 1 && <<B> > 1", "<", ">", false}, // comparison while "<" is open
        {"IF <<A> && <B>", "<", ">", true},        // "&&" with difference 1 levels the counters
        {"IF <<<A> && <B>", "<", ">", false},      // difference 2 at "&&"
        {"IF <A> || <B> > 2", "<", ">", true},
        {"IFX <A", "<", ">", false},                // no condition line without the blank
        {"  IF <A", "<", ">", false},               // the caller trims; untrimmed is no condition
        // plain lines
        {"SAY <NAME> // a > b", "<", ">", true},
        {"LOCAL.X=)(", "(", ")", false},
        {"LOCAL.X=((", "(", ")", false},
        {"LOCAL.X=(1)", "(", ")", true},
        {"[ITEMDEF i_x", "[", "]", false},
        {"[ITEMDEF i_x]", "[", "]", true},
        {"SAY a > b", "<", ">", false},             // closing before opening
        {"", "(", ")", true},
        {"   ", "(", ")", true},
        {"// (((", "(", ")", true},
        {"{ a } }", "{", "}", false},
        {"{ a { b } }", "{", "}", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BracketsBalanced(QString::fromLatin1(c.line), QString::fromLatin1(c.open),
                                   QString::fromLatin1(c.close)),
                  c.balanced)
            << c.line << " " << c.open << c.close;
    }
}

TEST(BracketsBalanced, HugeLineIsQuick)
{
    const QString line = QStringLiteral("[") + QString(1 << 20, QLatin1Char('('));
    EXPECT_FALSE(BracketsBalanced(line, QStringLiteral("("), QStringLiteral(")")));
}

struct GlyphCase {
    const char *line;
    bool folded;
    int glyph;
};

TEST(GutterGlyph, Table)
{
    const GlyphCase cases[] = {
        {"[CHARDEF c_man]", false, GlyphSection},
        {"[charDef 0x190]", false, GlyphSection},
        {"[EOF]", false, GlyphNone},
        {"[ITEMDEF i_x", false, GlyphUnbalanced},
        {"[ITEMDEF i_x]", true, GlyphFolded},
        {"[ITEMDEF i_x", true, GlyphUnbalanced},
        {"[COMMENT x]", true, GlyphFolded},   // any folded line shows the folded glyph
        {"[COMMENT x]", false, GlyphNone},
        {"SAY hello", false, GlyphNone},
        {"LOCAL.X=)(", false, GlyphUnbalanced},
        {"x [ITEMDEF]", false, GlyphNone},     // keyword but no "[" at the start
        {"IF <A> > 1", false, GlyphNone},
        {"SAY {a", false, GlyphUnbalanced},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GutterGlyphFor(QString::fromLatin1(c.line), [&] { return c.folded; }), c.glyph) << c.line;
        // The same on the bytes of a long line, blanks around it.
        const QByteArray bytes = QByteArray("  ") + c.line + "\t";
        EXPECT_EQ(GutterGlyphForUtf8([&] { return QByteArrayView(bytes); }, [&] { return c.folded; }), c.glyph) << c.line;
    }
}

TEST(GutterGlyph, EachStepGuardedAndReported)
{
    for (int failing = 2; failing <= 4; ++failing) {
        QList<int> reported;
        const auto probe = [failing](int step) {
            if (step == failing)
                throw std::runtime_error("boom");
        };
        const int g = GutterGlyphFor(QStringLiteral("[ITEMDEF i_x]"), [] { return true; },
                                     [&](int step) { reported << step; }, probe);
        EXPECT_EQ(reported, QList<int>{failing});
        // the remaining steps still ran
        if (failing == 3)
            EXPECT_EQ(g, GlyphSection);
        else
            EXPECT_EQ(g, GlyphFolded);
    }
}

// The one-pass check of all four pairs tells what the four single checks
// tell together: the table's lines and many generated ones (condition heads,
// comparison signs, "&&", "//", blanks and every bracket).
TEST(AllBracketsBalanced, AgreesWithEachPairChecked)
{
    const auto eachPair = [](const QString &line) {
        static const char *const pairs[4][2] = {{"[", "]"}, {"(", ")"}, {"<", ">"}, {"{", "}"}};
        for (const auto &p : pairs) {
            if (!BracketsBalanced(line, QString::fromLatin1(p[0]), QString::fromLatin1(p[1])))
                return false;
        }
        return true;
    };
    QStringList lines = {QString(), QStringLiteral("   "), QStringLiteral("// ((("), QStringLiteral("IF <A"),
                         QStringLiteral("IF <<A> && <B>"), QStringLiteral("IF <A >== 5"),
                         QStringLiteral("SAY a > b"), QStringLiteral("[ITEMDEF i_x]"),
                         QStringLiteral("IF (<SRC.STR> > 10) // (("), QStringLiteral("{ a { b } }"),
                         QStringLiteral("  IF <A"), QStringLiteral("\tWHILE (<A> < 3)] "),
                         QStringLiteral("x ) ( [ ] < >"), QStringLiteral("if <a> != <b>")};
    const QString heads[] = {QString(), QStringLiteral("IF "), QStringLiteral("elseif "), QStringLiteral("ELIF "),
                             QStringLiteral("While "), QStringLiteral("QVAL "), QStringLiteral(" IF "),
                             QStringLiteral("IFX "), QStringLiteral("\u00E4 IF "), QStringLiteral("elSeIf "),
                             QStringLiteral("\u00DF"), QStringLiteral("I\uFB00 ")};
    const QString alphabet = QStringLiteral("<>()[]{}=!&|/ a1\u00E4\u00DF\uFB01");
    quint32 seed = 12345;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int k = 0; k < 20000; ++k) {
        QString line = heads[next(std::size(heads))];
        const int len = int(next(14));
        for (int i = 0; i < len; ++i)
            line += alphabet.at(int(next(quint32(alphabet.size()))));
        lines << line;
    }
    for (const QString &line : lines) {
        ASSERT_EQ(AllBracketsBalanced(line), eachPair(line)) << line.toStdString();
        // The pass on the UTF-8 bytes of a line (as a line of megabytes is
        // looked at) tells the same.
        ASSERT_EQ(AllBracketsBalancedUtf8(line.toUtf8()), AllBracketsBalanced(line)) << line.toStdString();
    }
    // Bytes that are no UTF-8 are passed over as their decoded replacement
    // characters are.
    for (const char *bytes : {"IF \xC3<A> == 1", "\xFF(\xFE)\x80", "IF\xC2 <A", "\xE2\x82( ]", "[\xF0\x9F\x98"}) {
        const QByteArray b(bytes);
        EXPECT_EQ(AllBracketsBalancedUtf8(b), AllBracketsBalanced(QString::fromUtf8(b))) << bytes;
    }
}

// A condition line is one whose first seven characters, upper-cased, begin
// with "IF ", "ELSEIF ", "ELIF ", "WHILE " or "QVAL ": there one unpaired "<"
// is allowed.  Heads in any case, with umlauts, sharp s and ligatures that
// upper-case to more than one letter.
TEST(BracketsBalanced, ConditionLineHeadsInAnyCase)
{
    const QString letters = QStringLiteral("iIfFeElLsShHwWqQvVaA \u00E4\u00DF\uFB00\uFB01x");
    static const char *const heads[] = {"IF ", "ELSEIF ", "ELIF ", "WHILE ", "QVAL "};
    quint32 seed = 777;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    QStringList tried = {QStringLiteral("if "), QStringLiteral("ElSeIf "), QStringLiteral("elif "),
                         QStringLiteral("while "), QStringLiteral("qVal "), QStringLiteral("\u00DFIF "),
                         QStringLiteral("I\uFB00 ")};
    for (int k = 0; k < 20000; ++k) {
        QString head;
        const int len = int(next(9));
        for (int i = 0; i < len; ++i)
            head += letters.at(int(next(quint32(letters.size()))));
        tried << head;
    }
    for (const QString &head : tried) {
        const QString line = head + QStringLiteral("<A");
        const QString up = line.left(7).toUpper();
        bool cond = false;
        for (const char *h : heads)
            cond = cond || up.startsWith(QLatin1String(h));
        ASSERT_EQ(BracketsBalanced(line, QStringLiteral("<"), QStringLiteral(">")), cond) << line.toStdString();
    }
}
