#include "editor/EditorOps.h"
#include "editor/TextTransforms.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

using SB = QsciScintillaBase;

class EditorOpsTest : public ::testing::Test
{
protected:
    QsciScintilla ed;
    void SetUp() override
    {
        ed.setUtf8(true);
        ed.setEolMode(QsciScintilla::EolWindows);
    }
    void setText(const char *utf8) { ed.setText(QString::fromUtf8(utf8)); }
    QString text() const { return ed.text(); }
    long caret() { return ed.SendScintilla(SB::SCI_GETCURRENTPOS); }
    // Selects by character indices of the decoded text.
    void select(qsizetype from, qsizetype to)
    {
        ed.SendScintilla(SB::SCI_SETSEL, EditorOps::position(&ed, from), EditorOps::position(&ed, to));
    }
    void caretAt(qsizetype index) { select(index, index); }
    qsizetype caretIndex() { return EditorOps::charIndex(&ed, caret()); }
};

TEST_F(EditorOpsTest, CaseConversionOfUmlautsKeepsSelection)
{
    setText("x grüße aus köln y");
    select(2, 16);
    ASSERT_TRUE(EditorOps::convertSelection(&ed, AnsiUpperCase));
    EXPECT_EQ(text(), QString::fromUtf8("x GRÜßE AUS KÖLN y"));
    EXPECT_EQ(ed.selectedText(), QString::fromUtf8("GRÜßE AUS KÖLN"));
    ASSERT_TRUE(EditorOps::convertSelection(&ed, CapitalizeText));
    EXPECT_EQ(text(), QString::fromUtf8("x Grüße Aus Köln y"));
    ed.undo();
    EXPECT_EQ(text(), QString::fromUtf8("x GRÜßE AUS KÖLN y"));
}

TEST_F(EditorOpsTest, CaseConversionNeedsSelectionAndWritableEditor)
{
    setText("abc");
    EXPECT_FALSE(EditorOps::convertSelection(&ed, AnsiUpperCase));
    select(0, 3);
    ed.setReadOnly(true);
    EXPECT_FALSE(EditorOps::convertSelection(&ed, AnsiUpperCase));
    EXPECT_EQ(text(), QStringLiteral("abc"));
}

TEST_F(EditorOpsTest, TenMegabyteSelectionUpperCased)
{
    QString big;
    const QString line = QString::fromUtf8("on=@create // äöü\r\n");
    while (big.size() < 10 * 1024 * 1024)
        big += line;
    ed.setText(big);
    ed.selectAll();
    ASSERT_TRUE(EditorOps::convertSelection(&ed, AnsiUpperCase));
    EXPECT_EQ(ed.text(0), QString::fromUtf8("ON=@CREATE // ÄÖÜ\r\n"));
    EXPECT_EQ(ed.text().size(), big.size());
}

struct CommentRow {
    const char *text;
    int selFrom, selTo;   // character indices
    bool comment;
    const char *result;
    int caretLine, caretCol;
};

TEST_F(EditorOpsTest, CommentAndUncommentTable)
{
    const CommentRow rows[] = {
        // Caret line only.
        {"a\r\nb\r\nc", 3, 3, true, "a\r\n//b\r\nc", 1, 0},
        // A selection that ends at the start of a line comments that line too.
        {"a\r\nb\r\nc", 0, 3, true, "//a\r\n//b\r\nc", 1, 0},
        // Empty lines are commented as well.
        {"a\r\n\r\nc", 0, 6, true, "//a\r\n//\r\n//c", 2, 1},
        // Single line "//" becomes a blank.
        {"x\r\n//\r\ny", 3, 3, false, "x\r\n \r\ny", 1, 0},
        // Two lines "//a" and "//" become "a" and an empty line.
        {"//a\r\n//", 0, 7, false, "a\r\n", 1, 0},
        // Caret column clipped to the shorter line.
        {"//abc", 5, 5, false, "abc", 0, 3},
        // Lines without "//" stay; the page is still rewritten only where needed.
        {"a\r\n//b", 0, 6, false, "a\r\nb", 1, 1},
        // Mixed line ends survive.
        {"a\nb\r\nc", 0, 5, true, "//a\n//b\r\n//c", 2, 0},
    };
    for (const auto &r : rows) {
        setText(r.text);
        select(r.selFrom, r.selTo);
        EditorOps::commentLines(&ed, r.comment);
        EXPECT_EQ(text(), QString::fromUtf8(r.result)) << r.text;
        EXPECT_FALSE(ed.hasSelectedText()) << r.text;
        int line = -1, col = -1;
        ed.getCursorPosition(&line, &col);
        EXPECT_EQ(line, r.caretLine) << r.text;
        EXPECT_EQ(col, r.caretCol) << r.text;
    }
}

// The place after a final line break is no line of the script: selecting
// the whole text (or leaving the caret there) must not put "//" after the
// last line break.
TEST_F(EditorOpsTest, CommentStopsAtTheFinalLineBreak)
{
    struct Row {
        const char *text;
        int selFrom, selTo;   // -1: the end of the text
        bool comment;
        const char *result;
    };
    const Row rows[] = {
        {"IF a\r\n\r\nENDIF\r\n", 0, -1, true, "//IF a\r\n//\r\n//ENDIF\r\n"},
        {"//IF a\r\n//\r\n//ENDIF\r\n", 0, -1, false, "IF a\r\n\r\nENDIF\r\n"},
        {"a\nb\n", 0, -1, true, "//a\n//b\n"},
        {"a\rb\r", 0, -1, true, "//a\r//b\r"},
        // One script line: the single-line rule applies.
        {"//\r\n", 0, -1, false, " \r\n"},
        // From a line's start to the end: that line only.
        {"a\r\nb\r\n", 3, -1, true, "a\r\n//b\r\n"},
        // The caret after the final line break stands for the last line.
        {"a\r\nb\r\n", -1, -1, true, "a\r\n//b\r\n"},
        {"a\r\n//b\r\n", -1, -1, false, "a\r\nb\r\n"},
        // Without a final line break the last line is a real one.
        {"a\r\nb", 0, -1, true, "//a\r\n//b"},
        {"a\r\n", 0, 3, true, "//a\r\n"},
        // An empty text has no line.
        {"", 0, 0, true, ""},
    };
    for (const Row &r : rows) {
        setText(r.text);
        const qsizetype end = text().size();
        select(r.selFrom < 0 ? end : r.selFrom, r.selTo < 0 ? end : r.selTo);
        const bool endsAfterFinalBreak =
            r.selTo < 0 && (text().endsWith(QLatin1Char('\n')) || text().endsWith(QLatin1Char('\r')));
        EditorOps::commentLines(&ed, r.comment);
        EXPECT_EQ(text(), QString::fromUtf8(r.result)) << r.text;
        // The caret stays where the selection ended.
        if (endsAfterFinalBreak) {
            EXPECT_EQ(caretIndex(), text().size()) << r.text;
        }
    }
}

TEST_F(EditorOpsTest, SelectedLinesTable)
{
    struct Row {
        const char *text;
        int selFrom, selTo;
        int first, last;
    };
    const Row rows[] = {
        {"a\r\nb\r\nc", 4, 4, 1, 1},
        {"a\r\nb\r\nc", 0, 6, 0, 2},   // ends at the start of "c"
        {"a\r\nb\r\n", 0, 6, 0, 1},    // ends after the final line break
        {"a\r\nb\r\n", 6, 6, 1, 1},
        {"a\r\nb\r\n", 6, 0, 0, 1},    // caret before the anchor
        {"\r\n", 0, 2, 0, 0},            // one empty line
        {"", 0, 0, 0, -1},
    };
    for (const Row &r : rows) {
        setText(r.text);
        select(r.selFrom, r.selTo);
        const EditorOps::LineSpan span = EditorOps::selectedLines(&ed);
        EXPECT_EQ(span.first, r.first) << r.text << " " << r.selFrom << "-" << r.selTo;
        EXPECT_EQ(span.last, r.last) << r.text << " " << r.selFrom << "-" << r.selTo;
    }
}

TEST_F(EditorOpsTest, CommentIsOneUndoStep)
{
    setText("a\r\nb\r\nc");
    ed.selectAll();
    EditorOps::commentLines(&ed, true);
    EXPECT_EQ(text(), QStringLiteral("//a\r\n//b\r\n//c"));
    ed.undo();
    EXPECT_EQ(text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(EditorOpsTest, NumberConversionReplacesSelection)
{
    struct Row { const char *text; int from, to; bool hex2dec; const char *result; bool changed; };
    const Row rows[] = {
        {"COLOR=1F", 6, 8, true, "COLOR=31", true},
        {"COLOR=xyz", 6, 9, true, "COLOR=xyz", false},
        {"ID=255", 3, 6, false, "ID=FF", true},
        {"ID=10", 3, 5, false, "ID=0A", true},
        {"ID=-1", 3, 5, false, "ID=FFFFFFFF", true},
        {"ID=abc", 3, 3, false, "ID=abc", false},
    };
    for (const auto &r : rows) {
        setText(r.text);
        select(r.from, r.to);
        const bool changed = EditorOps::replaceSelectionIf(&ed, r.hex2dec ? HexToDecText : DecToHexText);
        EXPECT_EQ(changed, r.changed) << r.text;
        EXPECT_EQ(text(), QString::fromUtf8(r.result)) << r.text;
    }
}

TEST_F(EditorOpsTest, DeleteLineRemovesLineAndAllMarkers)
{
    setText("a\r\nb\r\nc\r\n");
    const int m = ed.markerDefine(QsciScintilla::Circle);
    ed.markerAdd(0, m);
    ed.markerAdd(2, m);
    caretAt(3);
    EditorOps::deleteLine(&ed);
    EXPECT_EQ(text(), QStringLiteral("a\r\nc\r\n"));
    EXPECT_EQ(ed.markerFindNext(0, ~0u), -1);
}

TEST_F(EditorOpsTest, InsertTextUsesTheEditorsLineEnd)
{
    setText("x");
    caretAt(1);
    ed.setEolMode(QsciScintilla::EolUnix);
    EditorOps::insertText(&ed, QStringLiteral("\r\na\r\nb\r\n"));
    EXPECT_EQ(text(), QStringLiteral("x\na\nb\n"));
    setText("SEL");
    select(0, 3);
    ed.setEolMode(QsciScintilla::EolWindows);
    EditorOps::insertText(&ed, QStringLiteral("t\r\n"));
    EXPECT_EQ(text(), QStringLiteral("t\r\n"));
}

TEST_F(EditorOpsTest, FindNextFromCaretSelectsOccurrence)
{
    setText("äöü item ITEMDEF item\r\nitem");
    TSearchOptions ww;
    ww.WholeWord = true;
    caretAt(0);
    ASSERT_TRUE(EditorOps::findNext(&ed, QStringLiteral("ITEM"), ww));
    EXPECT_EQ(ed.selectedText(), QStringLiteral("item"));
    EXPECT_EQ(caretIndex(), 8);
    ASSERT_TRUE(EditorOps::findNext(&ed, QStringLiteral("ITEM"), ww));   // skips ITEMDEF
    EXPECT_EQ(caretIndex(), 21);
    ASSERT_TRUE(EditorOps::findNext(&ed, QStringLiteral("ITEM"), ww));
    EXPECT_EQ(caretIndex(), 27);
    EXPECT_FALSE(EditorOps::findNext(&ed, QStringLiteral("ITEM"), ww));
    // Only above the caret: not found.
    caretAt(27);
    EXPECT_FALSE(EditorOps::findNext(&ed, QStringLiteral("äöü"), TSearchOptions()));
}

TEST_F(EditorOpsTest, ReplaceAllFromCaretOneUndoStep)
{
    setText("aaa");
    caretAt(0);
    EXPECT_EQ(EditorOps::replaceAll(&ed, QStringLiteral("a"), QStringLiteral("aa"), TSearchOptions()), 3);
    EXPECT_EQ(text(), QStringLiteral("aaaaaa"));
    EXPECT_EQ(caretIndex(), 6);
    ed.undo();
    EXPECT_EQ(text(), QStringLiteral("aaa"));

    setText("ö a ö a");
    caretAt(2);
    EXPECT_EQ(EditorOps::replaceAll(&ed, QStringLiteral("ö"), QStringLiteral("oe"), TSearchOptions()), 1);
    EXPECT_EQ(text(), QString::fromUtf8("ö a oe a"));
    EXPECT_EQ(caretIndex(), 6);
    EXPECT_EQ(EditorOps::replaceAll(&ed, QStringLiteral("zzz"), QStringLiteral("y"), TSearchOptions()), 0);
}

TEST_F(EditorOpsTest, ReplaceAllOnTwoHundredThousandLines)
{
    QString big;
    for (int i = 0; i < 200000; ++i)
        big += QStringLiteral("[ITEMDEF %1]\r\n").arg(i);
    ed.setText(big);
    caretAt(0);
    EXPECT_EQ(EditorOps::replaceAll(&ed, QStringLiteral("I"), QStringLiteral("II"), TSearchOptions()), 200000);
    EXPECT_EQ(ed.text(0), QStringLiteral("[IITEMDEF 0]\r\n"));
    EXPECT_EQ(ed.lines(), 200001);
}

TEST_F(EditorOpsTest, GotoLineMovesCaretToLineStart)
{
    QString t;
    for (int i = 0; i < 120; ++i)
        t += QStringLiteral("line %1\r\n").arg(i);
    ed.setText(t);
    EditorOps::gotoLine(&ed, 59);
    int line = -1, col = -1;
    ed.getCursorPosition(&line, &col);
    EXPECT_EQ(line, 59);
    EXPECT_EQ(col, 0);
    EditorOps::gotoLine(&ed, 5000);
    ed.getCursorPosition(&line, &col);
    EXPECT_EQ(line, 120);
}

} // namespace

// The caret's line and column as the status bar shows them: the same as the
// control's own getCursorPosition() wherever the caret can stand, umlauts, tabs,
// characters outside the BMP and bytes that are no UTF-8 included.
TEST_F(EditorOpsTest, CaretLineColumnMatchesTheControlAtEveryPosition)
{
    const QByteArray texts[] = {
        "",
        "abc",
        "\tgr\xC3\xBC\xC3\x9F" "e\r\n\t\tK\xC3\xB6ln \xF0\x9F\x98\x80 x\r\n",
        "a\xFF" "b\x80\x80" "c\xC3\r\nd\xE2\x82" "e\r\n\r\n",
        "[ITEMDEF x]\r\nNAME=Ding\r\n",
        "abcdefghijklmnopqrstuvwxyz 0123456789 abcdefghijklmnopqrstuvwxyz \xC3\xA4 xyz\r\n"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\x9F\r\n\r\n    \x7F\x01 end",
    };
    for (const QByteArray &t : texts) {
        ed.SendScintilla(SB::SCI_SETTEXT, t.constData());
        // The editor's insertion gap in the middle of the text, where typing
        // leaves it: the text lies in two parts.
        if (t.size() > 4) {
            const long mid = ed.SendScintilla(SB::SCI_POSITIONRELATIVE, 0UL, long(t.size() / 2)) ;
            ed.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(mid), "q");
            ed.SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(mid), 1L);
        }
        // Every place the caret can take: the character boundaries.
        for (long pos = 0, next = -1; pos != next; next = pos, pos = ed.SendScintilla(SB::SCI_POSITIONAFTER, pos)) {
            ed.SendScintilla(SB::SCI_GOTOPOS, pos);
            int line = -1, column = -1, wantLine = -2, wantColumn = -2;
            EditorOps::caretLineColumn(&ed, &line, &column);
            ed.getCursorPosition(&wantLine, &wantColumn);
            EXPECT_EQ(line, wantLine) << t.toHex().constData() << " at " << pos;
            EXPECT_EQ(column, wantColumn) << t.toHex().constData() << " at " << pos;
            EXPECT_EQ(EditorOps::caretLine(&ed), wantLine);
        }
    }
}

// The first byte of a line above code 32: behind blanks, tabs and other
// control characters, 0 for a line of them; line ends are no part of it.
TEST_F(EditorOpsTest, FirstNonBlankByteOfEachLine)
{
    ed.SendScintilla(SB::SCI_SETTEXT, "[A]\r\n  [B]\r\n\t \t(x\r\n \x01 \x02[C]\r\n   \r\n\r\n\t\nx\n \xC3\xA4\n  y");
    const char want[] = {'[', '[', '(', '[', 0, 0, 0, 'x', char(0xC3), 'y'};
    ASSERT_EQ(ed.lines(), 10);
    for (int l = 0; l < 10; ++l)
        EXPECT_EQ(EditorOps::firstNonBlankByte(&ed, l), want[l]) << l;
}
