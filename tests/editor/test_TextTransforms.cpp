/*
 * Checks the editor's text transforms against fixed tables: upper, lower and capitalised case of
 * sample strings, adding and removing a leading "//" on lines, hex and decimal conversion of a
 * selection with its success flag, and clamping of a go-to-line number. Each row is passed through
 * the function and compared with its expected result. The input is streamed into the failure
 * message so a failing row can be found. The case tests also require the output to be exactly as
 * long as the input, including on a ten-megabyte text.
 */
#include "editor/TextTransforms.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from a UTF-8 source literal, so rows with umlauts and other non-ASCII letters
// are compared as characters rather than bytes.
QString U(const char *s) { return QString::fromUtf8(s); }

// One input and its three expected results; all four are UTF-8 literals turned into QString by U.
struct CaseRow {
    const char *in;
    const char *upper;
    const char *lower;
    const char *capital;
};

// Parameterised fixture: the TEST_P below runs once for each CaseRow given to
// INSTANTIATE_TEST_SUITE_P.
class CaseConversion : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseConversion, Table)
{
    const CaseRow &r = GetParam();
    // Every row shares one test name, so streaming r.in is what identifies the failing row in the
    // report.
    EXPECT_EQ(AnsiUpperCase(U(r.in)), U(r.upper)) << r.in;
    EXPECT_EQ(AnsiLowerCase(U(r.in)), U(r.lower)) << r.in;
    // Capitalising raises the first letter of the text and each letter after a boundary character,
    // and lowers all the others: "a.b" gives "A.b" because '.' is no boundary, and "ÄÖÜ" gives
    // "Äöü".
    EXPECT_EQ(CapitalizeText(U(r.in)), U(r.capital)) << r.in;
}

// gtest names each instance from the "Rows" prefix and the row's index, so a failure report points
// at a row by position; for example, Rows/CaseConversion.Table/3 is the umlaut row.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaseConversion,
    ::testing::Values(
        CaseRow{"hello world(foo)-bar_baz", "HELLO WORLD(FOO)-BAR_BAZ", "hello world(foo)-bar_baz",
                "Hello World(Foo)-Bar_Baz"},
        CaseRow{"a.b", "A.B", "a.b", "A.b"},
        CaseRow{"", "", "", ""},
        // Umlauts convert; sharp s keeps its length.
        CaseRow{"äöü straße", "ÄÖÜ STRAßE", "äöü straße", "Äöü Straße"},
        CaseRow{"ÄÖÜ", "ÄÖÜ", "äöü", "Äöü"},
        // Every boundary character of capitalising.
        CaseRow{"x(a[b<c)d]e>f/g-h+i*j_k=l", "X(A[B<C)D]E>F/G-H+I*J_K=L", "x(a[b<c)d]e>f/g-h+i*j_k=l",
                "X(A[B<C)D]E>F/G-H+I*J_K=L"},
        // Tab and carriage return are no boundaries; the line feed is.
        CaseRow{"a\tb\rc\nd", "A\tB\rC\nD", "a\tb\rc\nd", "A\tb\rc\nD"},
        CaseRow{"ONE TWO\r\nTHREE", "ONE TWO\r\nTHREE", "one two\r\nthree", "One Two\r\nThree"},
        // Digits and other signs stay; a digit is no boundary.
        CaseRow{"1st 2nd,x;y", "1ST 2ND,X;Y", "1st 2nd,x;y", "1st 2nd,x;y"},
        // The micro sign's upper case does not exist in Windows-1252: kept.
        CaseRow{"µ ÿ", "µ Ÿ", "µ ÿ", "µ Ÿ"},
        CaseRow{"šœž", "ŠŒŽ", "šœž", "Šœž"}));

TEST(CaseConversionSize, LengthNeverChanges)
{
    // Holds letters whose full Unicode case mapping is longer than one character, plus a four-byte
    // UTF-8 sequence. Each transform must still return as many UTF-16 units as it was given.
    const QString s = U("ß ﬁ İ ǅ ÿ µ \xF0\x9D\x90\x80 x");
    EXPECT_EQ(AnsiUpperCase(s).size(), s.size());
    EXPECT_EQ(AnsiLowerCase(s).size(), s.size());
    EXPECT_EQ(CapitalizeText(s).size(), s.size());
}

// Builds at least 10 MiB of text from one 31-unit line and checks that conversion keeps the size
// and converts both ends of the text.
TEST(CaseConversionSize, TenMegabytesConvert)
{
    const QString line = QStringLiteral("[itemdef i_sword] // äöü test\r\n");
    QString big;
    // The reservation is the target plus one line, because the loop's last append can overshoot by
    // up to one line; with this size that append never reallocates.
    big.reserve(10 * 1024 * 1024 + line.size());
    // Stops at the first size at or past 10 485 760. With a 31-unit line that takes 338 251
    // copies, 10 485 781 units, so the text ends on a whole line.
    while (big.size() < 10 * 1024 * 1024)
        big += line;
    const QString up = AnsiUpperCase(big);
    ASSERT_EQ(up.size(), big.size());
    EXPECT_TRUE(up.startsWith(U("[ITEMDEF I_SWORD] // ÄÖÜ TEST\r\n")));
    const QString cap = CapitalizeText(big);
    // The text ends on a whole line, so checking the end shows that the conversion ran over the
    // entire text and not only a prefix.
    EXPECT_TRUE(cap.endsWith(U("[Itemdef I_Sword] // Äöü Test\r\n")));
}

// Input lines and the lines expected back; a default QString stands for an empty line.
struct LinesRow {
    QStringList in;
    QStringList out;
};

TEST(CommentLines, EveryLineIncludingEmptyOnes)
{
    // Every line gets "//" in front, including an empty line and a line that is already commented,
    // which is why "//b" becomes "////b". Indentation stays after the prefix.
    const QList<LinesRow> rows = {
        {{QStringLiteral("a")}, {QStringLiteral("//a")}},
        {{QString()}, {QStringLiteral("//")}},
        {{QStringLiteral("a"), QString(), QStringLiteral("//b")},
         {QStringLiteral("//a"), QStringLiteral("//"), QStringLiteral("////b")}},
        {{QStringLiteral("  indented")}, {QStringLiteral("//  indented")}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(CommentLines(r.in), r.out) << r.in.join('|').toStdString();
}

TEST(UncommentLines, SingleAndSeveralLines)
{
    // Only a "//" at the very start of a line is removed, and only once: "////a" keeps one, and a
    // "//" after indentation or after text stays. A lone "//" gives a single blank when it is the
    // only line.
    const QList<LinesRow> rows = {
        // One line.
        {{QStringLiteral("//")}, {QStringLiteral(" ")}},
        {{QStringLiteral("//a")}, {QStringLiteral("a")}},
        {{QStringLiteral("////a")}, {QStringLiteral("//a")}},
        {{QStringLiteral("a//")}, {QStringLiteral("a//")}},
        {{QStringLiteral("  //a")}, {QStringLiteral("  //a")}},
        {{QStringLiteral("/a")}, {QStringLiteral("/a")}},
        {{QString()}, {QString()}},
        // Several lines: "//" becomes empty, not a blank.
        {{QStringLiteral("//a"), QStringLiteral("//")}, {QStringLiteral("a"), QString()}},
        {{QStringLiteral("//a"), QString(), QStringLiteral("b"), QStringLiteral("// c")},
         {QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral(" c")}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(UncommentLines(r.in), r.out) << r.in.join('|').toStdString();
}

TEST(CommentLines, CommentThenUncommentRestores)
{
    // The list holds an empty line, an already commented line and a leading blank; comment
    // followed by uncomment must return each of them unchanged.
    const QStringList lines = {QStringLiteral("a"), QString(), QStringLiteral("//b"), QStringLiteral(" c")};
    EXPECT_EQ(UncommentLines(CommentLines(lines)), lines);
}

// ok is the expected return value. out is compared only when ok is true, because on failure the
// output argument must keep its old value.
struct NumberRow {
    const char *selected;
    bool ok;
    const char *out;
};

// The input must be hex digits only, in either case, and at most eight of them; it is read as a
// 32-bit pattern and printed as signed decimal. So "FFFFFFFF" gives -1, and nine digits fail. Any
// blank, sign or prefix makes the conversion fail.
TEST(NumberConversion, HexToDec)
{
    const NumberRow rows[] = {
        {"1F", true, "31"},     {"1f", true, "31"},   {"FF", true, "255"},
        {"0", true, "0"},       {"FFFFFFFF", true, "-1"}, {"7FFFFFFF", true, "2147483647"},
        {"xyz", false, ""},     {"", false, ""},      {"1F ", false, ""},
        {" 1F", false, ""},     {"$1F", false, ""},   {"-1F", false, ""},
        {"100000000", false, ""}, {"1G", false, ""},
    };
    for (const auto &r : rows) {
        // Seeded with a marker so the check can see that a failed conversion leaves the output
        // alone.
        QString out = QStringLiteral("untouched");
        EXPECT_EQ(HexToDecText(QString::fromLatin1(r.selected), out), r.ok) << r.selected;
        EXPECT_EQ(out, r.ok ? QString::fromLatin1(r.out) : QStringLiteral("untouched")) << r.selected;
    }
}

// The decimal must fit a signed 32-bit int. A leading blank or plus sign is accepted, but a
// trailing blank or a fraction is not. The output is upper-case hex of the 32-bit pattern with at
// least two digits: 10 gives "0A", 4096 gives "1000" and -1 gives "FFFFFFFF".
TEST(NumberConversion, DecToHex)
{
    const NumberRow rows[] = {
        {"255", true, "FF"},     {"10", true, "0A"},   {"0", true, "00"},
        {"15", true, "0F"},      {"16", true, "10"},   {"4096", true, "1000"},
        {"-1", true, "FFFFFFFF"}, {"-2147483648", true, "80000000"},
        {"2147483647", true, "7FFFFFFF"}, {"+12", true, "0C"}, {" 12", true, "0C"},
        {"2147483648", false, ""}, {"12 ", false, ""}, {"abc", false, ""}, {"", false, ""},
        {"1.5", false, ""},
    };
    for (const auto &r : rows) {
        QString out = QStringLiteral("untouched");
        EXPECT_EQ(DecToHexText(QString::fromLatin1(r.selected), out), r.ok) << r.selected;
        EXPECT_EQ(out, r.ok ? QString::fromLatin1(r.out) : QStringLiteral("untouched")) << r.selected;
    }
}

// Turns a 1-based line number into a 0-based index within count lines. Numbers below 1 go to the
// first line and numbers past the end go to the last. With no lines at all, as in {5, 0, 0}, the
// result is still 0.
TEST(GotoLine, TargetLineClamped)
{
    struct Row { int number, count, line; };
    const Row rows[] = {
        {1, 120, 0}, {120, 120, 119}, {121, 120, 119}, {0, 120, 0},
        {-5, 120, 0}, {60, 120, 59}, {5, 1, 0}, {5, 0, 0},
    };
    for (const auto &r : rows)
        EXPECT_EQ(GotoTargetLine(r.number, r.count), r.line) << r.number << "/" << r.count;
}

} // namespace
