// Building the highlighter's rule tree from "Syntax.dat".

#include "base/TextCodec.h"
#include "language/DataFiles.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"

#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Keeps everything one parse produces: the root range, whose SymbolGroups and Ranges the parser
// fills, the info block and the messages. group(i) and range(i) index those lists and dereference
// the stored entry, so each test checks groups() or ranges() before calling them, as the ASSERTs
// do.
struct Built {
    TSynRange root;
    TSynInfo info;
    QStringList messages;
    int groups() const { return int(root.SymbolGroups.size()); }
    int ranges() const { return int(root.Ranges.size()); }
    TSynSymbolGroup &group(int i) { return *root.SymbolGroups.at(size_t(i)); }
    TSynRange &range(int i) { return *root.Ranges.at(size_t(i)); }
};

// Parses the text through TextCodec::splitLines, the same line split that DataFiles tests at the
// end. The default background is white, and every attribute the parse creates takes it as its
// Background. The result sits on the heap, so tests reach it through b->.
std::unique_ptr<Built> build(const QString &text, TColor background = 0xFFFFFF)
{
    auto b = std::make_unique<Built>();
    ParseSyntaxLines(TextCodec::splitLines(text), b->root, b->info, b->messages, background);
    return b;
}

// Builds the message the parser is expected to add for a value that is no number, so tests compare
// the line and the value and not the wording.
QString err(int line, const QString &value) { return SyntaxNumberError(line, value); }

} // namespace

TEST(SyntaxFile, KeywordBlockBuildsOneGroupWithAttributes)
{
    // The background 0x00EEDDCC reaches the group's attributes unchanged, and "Say, Emote" comes
    // back lower-cased and sorted, so emote comes before say.
    auto b = build(QStringLiteral("[KEYWORD]\nNAME=Befehle\nCOLOR=255\nBOLD=1\nITALIC=1\nUNDERLINE=1\nLIST=Say, Emote\n"),
                   0x00EEDDCC);
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->ranges(), 0);
    TSynSymbolGroup &g = b->group(0);
    EXPECT_EQ(g.Name, QStringLiteral("Befehle"));
    EXPECT_EQ(g.Attributes->Name, QStringLiteral("Befehle"));
    EXPECT_EQ(g.Attributes->Foreground, 255);
    EXPECT_EQ(g.Attributes->Background, 0x00EEDDCC);
    // The three switches are bit flags, so setting all three gives their OR.
    EXPECT_EQ(g.Attributes->Style, fsBold | fsItalic | fsUnderline);
    EXPECT_EQ(g.KeywordsList, (QStringList{QStringLiteral("emote"), QStringLiteral("say")}));
    EXPECT_TRUE(b->messages.isEmpty());
}

TEST(SyntaxFile, RangeBlockBuildsOneRange)
{
    // "$008000" reads as hex 0x008000. With TO empty the range is expected to close at the line
    // end (CloseOnEol). NumberAttri takes the foreground and background but keeps the plain style.
    auto b = build(QStringLiteral("[RANGE]\nNAME=Kommentar\nFROM=//\nTO=\nCOLOR=$008000\nITALIC=1\nCLOSEONTERM=1\n"), 0x123456);
    ASSERT_EQ(b->ranges(), 1);
    TSynRange &r = b->range(0);
    EXPECT_EQ(r.Name, QStringLiteral("Kommentar"));
    EXPECT_EQ(r.OpenSymbol.Symbol, QStringLiteral("//"));
    EXPECT_EQ(r.CloseSymbol.Symbol, QString());
    EXPECT_EQ(r.DefaultAttri.Foreground, 0x008000);
    EXPECT_EQ(r.DefaultAttri.Background, 0x123456);
    EXPECT_EQ(r.DefaultAttri.Style, fsItalic);
    EXPECT_EQ(r.NumberAttri.Foreground, 0x008000);
    EXPECT_EQ(r.NumberAttri.Background, 0x123456);
    EXPECT_EQ(r.NumberAttri.Style, 0u);   // numbers stay plain
    EXPECT_FALSE(r.CaseSensitive);
    EXPECT_TRUE(r.CloseOnTerm);
    EXPECT_TRUE(r.CloseOnEol);
    EXPECT_TRUE(r.OpenSymbol.AnyTerm);
}

TEST(SyntaxFile, NumberValues)
{
    struct Case {
        const char *value;
        bool ok;
        int32_t expected;
    };
    // "$", "0x", "0X" and "x" mark hex, so "$0000FF" gives 255. Leading blanks and a sign are
    // accepted, but a trailing blank is not. Every rejected value leaves Foreground at 0.
    const Case cases[] = {
        {"255", true, 255},       {"$0000FF", true, 255}, {"0x0000FF", true, 255}, {"0X0000ff", true, 255},
        {"x0000FF", true, 255},   {"  255", true, 255},   {"-1", true, -1},         {"+7", true, 7},
        {"255 ", false, 0},       {"", false, 0},         {"red", false, 0},        {"=255", false, 0},
        {"0x", false, 0},         {"12abc", false, 0},
    };
    for (const Case &c : cases) {
        const QString v = QString::fromLatin1(c.value);
        auto b = build(QStringLiteral("[KEYWORD]\nCOLOR=") + v + QStringLiteral("\n"));
        ASSERT_EQ(b->groups(), 1) << c.value;
        EXPECT_EQ(b->group(0).Attributes->Foreground, c.expected) << c.value;
        if (c.ok)
            EXPECT_TRUE(b->messages.isEmpty()) << c.value;
        else
            EXPECT_EQ(b->messages, QStringList{err(1, v)}) << c.value;
    }
}

TEST(SyntaxFile, LeadingBlankShiftsTheValue)
{
    // The value is taken from the key's length on, so one blank in front
    // leaves "=255", which is no number: error and black.
    auto b = build(QStringLiteral("[KEYWORD]\n COLOR=255\n"));
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->group(0).Attributes->Foreground, 0);
    EXPECT_EQ(b->messages, QStringList{QStringLiteral("Zeile 1: Fehler in der Syntax.dat. - =255 ist keine Zahl")});
}

TEST(SyntaxFile, ErrorLineNumbersAreZeroBased)
{
    auto b = build(QStringLiteral("[RANGE]\nBOLD=ja\n\nITALIC=\nUNDERLINE=y1\nCLOSEONTERM=1 \n"));
    EXPECT_EQ(b->messages, (QStringList{err(1, QStringLiteral("ja")), err(3, QString()),
                                        err(4, QStringLiteral("y1")), err(5, QStringLiteral("1 "))}));
    ASSERT_EQ(b->ranges(), 1);
    EXPECT_EQ(b->range(0).DefaultAttri.Style, 0u);
    EXPECT_FALSE(b->range(0).CloseOnTerm);
}

TEST(SyntaxFile, OnlyOneSwitchesAStyleOn)
{
    const struct {
        const char *v;
        bool on;
    } cases[] = {{"1", true}, {"2", false}, {"0", false}, {"-1", false}, {"$1", true}, {"01", true}};
    for (const auto &c : cases) {
        auto b = build(QStringLiteral("[KEYWORD]\nBOLD=%1\n[RANGE]\nBOLD=%1\nCLOSEONTERM=%1\n").arg(QLatin1String(c.v)));
        EXPECT_EQ(bool(b->group(0).Attributes->Style & fsBold), c.on) << c.v;
        EXPECT_EQ(bool(b->range(0).DefaultAttri.Style & fsBold), c.on) << c.v;
        EXPECT_EQ(b->range(0).CloseOnTerm, c.on) << c.v;
    }
}

TEST(SyntaxFile, ListLinesAccumulateLowerCasedAndSorted)
{
    // The lower-case key "list" is found too, and every LIST line adds to the one list, which is
    // sorted again as a whole.
    auto b = build(QStringLiteral("[KEYWORD]\nLIST=Foo, Bar\nlist=baz\n"));
    EXPECT_EQ(b->group(0).KeywordsList,
              (QStringList{QStringLiteral("bar"), QStringLiteral("baz"), QStringLiteral("foo")}));
}

TEST(SyntaxFile, ListValuesAreTrimmedAndJoinedByComma)
{
    // " A B " and "C" become "A B,C": blanks separate entries as well.
    auto b = build(QStringLiteral("[KEYWORD]\nLIST= A B \nLIST=C\nLIST=\"Ä x\",ÖL\n"));
    EXPECT_EQ(b->group(0).KeywordsList,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString::fromUtf8("ä x"),
                           QString::fromUtf8("öl")}));
}

TEST(SyntaxFile, TrailingCommaAddsAnEmptyKeyword)
{
    // The empty entry is kept and sorts ahead of every word.
    auto b = build(QStringLiteral("[KEYWORD]\nLIST=b,a,\n"));
    EXPECT_EQ(b->group(0).KeywordsList, (QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")}));
}

// "a," keeps an empty last entry, but "a, " drops it. A doubled quote inside quotes gives one
// quote, an unclosed quote runs to the end, and a quote that does not open an entry stays literal,
// as in x"y".
TEST(SyntaxFile, CommaText)
{
    const struct {
        const char *in;
        QStringList out;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a b", {"a", "b"}},
        {"a , b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {"  a", {"a"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"open", {"open"}},
        {"x\"y\"", {"x\"y\""}},
        {"a\tb", {"a", "b"}},
        {",a", {"", "a"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommaText(QString::fromUtf8(c.in)), c.out) << c.in;

    // A NUL character ends the text (a list holding one was split forever).
    const QChar nul(0);
    // Splitting stops at the NUL even inside an open quote, so "\"a" NUL gives only a.
    EXPECT_EQ(SplitCommaText(QStringLiteral("a,b") + nul + QStringLiteral("c,d")), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitCommaText(nul + QStringLiteral("x")), QStringList());
    EXPECT_EQ(SplitCommaText(QStringLiteral("\"a") + nul + QStringLiteral("b\",c")), QStringList{"a"});
    // The list line the fuzzer found: "if", "en", then the bytes after the
    // control character up to the NUL; the rest of the file is read.
    const QByteArray file("[KEYWORD]\r\nLIST=if,en\x01\x98" "C\xb1\xf9U\0\0le,endwhile\r\n[RANGE]\r\nFROM=//\r\n", 60);
    auto b = build(TextCodec::decodeText(file).text);
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->group(0).KeywordsList.size(), 3);
    EXPECT_EQ(b->ranges(), 1);
}

TEST(SyntaxFile, KeysAreFoundAnywhereAndInAnyCase)
{
    // "name=" in lower case is a key; a key in the middle of a line takes
    // its value from the key's length on, counted from the line's start.
    auto b = build(QStringLiteral("[keyword]\nname=Gruppe\nxxCOLOR=12345\n"));
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->group(0).Name, QStringLiteral("Gruppe"));
    EXPECT_EQ(b->messages, QStringList{err(2, QStringLiteral("R=12345"))});
}

TEST(SyntaxFile, OneLineCanSetSeveralKeys)
{
    // NAME=xTO=]: "NAME=" gives the name, "TO=" the text from position 4.
    auto b = build(QStringLiteral("[RANGE]\nNAME=ABTO=]\nFROM=[\n"));
    ASSERT_EQ(b->ranges(), 1);
    EXPECT_EQ(b->range(0).Name, QStringLiteral("ABTO=]"));
    EXPECT_EQ(b->range(0).CloseSymbol.Symbol, QStringLiteral("E=ABTO=]"));
    EXPECT_EQ(b->range(0).OpenSymbol.Symbol, QStringLiteral("["));
}

TEST(SyntaxFile, LaterValueReplacesEarlier)
{
    // Each key read again overwrites its field, so the last FROM and COLOR win.
    auto b = build(QStringLiteral("[RANGE]\nFROM=a\nFROM=b\nCOLOR=1\nCOLOR=2\n"));
    EXPECT_EQ(b->range(0).OpenSymbol.Symbol, QStringLiteral("b"));
    EXPECT_EQ(b->range(0).DefaultAttri.Foreground, 2);
}

TEST(SyntaxFile, RangeAndKeywordIndicesAreIndependent)
{
    // Each marker appends to its own list, so interleaved blocks keep their order within their
    // kind.
    auto b = build(QStringLiteral("[RANGE]\nNAME=R0\n[KEYWORD]\nNAME=K0\n[RANGE]\nNAME=R1\n[KEYWORD]\nNAME=K1\n"));
    ASSERT_EQ(b->ranges(), 2);
    ASSERT_EQ(b->groups(), 2);
    EXPECT_EQ(b->range(0).Name, QStringLiteral("R0"));
    EXPECT_EQ(b->range(1).Name, QStringLiteral("R1"));
    EXPECT_EQ(b->group(0).Name, QStringLiteral("K0"));
    EXPECT_EQ(b->group(1).Name, QStringLiteral("K1"));
}

TEST(SyntaxFile, BlockEndsBeforeTheNextBracketLine)
{
    // "[x]" ends the keyword block; the COLOR after it belongs to no block.
    auto b = build(QStringLiteral("[KEYWORD]\nCOLOR=5\n[x]\nCOLOR=7\nNAME=later\n"));
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->group(0).Attributes->Foreground, 5);
    EXPECT_EQ(b->group(0).Name, QString());
    // SyntaxBlockEnd returns the index of the block's last line: 1 when [B] starts at 2, the last
    // line (2) when no bracket line follows, and the start itself for a lone marker.
    EXPECT_EQ(SyntaxBlockEnd(TextCodec::splitLines(QStringLiteral("[A]\na\n[B]\nb")), 0), 1);
    EXPECT_EQ(SyntaxBlockEnd(TextCodec::splitLines(QStringLiteral("[A]\na\n b")), 0), 2);
    EXPECT_EQ(SyntaxBlockEnd(TextCodec::splitLines(QStringLiteral("[A]")), 0), 0);
}

TEST(SyntaxFile, MarkersInsideBlocksAreFoundToo)
{
    // The scan goes on right after a keyword or range marker, so a marker
    // in the middle of a block line makes one more block from that line on.
    auto b = build(QStringLiteral("[RANGE]\nNAME=x [KEYWORD]\nCOLOR=3\n"));
    ASSERT_EQ(b->ranges(), 1);
    ASSERT_EQ(b->groups(), 1);
    EXPECT_EQ(b->group(0).Name, QStringLiteral("x [KEYWORD]"));
    EXPECT_EQ(b->group(0).Attributes->Foreground, 3);
    EXPECT_EQ(b->range(0).DefaultAttri.Foreground, 3);
}

TEST(SyntaxFile, InfoBlockFillsInfoAndIsSkipped)
{
    // Every INFO key lands in its TSynInfo field, and the keyword block after it is still built.
    auto b = build(QStringLiteral("[INFO]\nAUTHOR=Anna\nEMAIL=a@b.de\nWEB=w\nCOPYRIGHT=(c) 2004\nCOMPANY=Firma\nREMARK=Bemerkung\n"
                                  "[KEYWORD]\nNAME=k\n"));
    EXPECT_EQ(b->info.Author, QStringLiteral("Anna"));
    EXPECT_EQ(b->info.Email, QStringLiteral("a@b.de"));
    EXPECT_EQ(b->info.Web, QStringLiteral("w"));
    EXPECT_EQ(b->info.Copyright, QStringLiteral("(c) 2004"));
    EXPECT_EQ(b->info.Company, QStringLiteral("Firma"));
    EXPECT_EQ(b->info.Remark, QStringLiteral("Bemerkung"));
    EXPECT_EQ(b->groups(), 1);
}

TEST(SyntaxFile, BlockWithoutKeysStillCreatesItsEntry)
{
    // An empty block still appends its entry, with an empty name, a foreground of 0, no keywords
    // and empty open and close symbols.
    auto b = build(QStringLiteral("[KEYWORD]\n[RANGE]\n"));
    ASSERT_EQ(b->groups(), 1);
    ASSERT_EQ(b->ranges(), 1);
    EXPECT_EQ(b->group(0).Name, QString());
    EXPECT_EQ(b->group(0).Attributes->Foreground, 0);
    EXPECT_TRUE(b->group(0).KeywordsList.isEmpty());
    EXPECT_EQ(b->range(0).OpenSymbol.Symbol, QString());
    EXPECT_EQ(b->range(0).CloseSymbol.Symbol, QString());
}

TEST(SyntaxFile, EmptyFileBuildsNothingAndReportsNothing)
{
    // An empty file counts as found and still gets a root, only an empty one, unlike a missing
    // file.
    TempProgramDir dir;
    dir.write(QStringLiteral("Syntax.dat"), QByteArray());
    TSyntaxLoadResult r = LoadSyntaxDefinition(dir.file(QStringLiteral("Syntax.dat")), 0);
    EXPECT_TRUE(r.FileFound);
    ASSERT_TRUE(r.Root);
    EXPECT_TRUE(r.Root->SymbolGroups.empty());
    EXPECT_TRUE(r.Root->Ranges.empty());
    EXPECT_TRUE(r.Messages.isEmpty());
}

TEST(SyntaxFile, MissingFileGivesTheWarningWithTheFullPath)
{
    TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("Syntax.dat"));
    // A missing file leaves Root null and gives exactly one message, holding the path as passed
    // in.
    TSyntaxLoadResult r = LoadSyntaxDefinition(path, 0);
    EXPECT_FALSE(r.FileFound);
    EXPECT_FALSE(r.Root);
    EXPECT_EQ(r.Messages, QStringList{QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(path)});
}

TEST(SyntaxFile, ProgressIsReportedForEveryLine)
{
    TSynRange root;
    TSynInfo info;
    QStringList messages;
    QList<int> seen;
    // The callback gets the line being handled and the total count, 4 here. "c" (index 3) lies
    // inside the info block and gets no call.
    ParseSyntaxLines(TextCodec::splitLines(QStringLiteral("a\nb\n[INFO]\nc\n")), root, info, messages, 0,
                     [&](int i, int n) {
                         EXPECT_EQ(n, 4);
                         seen << i;
                     });
    // The info block is skipped as a whole.
    EXPECT_EQ(seen, (QList<int>{0, 1, 2}));
}

TEST(SyntaxFile, BadInputNeverStopsTheLoad)
{
    TempProgramDir dir;
    // Binary bytes with NULs, no line ends.
    QByteArray bin;
    // 4096 generated bytes with NULs and no line ends; the only check is that the load comes back
    // and reports the file as found.
    for (int i = 0; i < 4096; ++i)
        bin.append(char((i * 37) & 0xFF));
    dir.write(QStringLiteral("bin.dat"), bin);
    TSyntaxLoadResult r = LoadSyntaxDefinition(dir.file(QStringLiteral("bin.dat")), 0);
    EXPECT_TRUE(r.FileFound);

    // 10,000 keyword groups, one 1 MB line, an empty open symbol.
    QByteArray many;
    // Each pass adds one block of three lines, so 10,000 groups are expected, each with one
    // keyword.
    for (int i = 0; i < 10000; ++i)
        many += "[KEYWORD]\r\nNAME=g" + QByteArray::number(i) + "\r\nLIST=w" + QByteArray::number(i) + "\r\n";
    // The name of 1 << 20 = 1048576 characters must come through whole, and FROM is left empty.
    many += "[RANGE]\r\nFROM=\r\nTO=x\r\nNAME=" + QByteArray(1 << 20, 'a') + "\r\n";
    dir.write(QStringLiteral("many.dat"), many);
    r = LoadSyntaxDefinition(dir.file(QStringLiteral("many.dat")), 0);
    ASSERT_TRUE(r.Root);
    EXPECT_EQ(r.Root->SymbolGroups.size(), 10000u);
    EXPECT_EQ(r.Root->Ranges.size(), 1u);
    EXPECT_EQ(r.Root->Ranges[0]->Name.size(), 1 << 20);
}

TEST(SyntaxFile, ShippedSyntaxFileLoadsCleanly)
{
    // Reads the shipped file straight from the source data folder. It expects at least 5 keyword
    // groups, exactly 3 ranges and a non-empty author.
    const QString path = QDir(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR)).filePath(QStringLiteral("Syntax.dat"));
    TSyntaxLoadResult r = LoadSyntaxDefinition(path, 0xFFFFFF);
    ASSERT_TRUE(r.FileFound);
    EXPECT_TRUE(r.Messages.isEmpty()) << r.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(r.Root->SymbolGroups.size(), 5u);
    EXPECT_EQ(r.Root->Ranges.size(), 3u);
    EXPECT_FALSE(r.Info.Author.isEmpty());
    // Every keyword group has a name, a colour and keywords.
    for (const auto &g : r.Root->SymbolGroups) {
        EXPECT_FALSE(g->Name.isEmpty());
        // Each shipped group must list more than five keywords.
        EXPECT_GT(g->KeywordsList.size(), 5);
    }
}

TEST(DataFiles, LinesSplitLikeAStringList)
{
    // "\r\n", "\n" and "\r" each end one line. One final line end adds no empty line, but "a\n\n"
    // keeps one, and an empty text gives an empty list.
    EXPECT_EQ(TextCodec::splitLines(QStringLiteral("a\r\nb\nc\rd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(TextCodec::splitLines(QStringLiteral("a\r\n")), QStringList{QStringLiteral("a")});
    EXPECT_EQ(TextCodec::splitLines(QStringLiteral("a\n\n")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(TextCodec::splitLines(QString()), QStringList());
    // Windows-1252 bytes and UTF-8 both read as text.
    EXPECT_EQ(TextCodec::decodeText(QByteArray("\xC4 \x80")).text, QString::fromUtf8("Ä €"));
    EXPECT_EQ(TextCodec::decodeText(QByteArray("\xC3\x84")).text, QString::fromUtf8("Ä"));
    // A byte-order mark is dropped; plain ASCII stays as it is.
    EXPECT_EQ(TextCodec::decodeText(QByteArray("\xEF\xBB\xBF\xC3\x84")).text, QString::fromUtf8("Ä"));
    EXPECT_EQ(TextCodec::decodeText(QByteArray("[INFO]")).text, QStringLiteral("[INFO]"));
}
