// The page's editor on big texts: its bytes read where they lie, whole
// texts put in with one notice, the text version, long lines, and the plain
// accessible object while no assistive technology runs.

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

QByteArray joined(const TSynEdit::Parts &p)
{
    return p.first.toByteArray() + p.second.toByteArray();
}

long gap(const TSynEdit &ed)
{
    return ed.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
}

} // namespace

// The two parts are the text, split at the start of a character, and
// reading them moves the insertion gap by a few bytes at most (reading the
// text as one block would move it to the end: a copy of everything behind).
TEST(EditorBytes, PartsAreTheTextAndMoveNoText)
{
    TSynEdit ed;
    EXPECT_TRUE(joined(ed.bytesInPlace()).isEmpty());
    ed.setBytes(QByteArray("ab\xC3\xA4" "cd\xE2\x82\xAC" "ef\r\nzz\r\n"));
    const struct {
        long at;          // where to type
        const char *what;
    } cases[] = {{2, "x"}, {3, "\xC3\xB6"}, {0, "y"}, {9, "\xF0\x9F\x98\x80"}};
    for (const auto &c : cases) {
        ed.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(c.at), c.what);
        const long before = gap(ed);
        const TSynEdit::Parts parts = ed.bytesInPlace();
        const long after = gap(ed);
        // (Read before bytes() below, which moves the gap to the end.)
        const QByteArray text = joined(parts);
        const bool whole = parts.second.isEmpty() || (uchar(parts.second.front()) & 0xC0) != 0x80;
        EXPECT_EQ(text, ed.bytes()) << c.at;
        EXPECT_LE(before - after, 3) << c.at;
        EXPECT_GE(before - after, 0) << c.at;
        EXPECT_TRUE(whole) << c.at;   // no character cut in two
    }
}

// A text put in leaves room for typing: the keys typed first do not move
// the text to a new buffer (for a big file a copy of megabytes at the
// first key), and the text is exactly what was put in and typed.
TEST(EditorBytes, TypingIntoANewTextMovesNoBuffer)
{
    TSynEdit ed;
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "ID=" + QByteArray::number(i) + "\r\n";
    for (const QByteArray &put : {text, QByteArray("a\0b\r\n", 5)}) {
        ed.setBytes(put);
        ASSERT_EQ(ed.bytes(), put);
        const auto buffer = [&ed] { return ed.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER); };
        const long at = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
        ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
        const long before = buffer();
        QByteArray typed;
        for (int i = 0; i < 2000; ++i) {
            const char c = char('a' + i % 26);
            ed.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, &c);
            typed += c;
        }
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(ed.bytes(), put.left(at) + typed + put.mid(at));
        EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), put.size() + typed.size());
    }
}

// A whole text put in is one notice to the listeners, and a new version.
TEST(EditorBytes, WholeTextsAreAnnouncedOnce)
{
    TEd_Child page;
    int changed = 0, lines = 0, modified = 0;
    QObject::connect(page.SynEdit1, &QsciScintilla::textChanged, [&] { ++changed; });
    QObject::connect(page.SynEdit1, &QsciScintilla::linesChanged, [&] { ++lines; });
    QObject::connect(page.SynEdit1, &QsciScintillaBase::SCN_MODIFIED, [&] { ++modified; });
    const quint64 v0 = page.TextVersion();
    page.SynEdit1->setBytes("a\r\nb\r\n");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(modified, 0);
    EXPECT_NE(page.TextVersion(), v0);
    EXPECT_FALSE(page.SynEdit1->isUndoAvailable());

    const quint64 v1 = page.TextVersion();
    page.SynEdit1->replaceAllBytes("x\r\ny\r\n");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(lines, 1);   // as many lines as before
    EXPECT_NE(page.TextVersion(), v1);
    // One undo step, and undoing it is reported as usual.
    page.SynEdit1->undo();
    EXPECT_EQ(page.SynEdit1->bytes(), QByteArray("a\r\nb\r\n"));
    EXPECT_GT(modified, 0);
}

// The caret does not blink on a line longer than 10,000 bytes (each blink
// would lay that line out again) and blinks again elsewhere.
TEST(EditorBytes, CaretOnALongLineDoesNotBlink)
{
    TSynEdit ed;
    const long period = ed.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
    ASSERT_GT(period, 0);
    ed.setBytes(QByteArray(TSynEdit::SteadyCaretLineBytes + 1, 'x') + "\nshort\n");
    ed.setCursorPosition(0, 5);
    QCoreApplication::processEvents();
    ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 3L);
    emit ed.SCN_UPDATEUI(1);
    EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD), 0);
    ed.setCursorPosition(1, 2);
    emit ed.SCN_UPDATEUI(1);
    EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD), period);
}

// The layouts of all lines on screen stay cached, also after the page sets
// its wrap mode (the control's own setter falls back to the caret line's
// alone, and a repaint then lays a line of megabytes out again).
TEST(EditorBytes, LayoutsOfTheLinesOnScreenStayCached)
{
    TSynEdit ed;
    EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE), long(QsciScintillaBase::SC_CACHE_PAGE));
    ed.setWrapMode(QsciScintilla::WrapWord);
    ed.setWrapMode(QsciScintilla::WrapNone);
    EXPECT_EQ(ed.SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE), long(QsciScintillaBase::SC_CACHE_PAGE));
    TEd_Child page;
    EXPECT_EQ(page.SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLAYOUTCACHE),
              long(QsciScintillaBase::SC_CACHE_PAGE));
}

// While no assistive technology is active the page's editor answers with
// Qt's plain accessible widget: its name and role, and no text interface
// that would count the text up to the caret at every move.
TEST(EditorBytes, PlainAccessibleWhileNoScreenReaderRuns)
{
    ASSERT_FALSE(QAccessible::isActive());
    TSynEdit ed;
    ed.setAccessibleName(QStringLiteral("Script"));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&ed);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Script"));
    EXPECT_EQ(a->textInterface(), nullptr);
}
