/*
 * Checks how the section tree is built from script lines. Bracketed headers that start with one of
 * the twelve known keywords become children of one root per kind, and roots appear in table order,
 * not in file order. Further tests cover the match callback and 0-based line numbers, very large
 * input, and the jump text plus case-insensitive search that find a child again. The last test
 * checks that `TTextLines` over raw bytes gives the same tree and search results as decoded lines.
 * `flat` turns a tree into one string so that each table row is a single comparison.
 */
#include "language/SectionKeywords.h"
#include "language/SectionTree.h"

#include "base/TextCodec.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Builds a line list from UTF-8 literals for the tables.
QStringList L(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// Flattens the tree into "Caption:child|child;Caption:..." for compact tables.
QString flat(const QList<SectionTreeRoot> &roots)
{
    // Each root becomes "Caption:" followed by its children's texts joined by "|". Roots are
    // joined by ";", so an empty child still shows up, as in "Itemdef:|".
    QStringList parts;
    for (const auto &r : roots) {
        QStringList kids;
        for (const auto &c : r.children)
            kids << c.text;
        parts << SectionCaptions[r.kind] + QLatin1Char(':') + kids.join(QLatin1Char('|'));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace

TEST(SectionKeywords, TableInOrderWithCaptionsAndImages)
{
    // Index i ties together the keyword, caption and image index of one kind. That order is the
    // order in which roots are listed.
    const char *kw[] = {"ITEMDEF", "CHARDEF", "FUNCTION", "TYPEDEF", "DEFNAME", "DIALOG",
                        "SPAWN", "EVENTS", "REGIONRESOURCE", "REGIONTYPE", "SKILLMENU", "TEMPLATE"};
    const char *cap[] = {"Itemdef", "Chardef", "Function", "Typedef", "Defname", "Dialog",
                         "Spawn", "Events", "RegionResource", "RegionType", "SkillMenu", "Template"};
    const int img[] = {5, 6, 1, 4, 1, 3, 1, 1, 2, 1, 1, 1};
    for (int i = 0; i < SectionKindCount; ++i) {
        EXPECT_EQ(SectionKeywords[i], QString::fromLatin1(kw[i]));
        EXPECT_EQ(SectionCaptions[i], QString::fromLatin1(cap[i]));
        EXPECT_EQ(SectionImageIndexes[i], img[i]);
    }
}

struct TreeCase {
    const char *name;
    QStringList lines;
    const char *expected;
};

TEST(SectionTree, BuildTable)
{
    // As the rows show, a child's text starts after "[", the keyword and a blank, counted from the
    // start of the trimmed line, and stops one character before its end. So "[ITEMDEF i_axe] //
    // axe" gives "i_axe] // ax", and in "x=1 [EVENTS e_x]" the cut starts at 8, giving "NTS e_x".
    // Lines starting with "//" are skipped, as are [EOF] and unknown headers.
    const TreeCase cases[] = {
        {"chardef first line, itemdef later: roots in table order",
         L({"[CHARDEF c_man]", "ID=1", "[ITEMDEF i_sword]", "[ITEMDEF i_axe]"}),
         "Itemdef:i_sword|i_axe;Chardef:c_man"},
        {"comment line skipped, lower case found",
         L({"//[ITEMDEF i_old]", "  // [ITEMDEF i_old2]", "[itemdef i_sword]"}), "Itemdef:i_sword"},
        {"name with blank kept", L({"[DIALOG d_test TEXT]"}), "Dialog:d_test TEXT"},
        {"comment behind header cut at last char", L({"[ITEMDEF i_axe] // axe"}), "Itemdef:i_axe] // ax"},
        {"blanks and tabs around the line trimmed", L({" \t[FUNCTION f_test]\t "}), "Function:f_test"},
        {"match in the middle of a line counts", L({"x=1 [EVENTS e_x]"}), "Events:NTS e_x"},
        {"two matches in one line give two children", L({"[SPAWN a] [SPAWN b]"}), "Spawn:a] [SPAWN b|a] [SPAWN b"},
        {"no closing bracket: last char dropped", L({"[ITEMDEF i_x"}), "Itemdef:i_"},
        {"header only keyword", L({"[ITEMDEF]", "[ITEMDEF"}), "Itemdef:|"},
        {"not whole word: prefix counts", L({"[REGIONTYPEX r_1]"}), "RegionType: r_1"},
        {"EOF and unknown headers ignored", L({"[EOF]", "[COMMENT x]", "[DEFNAMES d]"}), "Defname: d"},
        {"no sections", L({"IF 1", "ENDIF"}), ""},
        {"empty script", QStringList(), ""},
        {"all twelve kinds",
         L({"[TEMPLATE t]", "[SKILLMENU s]", "[REGIONTYPE r]", "[REGIONRESOURCE rr]", "[EVENTS e]",
            "[SPAWN sp]", "[DIALOG d]", "[DEFNAME dn]", "[TYPEDEF td]", "[FUNCTION f]", "[CHARDEF c]",
            "[ITEMDEF i]"}),
         "Itemdef:i;Chardef:c;Function:f;Typedef:td;Defname:dn;Dialog:d;Spawn:sp;Events:e;"
         "RegionResource:rr;RegionType:r;SkillMenu:s;Template:t"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(flat(BuildSectionTreeEntries(c.lines)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(SectionTree, ChildLinesAndMatchCallback)
{
    int matches = 0;
    const auto roots = BuildSectionTreeEntries(L({"", "[ITEMDEF a]", "//[ITEMDEF b]", "[CHARDEF c]"}),
                                               [&] { ++matches; });
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(roots[0].children[0].line, 1);
    EXPECT_EQ(roots[1].children[0].line, 3);
    EXPECT_EQ(matches, 3);  // the skipped comment match counts too
}

TEST(SectionTree, BadInputNeverBreaks)
{
    // A 1 MB "[" line and 10,000 sections.
    QStringList lines;
    // A line made only of "[" gives no section. The ITEMDEF line without a closing bracket loses
    // its last "x", leaving 2^20 - 1 characters, and with the 10,000 short headers that makes
    // 10,001 children under one root.
    lines << QString(1 << 20, QLatin1Char('['));
    lines << QStringLiteral("[ITEMDEF ") + QString(1 << 20, QLatin1Char('x'));
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("[ITEMDEF i_%1]").arg(i) << QStringLiteral("ID=%1").arg(i);
    const auto roots = BuildSectionTreeEntries(lines);
    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(roots[0].children.size(), 10001);
    EXPECT_EQ(roots[0].children[0].text.size(), (1 << 20) - 1);
    EXPECT_EQ(roots[0].children[10000].text, QStringLiteral("i_9999"));
}

TEST(SectionTree, JumpTextAndSearch)
{
    // The jump text is "[Caption child]". The search ignores case and returns the 0-based line and
    // column of the first hit, which is column 2 on the indented line, or line -1 when nothing
    // matches. The last two children cannot be found again, because the jump text has one blank
    // and a trailing "]" that those lines lack.
    EXPECT_EQ(SectionJumpText(QStringLiteral("Itemdef"), QStringLiteral("i_sword")),
              QStringLiteral("[Itemdef i_sword]"));
    const QStringList lines = L({"x", "  [ITEMDEF i_sword]", "[DIALOG d_test TEXT]", "[ITEMDEF  i_two]",
                                 "[ITEMDEF i_axe] // axe"});
    struct {
        const char *caption, *child;
        int line, col;
    } cases[] = {
        {"Itemdef", "i_sword", 1, 2},
        {"Dialog", "d_test TEXT", 2, 0},
        {"Itemdef", "i_two", -1, 0},          // two blanks before the name
        {"Itemdef", "i_axe] // ax", -1, 0},   // trailing text
    };
    for (const auto &c : cases) {
        const TextPos p = FindTextNoCase(lines, SectionJumpText(QString::fromLatin1(c.caption),
                                                                QString::fromLatin1(c.child)));
        EXPECT_EQ(p.line, c.line) << c.child;
        if (c.line >= 0) {
            EXPECT_EQ(p.column, c.col) << c.child;
        }
    }
}

// A page's bytes give the same tree as its decoded lines - kinds, names and
// line numbers - and the jump finds the same place, whatever the line ends,
// cases, comments and letters outside ASCII.
TEST(SectionTree, BytesGiveTheSameTreeAndJump)
{
    // The pieces mix line-end styles, cases, comments, letters outside ASCII, malformed byte
    // sequences, a byte order mark and doubled brackets.
    const QByteArray pieces[] = {"[ITEMDEF i_a]", "[itemdef i_b] // x", "//[CHARDEF c_old]", "  [SPAWN s] [SPAWN t]",
                                 "x=[EVENTS e]", "[\xC4\xB1TEMDEF dotless]", "[DIALOG d_test TEXT]", "[EOF]",
                                 "[REGIONTYPEX r]", "NAME=gr\xC3\xB6\xC3\x9F" "e [TEMPLATE t\xC3\xA4]", "",
                                 "[FUNCTION \xFF\xFE]", "[[TYPEDEF x]", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                 "\xEF\xBB\xBF[ITEMDEF bom]", "[SPEECH s\xE2\x82]"};
    const char *const ends[] = {"\r\n", "\n", "\r"};
    // The fixed seed makes the 30 rounds repeatable. Each round joins up to 299 random pieces,
    // each ending with one of the three line ends.
    QRandomGenerator rng(11);
    for (int round = 0; round < 30; ++round) {
        QByteArray text;
        const int n = int(rng.bounded(300));
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(int(std::size(pieces)))] + ends[rng.bounded(3)];
        // The reference tree comes from text decoded as UTF-8 and then split into lines. It is
        // compared with the tree built from the raw bytes through `TTextLines`.
        const QStringList lines = TextCodec::splitLines(TextCodec::utf8ToText(text.constData(), text.size()));
        const auto expected = BuildSectionTreeEntries(lines);
        const auto got = BuildSectionTreeEntries(TTextLines(text));
        // An ASSERT stops the round when the root or child counts differ, since the loops below
        // index both trees with the same positions.
        ASSERT_EQ(got.size(), expected.size()) << round;
        for (qsizetype r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].kind, expected[r].kind);
            ASSERT_EQ(got[r].children.size(), expected[r].children.size());
            for (qsizetype c = 0; c < got[r].children.size(); ++c) {
                EXPECT_EQ(got[r].children[c].text, expected[r].children[c].text);
                EXPECT_EQ(got[r].children[c].line, expected[r].children[c].line);
            }
        }
        // Each jump, including the one with a non-ASCII name, must land on the same line and
        // column in both forms.
        for (const char *jump : {"[Itemdef i_b]", "[Spawn t]", "[Template t\xC3\xA4]", "[Dialog d_test TEXT]"}) {
            const TextPos a = FindTextNoCase(lines, QString::fromUtf8(jump));
            const TextPos b = FindTextNoCase(TTextLines(text), QString::fromUtf8(jump));
            EXPECT_EQ(b.line, a.line) << jump;
            EXPECT_EQ(b.column, a.column) << jump;
        }
    }
}
