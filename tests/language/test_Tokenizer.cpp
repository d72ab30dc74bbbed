// The per-page lexer: how a line is cut into keywords, ranges and plain
// text, style by style, and how pages follow changes of the shared tree.

#include "base/TextCodec.h"
#include "language/DataFiles.h"
#include "language/SynUniLexer.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Groups: 0 control words, 1 objects (with symbol keywords).  Ranges: 0
// comment, 1 string, 2 expression, 3 empty open symbol, 4 closes on a blank.
const char *kSyntax =
    "[KEYWORD]\nNAME=Ctl\nLIST=if,endif,for,endfor,GRÖSSE\n"
    "[KEYWORD]\nNAME=Obj\nLIST=src,local,serv.newitem,@dclick,i_gold,\"< \",<=\n"
    "[RANGE]\nNAME=Kommentar\nFROM=//\nTO=\n"
    "[RANGE]\nNAME=Text\nFROM=\"\nTO=\"\n"
    "[RANGE]\nNAME=Ausdruck\nFROM=<\nTO=>\n"
    "[RANGE]\nNAME=Leer\nFROM=\nTO=x\n"
    "[RANGE]\nNAME=Marke\nFROM=#\nTO=\nCLOSEONTERM=1\n";

// Parses the syntax text into a fresh root range. The info and messages the parser fills are
// dropped, so a fault in kSyntax shows up only as wrong styles in the tests below.
std::unique_ptr<TSynRange> parse(const char *text)
{
    auto root = std::make_unique<TSynRange>();
    TSynInfo info;
    QStringList messages;
    ParseSyntaxLines(TextCodec::splitLines(QString::fromUtf8(text)), *root, info, messages, 0xFFFFFF);
    return root;
}

// One letter per style: '.' plain, c/C comment, s/S string, e/E
// expression (capital: numbers), l/L empty-open range, w/W "#" range,
// k group 0, o group 1.
QString render(const TSynCompiledRules &rules, const QByteArray &line, int state = -1, int *endState = nullptr)
{
    // One byte more than the line, all set to 0xEE, so the check after tokenizing can tell whether
    // anything was written past the line's last byte.
    std::vector<uint8_t> styles(size_t(line.size()) + 1, 0xEE);
    // A start state of -1 means the line begins outside every range; the return value is the state
    // the next line would start in.
    const int end = SynTokenizeLine(rules, line.constData(), int(line.size()), state, styles.data());
    if (endState)
        *endState = end;
    // The letter's index is the style number, so style 0 prints '.', 11 'k' and 12 'o'; any style
    // from 13 up prints '?'.
    const QString letters = QStringLiteral(".cCsSeElLwWko");
    QString out;
    for (int i = 0; i < line.size(); ++i)
        out += styles[size_t(i)] < letters.size() ? letters.at(styles[size_t(i)]) : QLatin1Char('?');
    EXPECT_EQ(styles[size_t(line.size())], 0xEE) << "wrote past the line";
    return out;
}

// Each test gets its own TSynUniSyn loaded from kSyntax, so style changes made in one test never
// reach another.
class Tokenizer : public ::testing::Test
{
protected:
    void SetUp() override { syn.SetRules(parse(kSyntax)); }
    TSynUniSyn syn;
};

} // namespace

// Style 0 is plain, range i takes 1 + 2i and its numbers 2 + 2i, and the groups follow all ranges.
// With 5 ranges, range 4 gets 9, group 0 gets 1 + 2*5 = 11, and the count is 1 + 10 + 2 = 13.
TEST_F(Tokenizer, StyleNumbersFollowTheIndices)
{
    ASSERT_EQ(syn.SymbolGroupCount(), 2);
    ASSERT_EQ(syn.RangeCount(), 5);
    EXPECT_EQ(SynRangeStyle(0, 2, 5), 1);
    EXPECT_EQ(SynRangeNumberStyle(0, 2, 5), 2);
    EXPECT_EQ(SynRangeStyle(4, 2, 5), 9);
    EXPECT_EQ(SynGroupStyle(0, 2, 5), 11);
    EXPECT_EQ(SynGroupStyle(1, 2, 5), 12);
    EXPECT_EQ(SynStyleCount(2, 5), 13);
}

TEST_F(Tokenizer, TrickyLines)
{
    // The argument chooses the rules for the input's encoding: true is used with UTF-8 bytes and
    // false with Latin-1 bytes, as the non-ASCII test shows.
    const TSynCompiledRules &r = syn.Compiled(true);
    // Worked example for the first case: "IF" is group 0 ('k'), the blank stays plain, the ten
    // bytes of "<SRC.NAME>" are the expression range, and "// x" is a comment up to the line's
    // end.
    const struct {
        const char *line;
        const char *styles;
    } cases[] = {
        {"IF <SRC.NAME> // x", "kk.eeeeeeeeee.cccc"},
        {"iffy endIf", ".....kkkkk"},                   // keywords are whole words, any case
        {"say \"abc 12\" x", "....sssssSSs.."},         // numbers inside a range
        {"x \"abc", "..ssss"},                          // unterminated: to the line's end
        {"\"a//b\"", "ssssss"},                         // no comment inside a string
        {"a // \"q\"", "..cccccc"},                     // no string inside a comment
        {"serv.newitem i_gold", "oooooooooooo.oooooo"}, // keyword holding a full stop
        {"SERV.NAME", "........."},                     // "serv" alone is no keyword
        {"ON=@DClick", "...ooooooo"},                   // keyword starting with a symbol
        {"@dclickx", "........"},                       // ... but not inside a longer word
        {"#tag rest", "wwww....."},                     // closes at the blank
        {"#t<a>", "wwwww"},
        {"x 12 y", "......"},                           // plain numbers stay plain
        {"<1+2>", "eEeEe"},
        {"<a1>", "eeee"},                               // digits inside a word are no number
        {"endfor1 for", "........kkk"},
        {"IF<1>", "kkeEe"},
        {"abc x", "....."},                             // an empty open symbol never opens
        {"<<>>", "eee."},                               // the first ">" closes
        {"", ""},
        {"\t\tif\t", "..kk."},
        {"IF (<X> < 3)", "kk..eee.oo.."},               // a longer keyword beats the open symbol
        {"<=1 <3>", "oo..eEe"},
    };
    // Every case starts outside any range; the failing line is printed with the message.
    for (const auto &c : cases)
        EXPECT_EQ(render(r, QByteArray(c.line)), QString::fromLatin1(c.styles)) << c.line;
}

TEST_F(Tokenizer, NonAsciiKeywordsMatchInBothEncodings)
{
    // "GRÖSSE" was lower-cased to "grösse" when the file was read.
    EXPECT_EQ(render(syn.Compiled(true), QString::fromUtf8("x Grösse").toUtf8()), QStringLiteral("..kkkkkkk"));
    // Styles are per byte: "Ö" takes two bytes in UTF-8, so the six letters give seven styled
    // bytes.
    EXPECT_EQ(render(syn.Compiled(true), QString::fromUtf8("GRÖSSE").toUtf8()), QStringLiteral("kkkkkkk"));
    // In Latin-1 each letter is one byte, so the same word styles six bytes.
    EXPECT_EQ(render(syn.Compiled(false), QString::fromUtf8("GRÖSSE").toLatin1()), QStringLiteral("kkkkkk"));
}

TEST_F(Tokenizer, RangesCloseAtTheEndOfTheLine)
{
    // Starting from 99, neither -1 nor a range index, shows that render really wrote the end
    // state.
    int end = 99;
    // Both ranges of kSyntax close at the line's end, so an unterminated string or expression
    // leaves no open state for the next line.
    render(syn.Compiled(true), QByteArray("\"open"), -1, &end);
    EXPECT_EQ(end, -1);
    render(syn.Compiled(true), QByteArray("<open"), -1, &end);
    EXPECT_EQ(end, -1);
}

TEST(TokenizerMultiLine, RangeWithoutCloseOnEolCarriesOver)
{
    auto root = std::make_unique<TSynRange>();
    auto block = std::make_unique<TSynRange>(QStringLiteral("/*"), QStringLiteral("*/"));
    // Unlike the ranges of kSyntax, this one stays open past the line's end, so its index is
    // returned as the end state.
    block->CloseOnEol = false;
    block->OpenSymbol.AnyTerm = true;
    root->AddRange(std::move(block));
    TSynUniSyn syn;
    syn.SetRules(std::move(root));
    const TSynCompiledRules &r = syn.Compiled(true);
    int state = -1;
    // The only range has index 0, and that is the state this line ends in.
    EXPECT_EQ(render(r, QByteArray("a /* b"), -1, &state), QStringLiteral("..cccc"));
    EXPECT_EQ(state, 0);
    // The line starts inside the range because the state passed in is 0; "12" takes the range's
    // number style 2 ('C').
    EXPECT_EQ(render(r, QByteArray("12 x"), state, &state), QStringLiteral("CCcc"));
    EXPECT_EQ(state, 0);
    EXPECT_EQ(render(r, QByteArray("c */ d"), state, &state), QStringLiteral("cccc.."));
    EXPECT_EQ(state, -1);
}

TEST(TokenizerOpenSymbols, LongestOpenSymbolWinsAndAnyTermOff)
{
    auto root = std::make_unique<TSynRange>();
    auto a = std::make_unique<TSynRange>(QStringLiteral("<"), QStringLiteral(">"));
    auto b = std::make_unique<TSynRange>(QStringLiteral("<<"), QStringLiteral(">>"));
    auto word = std::make_unique<TSynRange>(QStringLiteral("rem"), QString());
    word->OpenSymbol.AnyTerm = false;   // "rem" opens only as a whole word
    root->AddRange(std::move(a));
    root->AddRange(std::move(b));
    root->AddRange(std::move(word));
    TSynUniSyn syn;
    syn.SetRules(std::move(root));
    const TSynCompiledRules &r = syn.Compiled(true);
    // Styles: range 0 -> 1 ('c'), range 1 -> 3 ('s'), range 2 -> 5 ('e').
    EXPECT_EQ(render(r, QByteArray("<<x>>")), QStringLiteral("sssss"));
    EXPECT_EQ(render(r, QByteArray("<x>")), QStringLiteral("ccc"));
    // "rem" has an empty close symbol, so the range it opens runs to the line's end.
    EXPECT_EQ(render(r, QByteArray("rem x")), QStringLiteral("eeeee"));
    // With AnyTerm off, "rem" at the start of "remove" is not a whole word and opens nothing.
    EXPECT_EQ(render(r, QByteArray("remove")), QStringLiteral("......"));
}

// With 300 groups and no ranges, group g would take style 1 + g. Styles 32..39 are skipped, so
// group 31 moves to 40, group 246 reaches 255, and from group 247 on every group falls back to
// plain style 0.
TEST(TokenizerStyles, GroupsBeyondTheFreeStylesSharePlainText)
{
    EXPECT_EQ(SynGroupStyle(30, 300, 0), 31);
    EXPECT_EQ(SynGroupStyle(31, 300, 0), 40);   // 32..39 are Scintilla's own
    EXPECT_EQ(SynGroupStyle(246, 300, 0), 255);
    EXPECT_EQ(SynGroupStyle(247, 300, 0), 0);
    // The count stops at 256, the number of values a style byte can hold.
    EXPECT_EQ(SynStyleCount(300, 0), 256);
    for (int g = 0; g < 300; ++g) {
        const int s = SynGroupStyle(g, 300, 0);
        // Checked group by group: no group ever lands on one of the eight skipped styles.
        EXPECT_FALSE(s >= 32 && s <= 39) << g;
    }
}

TEST_F(Tokenizer, HugeLineAndBinaryBytes)
{
    // A 1 MiB line with a quote at byte 10 that opens a string which never closes. The blank at
    // 500000 stays inside it, so every byte from 10 to the end is style 3.
    QByteArray big(1 << 20, 'a');
    big[10] = '"';
    big[500000] = ' ';
    std::vector<uint8_t> styles(size_t(big.size()));
    EXPECT_EQ(SynTokenizeLine(syn.Compiled(true), big.constData(), int(big.size()), -1, styles.data()), -1);
    EXPECT_EQ(styles[9], 0);
    EXPECT_EQ(styles[10], 3);
    EXPECT_EQ(styles[big.size() - 1], 3);
    QByteArray bin;
    // 91 is odd, so each run of 256 steps of (i * 91) & 0xFF covers every byte value.
    for (int i = 0; i < 1000; ++i)
        bin.append(char((i * 91) & 0xFF));
    styles.assign(size_t(bin.size()), 0);
    SynTokenizeLine(syn.Compiled(true), bin.constData(), int(bin.size()), -1, styles.data());
    // The second pass starts inside range 3 with the Latin-1 rules. Neither pass's styles are
    // checked; the calls only have to return.
    SynTokenizeLine(syn.Compiled(false), bin.constData(), int(bin.size()), 3, styles.data());
}

// --- the lexer on an editor -------------------------------------------------

namespace {
// Reads the style byte Scintilla holds for one document position.
long styleAt(QsciScintilla &ed, int pos)
{
    return ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos);
}
// Stops at the line's end position, so the line-end characters are left out, and uses the same
// letters as render.
QString styledLine(QsciScintilla &ed, int line)
{
    const long from = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
    const long to = ed.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)line);
    const QString letters = QStringLiteral(".cCsSeElLwWko");
    QString out;
    for (long p = from; p < to; ++p) {
        const long s = styleAt(ed, int(p));
        out += s < letters.size() ? letters.at(s) : QLatin1Char('?');
    }
    return out;
}
// Styles the whole document at once, from position 0 to -1, the end of the text, rather than
// waiting for painting.
void colourise(QsciScintilla &ed) { ed.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l); }
} // namespace

TEST_F(Tokenizer, LexerStylesAnEditor)
{
    QsciScintilla ed;
    // InstallLexer sets the lexer on the editor and returns it; the editor's lexer() must give
    // back the same object.
    TSynUniLexer *lexer = InstallLexer(&ed, &syn);
    ASSERT_TRUE(lexer);
    EXPECT_EQ(ed.lexer(), lexer);
    // The text mixes "\r\n", "\n" and a lone "\r" as line ends. Each one ends a line, so the text
    // gives four lines.
    ed.setText(QStringLiteral("IF <SRC.NAME>\r\n\"text\r\n// c\nendif\r"));
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 0), QStringLiteral("kk.eeeeeeeeee"));
    EXPECT_EQ(styledLine(ed, 1), QStringLiteral("sssss"));   // closed by the line end
    EXPECT_EQ(styledLine(ed, 2), QStringLiteral("cccc"));
    EXPECT_EQ(styledLine(ed, 3), QStringLiteral("kkkkk"));
    // Descriptions are looked up by style number: 11 is group 0's name, 1 is range 0's name and 2
    // is its number style. Style 13 lies past the last style and gives an empty text.
    EXPECT_EQ(lexer->description(11), QStringLiteral("Ctl"));
    EXPECT_EQ(lexer->description(1), QStringLiteral("Kommentar"));
    EXPECT_EQ(lexer->description(2), QStringLiteral("Kommentar (Zahlen)"));
    EXPECT_TRUE(lexer->description(13).isEmpty());
}

// Lines beyond 10,000 bytes are shown in the plain style (colouring them
// doubles what the editor pays to lay them out); a comment open before such
// a line stays open after it, and the lines around are coloured as ever.
TEST_F(Tokenizer, LongLinesAreShownPlain)
{
    QsciScintilla ed;
    InstallLexer(&ed, &syn);
    // The text after "IF " alone is LongLineBytes long, so the whole line is longer than the
    // limit.
    const QString longLine = QStringLiteral("IF ") + QString(int(TSynUniLexer::LongLineBytes), QLatin1Char('x'));
    ed.setText(QStringLiteral("endif\r\n") + longLine + QStringLiteral("\r\nIF <a>\r\n"));
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 0), QStringLiteral("kkkkk"));
    // Even "IF", which is a keyword elsewhere, stays plain on this line.
    EXPECT_EQ(styledLine(ed, 1), QString(longLine.size(), QLatin1Char('.')));
    EXPECT_EQ(styledLine(ed, 2), QStringLiteral("kk.eee"));
}

TEST_F(Tokenizer, EditingRestylesFromTheChangedLine)
{
    QsciScintilla ed;
    InstallLexer(&ed, &syn);
    ed.setText(QStringLiteral("x\r\nfor\r\ny"));
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 1), QStringLiteral("kkk"));
    // Putting "// " before "for" turns the whole line into a comment.
    ed.insertAt(QStringLiteral("// "), 1, 0);
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 1), QStringLiteral("cccccc"));
    // The comment ends with its line, so the next line stays plain.
    EXPECT_EQ(styledLine(ed, 2), QStringLiteral("."));
}

TEST_F(Tokenizer, ColourChangesByIndexReachEveryPage)
{
    QsciScintilla a, b;
    InstallLexer(&a, &syn);
    InstallLexer(&b, &syn);
    // Both pages use the same rules, so group 1 maps to the same style number in each.
    const int style = SynGroupStyle(1, syn.SymbolGroupCount(), syn.RangeCount());
    // Scintilla colours are 0xBBGGRR, so 0x0000FF is the red that lexer->color reports below.
    syn.SetKeywordStyle(1, 0x0000FF, 0x00FFFFFF, fsBold);
    for (QsciScintilla *ed : {&a, &b}) {
        EXPECT_EQ(ed->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, (unsigned long)style), 0x0000FF);
        EXPECT_TRUE(ed->lexer()->font(style).bold());
        EXPECT_EQ(ed->lexer()->color(style), QColor(255, 0, 0));
    }
    const int rs = SynRangeStyle(0, syn.SymbolGroupCount(), syn.RangeCount());
    // Between BeginUpdate and EndUpdate, style changes are held back from the pages.
    syn.BeginUpdate();
    syn.SetRangeStyle(0, 0x00FF00, 0x000000, fsItalic);
    syn.SetRangeStyle(99, 0x00FF00, 0x000000, fsItalic);   // no such range: ignored
    // The range colour has not reached the page before EndUpdate.
    EXPECT_NE(a.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, (unsigned long)rs), 0x00FF00);
    syn.EndUpdate();
    EXPECT_EQ(a.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, (unsigned long)rs), 0x00FF00);
    EXPECT_EQ(a.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, (unsigned long)rs), 0x000000);
    EXPECT_TRUE(b.lexer()->font(rs).italic());
    // The number style rs + 1 of range 0 takes the same font as the range.
    EXPECT_TRUE(b.lexer()->font(rs + 1).italic());   // numbers follow the range
}

TEST_F(Tokenizer, NewRulesRestyleOpenPages)
{
    QsciScintilla ed;
    InstallLexer(&ed, &syn);
    ed.setText(QStringLiteral("for x"));
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 0), QStringLiteral("kkk.."));
    // With one group and no ranges, group 0 takes style 1 + 2*0 + 0 = 1, which prints as 'c'.
    // "for" is no longer a keyword.
    syn.SetRules(parse("[KEYWORD]\nLIST=x\n"));   // one group, no ranges: style 1
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 0), QStringLiteral("....c"));
    // After Clear no rules are left, so every byte becomes plain.
    syn.Clear();
    colourise(ed);
    EXPECT_EQ(styledLine(ed, 0), QStringLiteral("....."));
}

// PENDRAKE_SOURCE_DATA_DIR must be defined at build time as the folder holding the shipped data
// files.
TEST(TokenizerShipped, RealScriptLine)
{
    TSyntaxLoadResult r = LoadSyntaxDefinition(
        QDir(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR)).filePath(QStringLiteral("Syntax.dat")), 0xFFFFFF);
    ASSERT_TRUE(r.Root);
    TSynUniSyn syn;
    syn.SetRules(std::move(r.Root));
    const TSynCompiledRules &rules = syn.Compiled(true);
    const QByteArray line("IF (<SRC.TAG.x> == 1) // Kommentar");
    std::vector<uint8_t> styles(size_t(line.size()));
    SynTokenizeLine(rules, line.constData(), int(line.size()), -1, styles.data());
    const int groups = syn.SymbolGroupCount(), ranges = syn.RangeCount();
    EXPECT_NE(styles[0], 0);                                   // IF
    // Byte 4 is the "<" after "IF (". The check relies on range 2 of the shipped file being the
    // expression range.
    EXPECT_EQ(styles[4], SynRangeStyle(2, groups, ranges));    // <...> expression
    EXPECT_EQ(styles[size_t(line.indexOf("//"))], SynRangeStyle(0, groups, ranges));
    // The comment opened at "//" runs to the last byte of the line.
    EXPECT_EQ(styles[size_t(line.size() - 1)], SynRangeStyle(0, groups, ranges));
}
