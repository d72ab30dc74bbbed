// The re-indenter over plain line lists.

#include "check/Reindent.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ReindentCase {
    const char *name;
    int tabWidth;
    QStringList in;
    QStringList out;
};

std::vector<ReindentCase> reindentCases()
{
    return {
        {"IfElse", 4, {"IF a", "x", "ELSE", "y", "ENDIF"}, {"IF a", "    x", "ELSE", "    y", "ENDIF"}},
        {"SectionHeaderResetsDepth", 4, {"IF a", "  [ITEMDEF 1]", "x", "IF b", "y"},
         {"IF a", "[ITEMDEF 1]", "x", "IF b", "    y"}},
        {"TriggerLineResetsDepth", 2, {"WHILE a", "ON=@Click", "x"}, {"WHILE a", "ON=@Click", "x"}},
        {"MoreClosersThanOpeners", 4, {"ENDIF", "ENDFOR", "x", "END", "y"}, {"ENDIF", "ENDFOR", "x", "END", "y"}},
        {"ForensicsOpensNothing", 4, {"FORENSICS 1", "x", "FORCHARS 2", "y", "ENDFOR"},
         {"FORENSICS 1", "x", "FORCHARS 2", "    y", "ENDFOR"}},
        {"BlankLinesBecomeEmpty", 4, {"IF a", "   ", "\t", "x   ", "ENDIF  "}, {"IF a", "", "", "    x", "ENDIF"}},
        {"ReplacesOldIndentation", 3, {"        IF a", "x", "\t\tIF b", "y", "ENDIF", "ENDIF"},
         {"IF a", "   x", "   IF b", "      y", "   ENDIF", "ENDIF"}},
        {"NestedBlocks", 2,
         {"[FUNCTION f]", "IF a", "WHILE b", "DORAND 2", "BEGIN", "c", "END", "d", "ENDDO", "ENDWHILE", "ENDIF"},
         {"[FUNCTION f]", "IF a", "  WHILE b", "    DORAND 2", "      BEGIN", "        c", "      END", "      d",
          "    ENDDO", "  ENDWHILE", "ENDIF"}},
        {"ElseVariants", 1, {"IF a", "x", "ELIF b", "y", "ELSIF c", "z", "ELSEIF d", "w", "ENDIF"},
         {"IF a", " x", "ELIF b", " y", "ELSIF c", " z", "ELSEIF d", " w", "ENDIF"}},
        {"DoSwitchOpens", 4, {"DOSWITCH 1", "a", "ENDDO"}, {"DOSWITCH 1", "    a", "ENDDO"}},
        {"CaseInsensitive", 4, {"if a", "x", "Else", "y", "endif"}, {"if a", "    x", "Else", "    y", "endif"}},
        {"TabWidthZero", 0, {"IF a", "  x", "ENDIF"}, {"IF a", "x", "ENDIF"}},
        {"ElseAtDepthZero", 4, {"ELSE", "x"}, {"ELSE", "    x"}},
        {"NulKeptInsideLine", 4, {"IF a", QStringLiteral("x") + QChar(0) + QStringLiteral("y ")},
         {"IF a", QStringLiteral("    x") + QChar(0) + QStringLiteral("y")}},
        {"Empty", 4, {}, {}},
    };
}

// Case names instead of raw bytes in test listings.
void PrintTo(const ReindentCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReindentTable : public ::testing::TestWithParam<ReindentCase> {};

TEST_P(ReindentTable, Lines)
{
    const ReindentCase &c = GetParam();
    EXPECT_EQ(ReindentLines(c.in, c.tabWidth), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReindentTable, ::testing::ValuesIn(reindentCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Reindent, ReindentingTwiceChangesNothing)
{
    const QStringList in{"[A]", "IF a", " WHILE b", "x", "ENDWHILE", "ELSE", "y", "ENDIF", "ON=@x", "z"};
    const QStringList once = ReindentLines(in, 4);
    EXPECT_EQ(ReindentLines(once, 4), once);
}

TEST(Reindent, HugeLineKeepsItsText)
{
    const QString big = QString(1 << 20, QLatin1Char('b'));
    const QStringList out = ReindentLines({"IF a", big}, 4);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].size(), big.size() + 4);
    EXPECT_TRUE(out[1].endsWith(big));
}

} // namespace

namespace {

// The expected bytes of a re-indent: each line as the line-by-line rewrite
// has it, followed by its own line end.
QByteArray rewrittenLineByLine(const QByteArray &bytes, int tabWidth)
{
    const TTextLines lines(bytes);
    QStringList texts;
    QString buffer;
    for (qsizetype i = 0; i < lines.lineCount(); ++i)
        texts << lines.lineText(i, buffer).toString();
    const QStringList out = ReindentLines(texts, tabWidth);
    QByteArray expected;
    for (qsizetype i = 0; i < lines.lineCount(); ++i)
        expected += out.at(i).toUtf8() + lines.lineEnd(i).toByteArray();
    return expected;
}

} // namespace

// The rewrite built as bytes equals the line-by-line rewrite, every line
// end kept, on scripts of every kind of line (valid UTF-8).
TEST(Reindent, BytesMatchTheLineByLineRewrite)
{
    const QByteArray pieces[] = {"IF a", "  x", "\tELSE", "ENDIF ", "[ITEMDEF i]", "ON=@Click", "  FOR 3",
                                 "FORENSICS", "WHILE 1", "\t\tDORAND 2", "BEGIN", "END", "ENDDO", "DOSWITCH",
                                 "  \t  ", "", "\xC4\xB1" "f a", "  gr\xC3\xB6\xC3\x9F" "e  ", "ELIF", "x\t\x01"};
    const char *const ends[] = {"\r\n", "\n", "\r"};
    QRandomGenerator rng(7);
    for (int round = 0; round < 50; ++round) {
        QByteArray text;
        const int n = int(rng.bounded(200));
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(int(std::size(pieces)))] + ends[rng.bounded(3)];
        if (rng.bounded(2))
            text += "ENDIF";   // no line end at the very end
        const int tab = int(rng.bounded(5));
        const TReindentedText r = ReindentText(text, tab);
        const QByteArray expected = rewrittenLineByLine(text, tab);
        EXPECT_EQ(r.changed, expected != text) << round;
        EXPECT_EQ(r.changed ? r.bytes : text, expected) << round;
    }
}

// Bytes that are no UTF-8 stay exactly as they were; only the blanks
// around the text change.  A stopped run keeps the rest as it was, and a
// text that needs nothing gives nothing to write.
TEST(Reindent, BytesKeepBrokenTextStopsCleanlyAndReportsNoChange)
{
    const TReindentedText broken = ReindentText("\tIF \xFF\xC3\r\n\t\xE2\x82 x\n\r", 4);
    EXPECT_TRUE(broken.changed);
    EXPECT_EQ(broken.bytes, QByteArray("IF \xFF\xC3\r\n    \xE2\x82 x\n\r"));

    const QByteArray text("IF a\r\nx\r\nIF b\r\n  y\r\nENDIF\r\n");
    const TReindentedText stopped = ReindentText(text, 2, [](qsizetype i) { return i < 2; });
    EXPECT_EQ(stopped.bytes, QByteArray("IF a\r\n  x\r\nIF b\r\n  y\r\nENDIF\r\n"));

    const TReindentedText none = ReindentText("IF a\n    x\nENDIF\n", 4);
    EXPECT_FALSE(none.changed);
    EXPECT_TRUE(none.bytes.isEmpty());
}

// A line that starts with U+FEFF (behind blanks too) begins with no keyword,
// as in the page's text: it opens nothing, and its text stays byte for byte.
TEST(Reindent, BytesReadAMarkAtALineStartAsACharacter)
{
    const QByteArray text("\x0C\xEF\xBB\xBFIF 1\r\nx\r\n\xEF\xBB\xBF" "ENDIF\r\n");
    const TReindentedText r = ReindentText(text, 4);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.bytes, QByteArray("\xEF\xBB\xBFIF 1\r\nx\r\n\xEF\xBB\xBF" "ENDIF\r\n"));
    EXPECT_EQ(ReindentLines({QStringLiteral("\uFEFFIF 1"), QStringLiteral("x")}, 4),
              QStringList({QStringLiteral("\uFEFFIF 1"), QStringLiteral("x")}));
}
