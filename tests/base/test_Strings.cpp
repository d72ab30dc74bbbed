// Trimming, integer parsing, repetition and words of a line.

#include "base/Strings.h"

#include <gtest/gtest.h>

TEST(RepeatString, Table)
{
    // A count of zero or below, or an empty source, gives an empty string.
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(RepeatString(QStringLiteral("ab"), -3), QString());
    EXPECT_EQ(RepeatString(QString(), 5), QString());
    EXPECT_EQ(RepeatString(QStringLiteral("\t"), 2), QStringLiteral("\t\t"));
}

TEST(GetWordAt, Table)
{
    // The rows read positions as 1-based character numbers: in "SERV.NEWITEM i_gold", 4 is the V
    // of SERV and 5 is the full stop. A position on a delimiter yields the word after it, and a
    // position past the end yields the last word.
    struct Case {
        const char *line;
        int pos;
        const char *word;
    };
    const QString line = QStringLiteral("SERV.NEWITEM i_gold");
    // Full stops, blanks, parentheses, "=", "<" and braces delimit words; two delimiters in a row,
    // as in "a==b" at 2, give an empty word.
    const Case cases[] = {
        {"SERV.NEWITEM i_gold", 0, "SERV"},
        {"SERV.NEWITEM i_gold", 1, "SERV"},
        {"SERV.NEWITEM i_gold", 4, "SERV"},
        {"SERV.NEWITEM i_gold", 5, "NEWITEM"},   // the full stop
        {"SERV.NEWITEM i_gold", 6, "NEWITEM"},
        {"SERV.NEWITEM i_gold", 12, "NEWITEM"},
        {"SERV.NEWITEM i_gold", 13, "i_gold"},   // the blank
        {"SERV.NEWITEM i_gold", 19, "i_gold"},
        {"SERV.NEWITEM i_gold", 99, "i_gold"},   // beyond the end
        {"", 3, ""},
        {"f(x)", 2, "x"},
        {"a==b", 2, ""},                         // delimiter after delimiter
        {"IF (<EVAL {1 2}>)", 5, "EVAL"},
        {"tag.m\xc3\xbc" "ller=1", 6, "müller"}, // umlauts are word characters
        {"a\tb c", 1, "a\tb"},                   // so are control characters
        {"(a)&(b)", 0, ""},                      // 0 does not look at the first character
        {"(a)&(b)", 1, "a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetWordAt(QString::fromUtf8(c.line), c.pos), QString::fromUtf8(c.word))
            << c.line << " @" << c.pos;
    // Every position from 6 to 12 lies inside NEWITEM and must give the whole word.
    for (int p = 6; p <= 12; ++p)
        EXPECT_EQ(GetWordAt(line, p), QStringLiteral("NEWITEM")) << p;
}

TEST(TryStrToInt, Table)
{
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    };
    // Leading blanks are skipped, but a tab or a trailing blank fails. "$", "0x" and "x" mark hex
    // after an optional sign. Hex wraps to 32 bits ("$FFFFFFFF" gives -1), yet decimal must fit,
    // so "2147483648" fails while "-2147483648" passes.
    const Case cases[] = {
        {"10", true, 10},         {"  10", true, 10},       {"10 ", false, 0},
        {"\t10", false, 0},       {"-5", true, -5},         {"+5", true, 5},
        {"$FF", true, 255},       {"$ff", true, 255},       {"0x1A", true, 26},
        {"0X1a", true, 26},       {"x10", true, 16},        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},  {"$100000000", false, 0}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
        {"", false, 0},           {"-", false, 0},          {"$", false, 0},
        {"0x", false, 0},         {"abc", false, 0},        {"1e3", false, 0},
        {"12abc", false, 0},      {"1 2", false, 0},        {"0", true, 0},
    };
    for (const Case &c : cases) {
        // The preset value is compared only on success, so this test does not fix what a failed
        // parse leaves in v.
        int32_t v = 12345;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        // StrToIntDef must return the parsed value exactly where TryStrToInt succeeds, and the
        // default -7 everywhere else.
        EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.text), -7), c.ok ? c.value : -7) << c.text;
    }
}

TEST(TrimBlanksAndControls, ControlCharactersGoToo)
{
    // Control characters such as \x01, CR and LF are trimmed along with blanks; inner blanks stay.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\t a b \x01\r\n")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanksAndControlsLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(TrimBlanksAndControlsRight(QStringLiteral("  a \t")), QStringLiteral("  a"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("a b")), QStringLiteral("a b"));
    EXPECT_TRUE(TrimBlanksAndControls(QString()).isEmpty());
    // The non-ASCII character at both ends of this input survives trimming unchanged.
    EXPECT_EQ(TrimBlanksAndControls(QString::fromUtf8("\xc2\xa0x\xc2\xa0")), QString::fromUtf8("\xc2\xa0x\xc2\xa0"));
}

// Upper-casing in linear time gives exactly what QString::toUpper gives,
// also where characters grow and across the pieces it works in.
TEST(Strings, UpperCasedMatchesToUpper)
{
    // The samples include an empty string, characters that grow into several when upper-cased, and
    // a character outside the BMP stored as a surrogate pair.
    const QString samples[] = {QString(), QStringLiteral("abc"), QStringLiteral("stra\u00dfe"),
                               QStringLiteral("\ufb03 \u0149 \u01f0 \u0131 \u017f"), QStringLiteral("\U0001D41Aa")};
    for (const QString &s : samples)
        EXPECT_EQ(UpperCased(s), s.toUpper()) << s.toStdString();
    // Long: pieces of 4096, a surrogate pair right at a piece's end.
    QString longText = QString(4095, QLatin1Char('a')) + QStringLiteral("\U0001D41A") + QString(20000, QChar(0xDF));
    EXPECT_EQ(UpperCased(longText), longText.toUpper());
}
