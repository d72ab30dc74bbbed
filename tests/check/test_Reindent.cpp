// The re-indenter over plain line lists.

#include "check/Reindent.h"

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
