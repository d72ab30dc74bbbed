/*
 * Tests the text-search helpers. FindInText gives the index of the first match at or after a start
 * position, or -1. CountInText counts non-overlapping matches. ReplaceAllInText rewrites every
 * match from a start onward in one pass and reports the text, the count, the caret and the changed
 * stretch. PushSearchHistory keeps a newest-first list of ten. The tables pin the edge cases: an
 * empty pattern or text, a start at or past the end, "_" as a word character and case folding of
 * umlauts. One test checks the one-pass replace against a loop of single finds and replaces.
 */
#include "editor/TextSearch.h"

#include <gtest/gtest.h>

namespace {

// Only the two flags are set; every other option keeps the TSearchOptions default.
TSearchOptions opts(bool matchCase, bool wholeWord)
{
    TSearchOptions o;
    o.MatchCase = matchCase;
    o.WholeWord = wholeWord;
    return o;
}

struct FindRow {
    const char *text;
    const char *pattern;
    int from;
    bool matchCase;
    bool wholeWord;
    int found;
};

TEST(FindInText, Table)
{
    // With whole word, "ITEM" at 1 inside "ITEMDEF" is rejected because "D" follows it, so the
    // match at 12 after the newline wins. Ignoring case, "äpfel" already matches "ÄPFEL" at 0;
    // with case it finds only the lowercase one at 6. A start of 3 or 99 on "abc" returns -1
    // rather than failing.
    const FindRow rows[] = {
        {"abc abc", "abc", 0, false, false, 0},
        {"abc abc", "abc", 1, false, false, 4},
        {"abc abc", "abc", 5, false, false, -1},      // only above the caret
        {"ABC", "abc", 0, false, false, 0},
        {"ABC", "abc", 0, true, false, -1},
        {"[ITEMDEF 1]\nITEM=2", "ITEM", 0, false, true, 12},   // not inside ITEMDEF
        {"[ITEMDEF 1]", "ITEM", 0, false, false, 1},
        {"i_sword sword", "sword", 0, false, true, 8},          // "_" belongs to words
        {"x.sword(", "sword", 0, false, true, 2},
        {"ITEM", "ITEM", 0, false, true, 0},
        {"ÄPFEL äpfel", "äpfel", 0, false, false, 0},
        {"ÄPFEL äpfel", "äpfel", 0, true, false, 6},
        {"abc", "", 0, false, false, -1},
        {"", "a", 0, false, false, -1},
        {"abc", "abcd", 0, false, false, -1},
        {"abc", "c", 3, false, false, -1},
        {"abc", "c", 99, false, false, -1},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(FindInText(QString::fromUtf8(r.text), QString::fromUtf8(r.pattern), r.from,
                             opts(r.matchCase, r.wholeWord)),
                  r.found)
            << r.text << " / " << r.pattern;
    }
}

TEST(CountInText, NonOverlappingWithOptions)
{
    const QString t = QStringLiteral("[EOF]\n[eof]\n[EOF]x [EOF]");
    // Ignoring case, all four "[EOF]" count; with case, the lowercase one drops out and three
    // remain.
    EXPECT_EQ(CountInText(t, QStringLiteral("[EOF]"), opts(false, false)), 4);
    EXPECT_EQ(CountInText(t, QStringLiteral("[EOF]"), opts(true, false)), 3);
    // "aa" sits at 0, 1 and 2 in "aaaa", but each search resumes after a match, so only 0 and 2
    // count.
    EXPECT_EQ(CountInText(QStringLiteral("aaaa"), QStringLiteral("aa"), opts(false, false)), 2);
    EXPECT_EQ(CountInText(QStringLiteral("a aa a"), QStringLiteral("a"), opts(false, true)), 2);
}

// Caret is the expected position just behind the last inserted replacement in the new text, or -1
// when nothing was replaced. For example, "Foo foo FOO" with case gives 4 + 3 = 7.
struct ReplaceRow {
    const char *text;
    int from;
    const char *pattern;
    const char *replacement;
    bool matchCase;
    bool wholeWord;
    const char *result;
    int count;
    int caret;
};

TEST(ReplaceAllInText, Table)
{
    // From 1, the first "a" stays: "a" + "aa" + "aa" = "aaaaa", count 2, caret 5.
    const ReplaceRow rows[] = {
        {"aaa", 0, "a", "aa", false, false, "aaaaaa", 3, 6},
        {"aaa", 1, "a", "aa", false, false, "aaaaa", 2, 5},          // before the caret stays
        {"abc", 0, "x", "y", false, false, "abc", 0, -1},
        {"Foo foo FOO", 0, "foo", "bar", false, false, "bar bar bar", 3, 11},
        {"Foo foo FOO", 0, "foo", "bar", true, false, "Foo bar FOO", 1, 7},
        {"item itemdef item", 0, "item", "x", false, true, "x itemdef x", 2, 11},
        {"abab", 0, "ab", "", false, false, "", 2, 0},
        {"abc", 0, "", "x", false, false, "abc", 0, -1},
        // The search goes on behind the inserted text: "a" -> "ba" never loops.
        {"aa", 0, "a", "ba", false, false, "baba", 2, 4},
        {"a a", 0, "a", "x", false, true, "x x", 2, 3},
        // Whole word looks at the rewritten text in front of an occurrence:
        // once "-a" became "-", the second "-a" follows a "-", no letter.
        {"-a-a", 0, "-a", "-", false, true, "--", 2, 2},
        {"aa", 0, "a", "x", false, true, "aa", 0, -1},
        {"a-a", 0, "a", "b", false, true, "b-b", 2, 3},
    };
    for (const auto &r : rows) {
        const ReplaceAllResult res =
            ReplaceAllInText(QString::fromUtf8(r.text), r.from, QString::fromUtf8(r.pattern),
                             QString::fromUtf8(r.replacement), opts(r.matchCase, r.wholeWord));
        EXPECT_EQ(res.text, QString::fromUtf8(r.result)) << r.text << " / " << r.pattern;
        EXPECT_EQ(res.count, r.count) << r.text << " / " << r.pattern;
        EXPECT_EQ(res.caret, r.caret) << r.text << " / " << r.pattern;
    }
}

// In "xa-b-ay" the matches sit at 1 and 5. firstMatch (1) and lastMatchEnd (5 + 1 = 6) are
// positions in the original text, while caret 8 lies behind the last "AA" in the new text. Both
// are -1 when nothing matches.
TEST(ReplaceAllInText, ChangedStretch)
{
    const ReplaceAllResult r = ReplaceAllInText(QStringLiteral("xa-b-ay"), 0, QStringLiteral("a"),
                                                QStringLiteral("AA"), TSearchOptions());
    EXPECT_EQ(r.text, QStringLiteral("xAA-b-AAy"));
    EXPECT_EQ(r.firstMatch, 1);
    EXPECT_EQ(r.lastMatchEnd, 6);
    EXPECT_EQ(r.caret, 8);
    const ReplaceAllResult none = ReplaceAllInText(QStringLiteral("xyz"), 0, QStringLiteral("a"),
                                                   QStringLiteral("b"), TSearchOptions());
    EXPECT_EQ(none.firstMatch, -1);
    EXPECT_EQ(none.lastMatchEnd, -1);
}

TEST(ReplaceAllInText, SameAsRepeatedFindAndReplace)
{
    // Compare the one-pass replace with the slow loop it stands for.
    const QString texts[] = {QStringLiteral("a_a a-a aa _a a_"), QStringLiteral("xa ax a xa a"),
                             QStringLiteral("a")};
    const QString repls[] = {QStringLiteral("_"), QStringLiteral("a_"), QStringLiteral(""),
                             QStringLiteral("-"), QStringLiteral("aa")};
    for (const QString &t : texts) {
        for (const QString &rep : repls) {
            for (bool ww : {false, true}) {
                const TSearchOptions o = opts(false, ww);
                QString slow = t;
                qsizetype p = 0;
                int n = 0;
                while (true) {
                    const qsizetype m = FindInText(slow, QStringLiteral("a"), p, o);
                    if (m < 0)
                        break;
                    slow.replace(m, 1, rep);
                    // The search resumes behind the inserted text, so a replacement holding "a"
                    // ("a_", "aa") is never matched again, and the whole-word checks see the text
                    // already rewritten in front, as in the one-pass version.
                    p = m + rep.size();
                    ++n;
                }
                const ReplaceAllResult fast = ReplaceAllInText(t, 0, QStringLiteral("a"), rep, o);
                EXPECT_EQ(fast.text, slow) << t.toStdString() << " -> " << rep.toStdString() << " " << ww;
                EXPECT_EQ(fast.count, n);
            }
        }
    }
}

TEST(ReplaceAllInText, TwoHundredThousandLines)
{
    // Every line has one "x", so doubling it must add exactly one character per line over 200000
    // lines.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("x=%1\r\n").arg(i);
    const ReplaceAllResult r = ReplaceAllInText(text, 0, QStringLiteral("x"), QStringLiteral("xx"),
                                                TSearchOptions());
    EXPECT_EQ(r.count, 200000);
    EXPECT_EQ(r.text.size(), text.size() + 200000);
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("xx=0\r\nxx=1\r\n")));
}

TEST(SearchHistory, NewestFirstAtMostTen)
{
    QStringList h;
    // Eleven pushes into a list of ten: t1 falls off, t11 is first and t2 last.
    for (int i = 1; i <= 11; ++i)
        PushSearchHistory(h, QStringLiteral("t%1").arg(i));
    ASSERT_EQ(h.size(), 10);
    EXPECT_EQ(h.first(), QStringLiteral("t11"));
    EXPECT_EQ(h.last(), QStringLiteral("t2"));
    // The second t11 goes to the front next to the first one, and t2 drops off so the list stays
    // at ten.
    PushSearchHistory(h, QStringLiteral("t11"));   // no duplicate check
    EXPECT_EQ(h.at(0), QStringLiteral("t11"));
    EXPECT_EQ(h.at(1), QStringLiteral("t11"));
    EXPECT_EQ(h.size(), 10);
}

} // namespace
