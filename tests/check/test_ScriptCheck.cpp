// The block-structure check over plain line lists.

#include "check/ScriptCheck.h"

#include "base/TextCodec.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// One table row: the input lines and the exact findings that CheckScriptLines must return, in
// order. The name doubles as the gtest parameter name.
struct CheckCase {
    const char *name;
    QStringList lines;
    QStringList findings;
};

// Puts a NUL character between two Latin-1 parts. The check reads a line only up to that NUL, so
// nul("IF", "garbage") acts as a plain "IF" line.
QString nul(const char *before, const char *after)
{
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

std::vector<CheckCase> checkCases()
{
    // In the DORAND findings the bracket holds the counted statements, then the number that was
    // given. "DORAND 1" followed by a and b gives (2/1). "$FF" is read as hex, giving (1/255), and
    // a negative count with no statements gives (0/-3).
    return {
        {"OnlyEof", {"[EOF]"}, {}},
        {"SurplusEndif", {"IF a", "ENDIF", "ENDIF", "[EOF]"},
         {"Zeile 3: fehlerhafte IF Konstruktion - ENDIF ohne IF"}},
        {"ForContIdBalanced", {"FORCONTID 5", "ENDFOR", "[EOF]"}, {}},
        {"ForContTypeBalanced", {"FORCONTTYPE x", "ENDFOR", "[EOF]"}, {}},
        {"ForCharMemoryTypeBalanced", {"FORCHARMEMORYTYPE 3", "ENDFOR", "[EOF]"}, {}},
        {"ForensicsOpensNothing", {"FORENSICS", "FORENSICS x", "[EOF]"}, {}},
        {"FormatIsNoLoop", {"FORMAT x", "[EOF]"}, {}},
        {"ForTabIsNoLoop", {"FOR\tx", "[EOF]"}, {}},
        {"ShortForCountsAsLoop", {"FORX", "[EOF]"},
         {"Zeile 1: For Anweisung hat kein Argument",
          "Zeile 1: fehlerhafte For Konstruktion - EndFor nicht gefunden"}},
        {"BareForKeywordName", {"FORCHARS", "ENDFOR", "[EOF]"},
         {"Zeile 1: ForChars Anweisung hat kein Argument"}},
        {"ContIdUsesItsOwnName", {"FORCONTID", "ENDFOR", "[EOF]"},
         {"Zeile 1: ForContUID Anweisung hat kein Argument"}},
        {"NestedForItemsWithoutArgument", {"FOR x", "FORITEMS", "ENDFOR", "ENDFOR", "[EOF]"},
         {"Zeile 2: ForItems Anweisung hat kein Argument"}},
        {"WhileAlone", {"WHILE", "[EOF]"},
         {"Zeile 1: While Anweisung hat kein Argument",
          "Zeile 1: fehlerhafte While Konstruktion - EndWhile nicht gefunden"}},
        {"WhileShortArgument", {"WHILEX", "ENDWHILE", "[EOF]"},
         {"Zeile 1: While Anweisung hat kein Argument"}},
        {"WhileWithArgument", {"WHILE x", "ENDWHILE", "[EOF]"}, {}},
        {"UnclosedIfReportsFirstIfAtNextSection",
         {"[ITEMDEF 1]", "IF a", "IF b", "ENDIF", "[ITEMDEF 2]", "IF c", "ENDIF", "[EOF]"},
         {"Zeile 2: fehlerhafte IF Konstruktion - Zu wenig Endif"}},
        {"TriggerLineEndsBlock", {"IF a", "ON=@Click", "ENDIF", "[EOF]"},
         {"Zeile 1: fehlerhafte IF Konstruktion - Zu wenig Endif",
          "Zeile 3: fehlerhafte IF Konstruktion - ENDIF ohne IF"}},
        {"EndForWithoutFor", {"[A]", "ENDFOR", "[EOF]"},
         {"Zeile 2: fehlerhafte For Konstruktion - EndFor ohne For"}},
        {"EndWhileWithoutWhile", {"[A]", "x", "ENDWHILE", "[EOF]"},
         {"Zeile 3: fehlerhafte While Konstruktion - EndWhile ohne While"}},
        {"SummaryOrderIfForWhile", {"WHILE x", "FOR y", "IF z", "[EOF]"},
         {"Zeile 3: fehlerhafte IF Konstruktion - Zu wenig Endif",
          "Zeile 2: fehlerhafte For Konstruktion - EndFor nicht gefunden",
          "Zeile 1: fehlerhafte While Konstruktion - EndWhile nicht gefunden"}},
        {"LastBlockSummaryWithoutHeader", {"IF a"},
         {"Zeile 1: fehlerhafte IF Konstruktion - Zu wenig Endif", "Kein [EOF] am Dateiende gefunden."}},
        // A FORENSICS line after a closed loop leaves the open flag set, so
        // the following FOR keeps the run line of the FORENSICS line.
        {"ForensicsAfterClosedLoop", {"FOR x", "ENDFOR", "FORENSICS", "FOR y", "[EOF]"},
         {"Zeile 3: fehlerhafte For Konstruktion - EndFor nicht gefunden"}},
        {"CaseAndBlanksIgnored", {"\t  if a", "   endif  ", "[eof]"}, {}},
        {"NulCutsTheLine", {nul("IF", "garbage"), nul("ENDIF", "x"), "[EOF]"}, {}},

        // DORAND blocks
        {"DoRandBalanced", {"DORAND 3", "a", "b", "c", "ENDDO", "[EOF]"}, {}},
        {"DoRandBeginEndIsOneStatement", {"DORAND 2", "BEGIN", "x", "y", "END", "z", "ENDDO", "[EOF]"}, {}},
        {"DoRandInnerBeginCountsAgain",
         {"DORAND 2", "BEGIN", "x", "BEGIN", "y", "END", "END", "ENDDO", "[EOF]"}, {}},
        {"DoRandTooMany", {"DORAND 1", "a", "b", "ENDDO", "[EOF]"},
         {"Zeile 1: Zu viele Anweisungen innerhalb der DORAND Schleife (2/1)"}},
        {"DoRandTooFew", {"[A]", "DORAND 3", "a", "ENDDO", "[EOF]"},
         {"Zeile 2: Zu wenig Anweisungen innerhalb der DORAND Schleife (1/3)"}},
        {"DoRandWithoutNumber", {"DORAND", "IF x", "[EOF]"},
         {"Zeile 1: DoRand Befehl besitzt keine Angabe über Größe der Schleife",
          "Zeile 2: fehlerhafte IF Konstruktion - Zu wenig Endif"}},
        {"DoRandWithWord", {"DORAND drei", "a", "ENDDO", "[EOF]"},
         {"Zeile 1: Der Wert hinter DoRand ist keine Zahl. DoRand Anweisung kann nicht geprüft werden"}},
        {"DoRandTwoBlanks", {"DORAND  3", "a", "b", "c", "ENDDO", "[EOF]"}, {}},
        {"DoRandHex", {"DORAND $FF", "a", "ENDDO", "[EOF]"},
         {"Zeile 1: Zu wenig Anweisungen innerhalb der DORAND Schleife (1/255)"}},
        {"DoRandHexLowerCaseX", {"dorand 0x2", "a", "b", "enddo", "[EOF]"}, {}},
        {"DoRandNegative", {"DORAND -3", "ENDDO", "[EOF]"},
         {"Zeile 1: Zu viele Anweisungen innerhalb der DORAND Schleife (0/-3)"}},
        {"DoRandTooBig", {"DORAND 99999999999", "a", "ENDDO", "[EOF]"},
         {"Zeile 1: Der Wert hinter DoRand ist keine Zahl. DoRand Anweisung kann nicht geprüft werden"}},
        {"DoRandTrailingWord", {"DORAND 3 x", "[EOF]"},
         {"Zeile 1: Der Wert hinter DoRand ist keine Zahl. DoRand Anweisung kann nicht geprüft werden"}},
        {"DoRandNumberCutAtNul", {nul("DORAND 1", "zz"), "a", "ENDDO", "[EOF]"}, {}},
        {"DoRandLinesTakeNoPartInCounts", {"DORAND 3", "IF a", "WHILE b", "FOR c", "ENDDO", "[EOF]"}, {}},
        {"DoRandEmptyLine", {"DORAND 2", "a", "   ", "ENDDO", "[EOF]"},
         {"Zeile 3: leere Zeile innerhalb einer DORAND Schleife."}},
        {"DoRandNulLineIsEmpty", {"DORAND 1", QString(QChar(0)), "ENDDO", "[EOF]"},
         {"Zeile 2: leere Zeile innerhalb einer DORAND Schleife."}},
        {"DoRandEmptyLineInsideBeginIsSilent", {"DORAND 1", "BEGIN", "", "END", "ENDDO", "[EOF]"}, {}},
        {"DoRandEndWithoutBegin", {"DORAND 1", "a", "ENDIF", "ENDDO", "[EOF]"},
         {"Zeile 3: Keine BEGIN Anweisung für dieses END."}},
        {"DoRandNegativeDepthCountsNothing", {"DORAND 1", "END", "END", "a", "ENDDO", "[EOF]"},
         {"Zeile 2: Keine BEGIN Anweisung für dieses END.",
          "Zeile 3: Keine BEGIN Anweisung für dieses END.",
          "Zeile 1: Zu wenig Anweisungen innerhalb der DORAND Schleife (0/1)"}},
        // The scan stops at the next section; the number is that of the line
        // two above it, and the section line is not examined again, so the
        // block values carry on into the next block.
        {"DoRandRunsIntoSection", {"[A]", "IF x", "DORAND 1", "a", "[B]", "ENDIF", "[EOF]"},
         {"Zeile 3: Kein ENDDO bei Zeile 3 für diese DORAND Schleife gefunden"}},
        {"DoRandRunsIntoTrigger", {"DORAND 2", "a", "b", "ON=@Timer", "IF x", "ENDIF", "[EOF]"},
         {"Zeile 1: Kein ENDDO bei Zeile 2 für diese DORAND Schleife gefunden"}},
        {"DoRandSectionRightBelow", {"x", "y", "DORAND 1", "[B]", "[EOF]"},
         {"Zeile 3: Kein ENDDO bei Zeile 2 für diese DORAND Schleife gefunden"}},
        {"DoRandRunsToEnd", {"DORAND 1", "a", "b"},
         {"Zeile 1: Kein ENDDO bei Zeile 3 für diese DORAND Schleife gefunden", "Kein [EOF] am Dateiende gefunden."}},
        {"DoRandIsLastLine", {"[EOF]", "DORAND 1"},
         {"Zeile 2: Kein ENDDO bei Zeile 2 für diese DORAND Schleife gefunden"}},
        {"DoRandEndsAtFinalEof", {"DORAND 1", "a", "[EOF]"},
         {"Zeile 1: Kein ENDDO bei Zeile 1 für diese DORAND Schleife gefunden"}},

        // "[EOF]" count
        {"NoEof", {"x"}, {"Kein [EOF] am Dateiende gefunden."}},
        {"TwoEof", {"[EOF]", "[EOF]"}, {"Hinweis: Zu viel [EOF]. (2)"}},
        {"EofTwiceOnOneLine", {"x [EOF][eof]"}, {"Hinweis: Zu viel [EOF]. (2)"}},
        {"EmptyList", {}, {"Kein [EOF] am Dateiende gefunden."}},
        {"OnlyBlankLines", {"", "   ", "\t"}, {"Kein [EOF] am Dateiende gefunden."}},
    };
}

// Case names instead of raw bytes in test listings.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

// Runs one table row per test instance.
TEST_P(CheckTable, Findings)
{
    const CheckCase &c = GetParam();
    // PrintTo shows only the case name, so on failure the input lines are also printed, joined
    // with '|'.
    EXPECT_EQ(CheckScriptLines(c.lines), c.findings) << c.lines.join(QLatin1Char('|')).toStdString();
}

// The lambda turns each case name into the test name, so every name must be unique and be a valid
// gtest identifier.
INSTANTIATE_TEST_SUITE_P(Cases, CheckTable, ::testing::ValuesIn(checkCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// CountOccurrences honours the search options. By default it ignores case and matches inside
// words. MatchCase drops "[eof]". WholeWord drops "x[EOF]" and "[EOF]_", but keeps "x [EOF]" and
// "([EOF])", where a blank or a parenthesis borders the match.
TEST(ScriptCheck, EofCountFollowsSearchOptions)
{
    const QStringList lower{"[eof]"};
    const QStringList glued{"x[EOF]", "[EOF]_"};
    const QStringList apart{"x [EOF]", "([EOF])"};
    TSearchOptions caseOn;
    caseOn.MatchCase = true;
    TSearchOptions word;
    word.WholeWord = true;
    EXPECT_EQ(CountOccurrences(lower, QStringLiteral("[EOF]"), TSearchOptions()), 1);
    EXPECT_EQ(CountOccurrences(lower, QStringLiteral("[EOF]"), caseOn), 0);
    EXPECT_EQ(CountOccurrences(glued, QStringLiteral("[EOF]"), TSearchOptions()), 2);
    EXPECT_EQ(CountOccurrences(glued, QStringLiteral("[EOF]"), word), 0);
    EXPECT_EQ(CountOccurrences(apart, QStringLiteral("[EOF]"), word), 2);
    // CheckScriptLines hands the options on to its [EOF] count, so with MatchCase the lone "[eof]"
    // counts as zero and yields the missing-[EOF] finding.
    EXPECT_EQ(CheckScriptLines(lower, caseOn), QStringList{"Kein [EOF] am Dateiende gefunden."});
}

// Drives TScriptChecker one line at a time. begin() takes the lines, step() examines the line at
// next() and returns that line's findings, and block() exposes the counters of the current
// section.
TEST(ScriptCheck, StepperConsumesDoRandBlockAndKeepsValues)
{
    const QStringList lines{"IF a", "DORAND 1", "x", "ENDDO", "ENDIF", "[EOF]"};
    TScriptChecker c;
    c.begin(lines);
    EXPECT_TRUE(c.step().isEmpty());
    // Indices are 0-based, but IfLine is the 1-based line number, so "IF a" at index 0 gives
    // IfLine 1.
    EXPECT_EQ(c.next(), 1);
    EXPECT_EQ(c.block().IfCount, 1);
    EXPECT_EQ(c.block().IfLine, 1);
    EXPECT_TRUE(c.step().isEmpty());
    // The DORAND line at index 1 is scanned through its ENDDO at index 3, so the next step starts
    // at index 4 with ENDIF.
    EXPECT_EQ(c.next(), 4); // the DORAND block up to its ENDDO is consumed
    c.step();
    EXPECT_EQ(c.block().EndIfCount, 1);
    EXPECT_EQ(c.block().IfOpen, 0);
    c.step();
    EXPECT_TRUE(c.atEnd());
    EXPECT_EQ(c.block(), TCheckBlock()); // "[EOF]" ended the block
    EXPECT_TRUE(c.finish(TSearchOptions()).isEmpty());
}

// finish() can be called before atEnd(). It summarises what has been read so far: here the IF is
// still open after two steps, so only the missing ENDIF is reported. No missing-[EOF] finding
// appears, although the [EOF] line was never stepped.
TEST(ScriptCheck, AbortedRunStillSummarisesWhatWasRead)
{
    const QStringList lines{"IF a", "x", "ENDIF", "[EOF]"};
    TScriptChecker c;
    c.begin(lines);
    c.step();
    c.step(); // stop here, as an abort would
    EXPECT_EQ(c.finish(TSearchOptions()),
              QStringList{"Zeile 1: fehlerhafte IF Konstruktion - Zu wenig Endif"});
}

// CheckDoRand returns the index of the last line it handled. After a matching ENDDO that is the
// ENDDO's index (2). When the count is missing or is not a number, it returns the DORAND line's
// own index (1, then 0). When it finds no ENDDO, it returns the index where the scan stopped, 2 in
// both of the last two calls. The findings in f pile up across the calls and are not checked.
TEST(ScriptCheck, CheckDoRandReturnsLastConsumedIndex)
{
    QStringList f;
    EXPECT_EQ(CheckDoRand({"DORAND 1", "a", "ENDDO", "b"}, 0, f), 2);
    EXPECT_EQ(CheckDoRand({"x", "DORAND"}, 1, f), 1);
    EXPECT_EQ(CheckDoRand({"DORAND q", "a"}, 0, f), 0);
    EXPECT_EQ(CheckDoRand({"DORAND 1", "a", "ONE", "b"}, 0, f), 2);
    EXPECT_EQ(CheckDoRand({"DORAND 1", "a", "b"}, 0, f), 2);
}

// Checks only that the run completes and that every finding carries one of the three known
// prefixes; the content of the findings is not checked.
TEST(ScriptCheck, HugeLinesAndBinaryNeverCrash)
{
    // A 1 MB line inside a DORAND block and as a FOR line.
    const QString big = QString(1 << 20, QLatin1Char('A'));
    QStringList lines{"DORAND 1", big, "ENDDO", QStringLiteral("FOR ") + big, "ENDFOR", "[EOF]"};
    EXPECT_TRUE(CheckScriptLines(lines).isEmpty());

    // Random bytes read as Latin-1 and split at line breaks, with NULs.
    QRandomGenerator rng(4711);
    QByteArray bytes(512 * 1024, '\0');
    for (char &b : bytes)
        b = char(rng.bounded(256));
    // The split is on '\n' only, so CR characters and NULs stay inside the lines.
    const QStringList binary = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    const QStringList f = CheckScriptLines(binary);
    for (const QString &s : f)
        EXPECT_TRUE(s.startsWith(QLatin1String("Zeile ")) || s.startsWith(QLatin1String("Kein")) ||
                    s.startsWith(QLatin1String("Hinweis")))
            << s.toStdString();

    // Every possible DORAND argument shape must be safe.
    for (const char *arg : {"$", "$FFFFFFFF", "$100000000", "0x", "-", "+", " ", "2147483648", "-2147483648"}) {
        // Each odd argument (a lone sign, an empty hex prefix, or a value past the 32-bit range)
        // must lead to exactly one finding, whatever its kind.
        QStringList one{QStringLiteral("DORAND ") + QLatin1String(arg), "a", "ENDDO"};
        QStringList out;
        EXPECT_NO_FATAL_FAILURE(CheckDoRand(one, 0, out));
        EXPECT_EQ(out.size(), 1) << arg;
    }
}

// CheckView trims blanks and control characters at both ends, then cuts at the first NUL. Because
// the trim comes first, "  DORAND 3 " + NUL + "x" keeps the blank before the NUL and gives "DORAND
// 3 ".
TEST(ScriptCheck, ViewTrimsControlCharactersAndCutsAtNul)
{
    EXPECT_EQ(CheckView(QStringLiteral("\t\r  IF a \x01")).toString(), QStringLiteral("IF a"));
    EXPECT_EQ(CheckView(nul("  DORAND 3 ", "x")).toString(), QStringLiteral("DORAND 3 "));
    EXPECT_TRUE(CheckView(QString()).isEmpty());
    // BeginsWithCI is a case-insensitive prefix test. It fails when the text is shorter than the
    // keyword, as "END" is against "ENDDO".
    EXPECT_TRUE(BeginsWithCI(u"eNdDo", QLatin1String("ENDDO")));
    EXPECT_FALSE(BeginsWithCI(u"END", QLatin1String("ENDDO")));
}

} // namespace

namespace {

// A script from pieces that exercise every test of the check, in random
// order: case and non-ASCII letters that upper-case to the keywords (the
// dotless i), NULs, broken UTF-8 and every kind of line end.
QByteArray mixedScript(quint32 seed, int lines)
{
    // The pieces are drawn with replacement, so keywords, blanks and [EOF] forms repeat and
    // combine freely. The piece with the embedded NUL is built with an explicit length of 10,
    // since a plain C-string would end at the NUL.
    const QByteArray pieces[] = {
        "[ITEMDEF i_a]", "ON=@Click", "on=@timer", "IF <a>", "if 1", "\xC4\xB1" "F x", "ENDIF", "endif",
        "FOR 3", "FORITEMS", "FORCONTID 5", "FORENSICS", "FORMAT x", "ENDFOR", "WHILE", "WHILE (1)",
        "ENDWHILE", "DORAND 2", "DORAND", "DORAND x", "BEGIN", "END", "ENDDO", "SAY a", "", "  \t ",
        "[EOF]", "[eof]", "x[EOF]", "\tIF \xFF\xFE", QByteArray("DORAND 1\0" "9", 10), "  \xC3\xA4 IF", "ELSE",
        "[DIALOG d]",
    };
    // A line end is drawn for each line on its own, so CRLF, LF and CR mix within one script.
    const char *const ends[] = {"\r\n", "\n", "\r"};
    // A fixed seed makes every script the same on each run, so a failing seed can be repeated.
    QRandomGenerator rng(seed);
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        out += pieces[rng.bounded(int(std::size(pieces)))];
        out += ends[rng.bounded(3)];
    }
    return out;
}

} // namespace

// The page's own bytes read as lines give exactly the findings that the
// page's text split into lines gives, with every search option for "[EOF]".
TEST(ScriptCheck, BytesGiveTheSameFindingsAsLines)
{
    TSearchOptions word;
    word.WholeWord = true;
    TSearchOptions match;
    match.MatchCase = true;
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        const QByteArray bytes = mixedScript(seed, 4000);
        // The reference path decodes the bytes into text and splits that text into lines. The
        // bytes are then also checked directly through TTextLines.
        const QStringList lines = TextCodec::splitLines(TextCodec::utf8ToText(bytes.constData(), bytes.size()));
        for (const TSearchOptions &o : {TSearchOptions(), word, match}) {
            const QStringList expected = CheckScriptLines(lines, o);
            EXPECT_EQ(CheckScriptLines(TTextLines(bytes), o), expected) << seed;
            // Makes sure the comparison is not between two empty lists: each mixed script must
            // yield at least one finding.
            EXPECT_FALSE(expected.isEmpty());
        }
    }
}

// U+FEFF at the start of a line and bytes of no valid UTF-8 (a file with the
// byte-order mark hands both to the editor) are read as the page's text
// holds them: "\uFEFFIF" opens no IF, and "WHILE" with a cut sequence
// behind it has an argument of two characters.
TEST(ScriptCheck, BytesReadMarksAndBrokenBytesAsThePageTextHoldsThem)
{
    // The expected findings come from the decoded text, and the byte path must match them. The two
    // checks after it pin what that reading means for IF and WHILE.
    const QByteArray bytes("\xEF\xBB\xBFIF a\r\nWHILE\xE2\x82\r\nENDWHILE\r\n\xEF\xBB\xBF[EOF]\r\n");
    const QStringList lines = TextCodec::splitLines(TextCodec::utf8ToText(bytes.constData(), bytes.size()));
    const QStringList expected = CheckScriptLines(lines);
    EXPECT_EQ(CheckScriptLines(TTextLines(bytes)), expected);
    EXPECT_FALSE(expected.join(u'|').contains(QStringLiteral("While Anweisung hat kein Argument")));
    EXPECT_FALSE(expected.join(u'|').contains(QStringLiteral("IF Konstruktion")));
    // Only the file's own byte-order mark goes; one at the start of the
    // editor's text is a character.
    EXPECT_EQ(CheckScriptLines(TTextLines(QByteArray("\xEF\xBB\xBF"))), CheckScriptLines(QStringList{QStringLiteral("\uFEFF")}));
}
