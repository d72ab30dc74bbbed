// Folding and gutter marks of a page without the main window: a folded
// script saved byte for byte, the gutter glyphs as keys and folds change
// them, and the marks worked out while painting.

#include "FoldPages.h"

#include "editor/BracketBalance.h"
#include "editor/FoldEngine.h"
#include "editor/FoldModel.h"
#include "editor/GutterMarks.h"
#include "editor/PageFolding.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PageFoldMarks : public FoldPages<PageTest>
{
protected:
    // A header between two plain lines, shown and painted once.
    TEd_Child *shownWithHeader()
    {
        TEd_Child *page = open("x=1\r\n[ITEMDEF i_a]\r\nID=1\r\n");
        page->showMaximized();
        settle();
        page->SynEdit1->repaint();
        settle();
        return page;
    }
    // A key press alone, handled before this returns (no event after it).
    static void press(TEd_Child *page, Qt::Key k, const QString &text)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(page->SynEdit1, &e);
    }
};

} // namespace

// A Windows-1252 script with umlauts, a NUL, mixed line ends and no final
// line break, saved while folded after an edit elsewhere: every byte the
// user did not touch comes back, in the file's own encoding.
TEST_F(PageFoldMarks, FoldedAnsiScriptKeepsEveryUntouchedByte)
{
    const QByteArray script("[ITEMDEF i_t\xFCr]\r\nNAME=T\xFCr \x80\nDESC=a\0b\r"
                            "[EOF]\r\n[x]\nGr\xF6\xDF" "e",
                            53);
    ASSERT_EQ(script.size(), 53);
    TEd_Child *page = open(script);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Format().encoding, TextEncoding::Ansi);
    page->FoldAll();
    EXPECT_EQ(page->FoldCount(), 2);
    page->SynEdit1->insertAt(QStringLiteral("\u00C4"), 0, 0);  // "Ä" before the first header
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(file_), "\xC4" + script);
    EXPECT_EQ(page->FoldCount(), 2);
}

TEST_F(PageFoldMarks, GutterGlyphsFollowKeysAndFolds)
{
    TEd_Child *page = open("[CHARDEF c_man]\nID=1\n[ITEMDEF i_x\nLOCAL.X=)(\nplain\n");
    TGutterMarks *g = GutterOf(page);
    ASSERT_NE(g, nullptr);
    for (int l = 0; l < 5; ++l)
        g->MarkLine(l, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(0), GlyphSection);
    EXPECT_EQ(g->GlyphAt(1), GlyphNone);
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);
    EXPECT_EQ(g->GlyphAt(3), GlyphUnbalanced);
    EXPECT_TRUE(page->HasMark(1));
    EXPECT_FALSE(page->HasMark(2));

    page->FoldAt(1);
    EXPECT_EQ(g->GlyphAt(0), GlyphFolded);
    page->UnfoldAt(1);
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);

    // change the header to a plain line and release a key on it
    caret(page, 0, 15);
    page->SynEdit1->setSelection(0, 0, 0, 15);
    page->SynEdit1->replaceSelectedText(QStringLiteral("x"));
    g->PlaceGlyph(0, GlyphSection);
    key(page, Qt::Key_End);
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);

    // backspace removes the caret line's marks before they are computed anew
    caret(page, 2, 12);
    key(page, Qt::Key_Backspace);
    EXPECT_EQ(page->SynEdit1->text(2).trimmed(), QStringLiteral("[ITEMDEF i_"));
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);
    QKeyEvent br(QEvent::KeyPress, Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]"));
    QApplication::sendEvent(page->SynEdit1, &br);
    QKeyEvent brUp(QEvent::KeyRelease, Qt::Key_BracketRight, Qt::NoModifier, QStringLiteral("]"));
    QApplication::sendEvent(page->SynEdit1, &brUp);
    EXPECT_EQ(g->GlyphAt(2), GlyphSection);
}

// The glyph of a line is that of its text without blanks and line end,
// whichever line end it has and whatever characters it holds; the key
// release that follows finds the same glyph, and a changed line anew.
TEST_F(PageFoldMarks, GlyphsOfLinesWithUmlautsBlanksAndLineEnds)
{
    TEd_Child *page = open("[ITEMDEF t\xC3\xBCr]\r\n  [CHARDEF c_\xC3\xA4\r\nSAY \xC3\xA4 (\rSAY \xC3\xB6 ()\n"
                           "\r\n \t \r\n[ITEMDEF x] // (\n\xC3\x9F)");
    TGutterMarks *g = GutterOf(page);
    ASSERT_NE(g, nullptr);
    const int want[] = {GlyphSection, GlyphUnbalanced, GlyphUnbalanced, GlyphNone,
                        GlyphNone,    GlyphNone,       GlyphSection,    GlyphUnbalanced};
    ASSERT_EQ(page->SynEdit1->lines(), 8);
    for (int l = 0; l < 8; ++l) {
        g->MarkLine(l, TGutterMarks::When::Painting);
        EXPECT_EQ(g->GlyphAt(l), want[l]) << l;
        g->MarkLine(l, TGutterMarks::When::KeyUp);
        EXPECT_EQ(g->GlyphAt(l), want[l]) << l;
    }
    // "SAY ö ()" loses its ")": the release after it sees the new text.
    page->SynEdit1->setSelection(3, 7, 3, 8);
    page->SynEdit1->removeSelectedText();
    g->MarkLine(3, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(3), GlyphUnbalanced);
    page->SynEdit1->insertAt(QStringLiteral(")"), 3, 7);
    g->MarkLine(3, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(3), GlyphNone);
}

// Lines of megabytes get the glyphs their text deserves (worked out on the
// editor's bytes): a long section header, a long line whose brackets close
// only at its very end, and one where they never close.
TEST_F(PageFoldMarks, GlyphsOfLinesOfMegabytes)
{
    const QByteArray filler = QByteArray(1 << 20, 'a') + " \xC3\xA4 ";
    TEd_Child *page = open("[ITEMDEF " + filler + "]\r\n"
                           "SAY (" + filler + ")\r\n"
                           "SAY (" + filler + "\r\n"
                           "  IF <A> > 1 " + filler + "\r\n");
    TGutterMarks *g = GutterOf(page);
    ASSERT_NE(g, nullptr);
    const int want[] = {GlyphSection, GlyphNone, GlyphUnbalanced, GlyphNone};
    for (int l = 0; l < 4; ++l) {
        g->MarkLine(l, TGutterMarks::When::Painting);
        EXPECT_EQ(g->GlyphAt(l), want[l]) << l;
        g->MarkLine(l, TGutterMarks::When::KeyUp);
        EXPECT_EQ(g->GlyphAt(l), want[l]) << l;
    }
}

// A key's release works out the line the key left the caret on (moved by
// arrows, by a new line, by typing), before any repaint.
TEST_F(PageFoldMarks, KeyReleaseMarksTheLineTheKeyLeftTheCaretOn)
{
    TEd_Child *page = open("a\r\n(b\r\nc\r\n");
    settle();
    TGutterMarks *g = GutterOf(page);
    ASSERT_NE(g, nullptr);
    caret(page, 0, 0);
    g->RemoveAllMarks();
    key(page, Qt::Key_Down);
    EXPECT_EQ(g->GlyphAt(1), GlyphUnbalanced);
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);
    g->RemoveAllMarks();
    key(page, Qt::Key_End);
    key(page, Qt::Key_ParenRight, Qt::NoModifier, QStringLiteral(")"));
    EXPECT_EQ(g->GlyphAt(1), GlyphNone);
    key(page, Qt::Key_Left);
    key(page, Qt::Key_Backspace);
    EXPECT_EQ(page->SynEdit1->text(1), QStringLiteral("()\r\n"));
    EXPECT_EQ(g->GlyphAt(1), GlyphNone);
    key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    key(page, Qt::Key_BraceLeft, Qt::NoModifier, QStringLiteral("{"));
    EXPECT_EQ(page->SynEdit1->text(2), QStringLiteral("{)\r\n"));
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);
    settle();   // the line left behind, "(", once the lines on screen are looked at
    EXPECT_EQ(g->GlyphAt(1), GlyphUnbalanced);
}

TEST_F(PageFoldMarks, PaintingMarksOnlyTheLinesOnScreen)
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i) + "]\n";
    TEd_Child *page = open(text);
    page->showMaximized();
    settle();
    page->SynEdit1->repaint();
    settle();
    TGutterMarks *g = GutterOf(page);
    EXPECT_EQ(g->GlyphAt(0), GlyphSection);
    EXPECT_EQ(g->GlyphAt(4000), GlyphNone);
    page->SynEdit1->setFirstVisibleLine(4000);
    page->SynEdit1->repaint();
    settle();
    EXPECT_EQ(g->GlyphAt(4001), GlyphSection);
    EXPECT_EQ(g->GlyphAt(2000), GlyphNone);
}

// Marks found while a line is painted must reach the screen: they are placed
// after the paint, so the editor repaints the gutter for them (a mark placed
// inside the paint is only seen at the next unrelated repaint).
TEST_F(PageFoldMarks, MarksFoundWhilePaintingAreShown)
{
    TEd_Child *page = open("x=1\r\n[ITEMDEF i_a]\r\nID=1\r\n");
    settle();
    TGutterMarks *g = GutterOf(page);

    struct PaintProbe : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject *, QEvent *ev) override
        {
            if (ev->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } probe;
    bool hadMarkBefore = false;
    bool paintedWithMark = false;
    bool markedInsidePaint = false;
    probe.onPaint = [&] {
        hadMarkBefore = g->GlyphAt(1) == GlyphSection;
        paintedWithMark = paintedWithMark || hadMarkBefore;
    };
    const auto c = QObject::connect(page->SynEdit1, &QsciScintillaBase::SCN_PAINTED, [&] {
        if (!hadMarkBefore && g->GlyphAt(1) == GlyphSection)
            markedInsidePaint = true;
    });
    page->SynEdit1->viewport()->installEventFilter(&probe);
    g->RemoveAllMarks();
    ASSERT_EQ(g->GlyphAt(1), GlyphNone);
    page->SynEdit1->viewport()->update();
    for (int i = 0; i < 5; ++i)
        settle();
    page->SynEdit1->viewport()->removeEventFilter(&probe);
    QObject::disconnect(c);
    EXPECT_EQ(g->GlyphAt(1), GlyphSection);
    EXPECT_FALSE(markedInsidePaint);
    EXPECT_TRUE(paintedWithMark);
}

// The key release after a typed character finds the caret line already
// worked out by the paint; what it decides must still follow a fold made
// in between, a new text and a failing step.
TEST_F(PageFoldMarks, KeyReleaseOnAWorkedOutLineFollowsFoldsTextAndErrors)
{
    TEd_Child *page = open("[CHARDEF c_man]\nID=1\n[ITEMDEF i_x]\nID=2\n");
    TGutterMarks *g = GutterOf(page);
    ASSERT_NE(g, nullptr);
    QStringList errors;
    g->reportError = [&errors](const QString &t) { errors << t; };

    g->MarkLine(0, TGutterMarks::When::Painting);
    EXPECT_EQ(g->GlyphAt(0), GlyphSection);
    page->FoldAt(1);
    g->MarkLine(0, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(0), GlyphFolded);
    page->UnfoldAt(1);
    g->MarkLine(0, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(0), GlyphSection);

    // same line, text changed without a paint in between
    g->MarkLine(2, TGutterMarks::When::Painting);
    EXPECT_EQ(g->GlyphAt(2), GlyphSection);
    const long at = page->SynEdit1->positionFromLineIndex(2, 12);  // the "]"
    page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, at, at + 1);
    page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 1UL, "(");
    g->MarkLine(2, TGutterMarks::When::KeyUp);
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);

    // a step failing at the release is reported as the release's
    g->MarkLine(3, TGutterMarks::When::Painting);
    g->stepProbe = [](int step) {
        if (step == 4)
            throw 1;
    };
    g->MarkLine(3, TGutterMarks::When::KeyUp);
    g->stepProbe = nullptr;
    EXPECT_EQ(errors, QStringList{TGutterMarks::StepErrorText(4, TGutterMarks::When::KeyUp)});
}

// A typed key works out its own line again before the paint, and only that
// line: marks that stay the same are neither taken away nor put back (each
// such change makes the control redraw the gutter line and tell every
// listener).  Lines that come in with a change are still marked.
TEST_F(PageFoldMarks, TypedKeyWorksOutItsLineAndLeavesUnchangedMarks)
{
    TEd_Child *page = shownWithHeader();
    TGutterMarks *g = GutterOf(page);
    ASSERT_EQ(g->GlyphAt(0), GlyphNone);
    ASSERT_EQ(g->GlyphAt(1), GlyphSection);
    int markChanges = 0;
    const auto c = QObject::connect(page->SynEdit1, &QsciScintillaBase::SCN_MODIFIED,
                                    [&](int, int type) {
                                        if (type & QsciScintillaBase::SC_MOD_CHANGEMARKER)
                                            ++markChanges;
                                    });
    auto press = [&](Qt::Key k, const QString &text) {
        // The press alone: the key release works out the caret line itself.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(page->SynEdit1, &e);
        settle();
    };
    caret(page, 0, 3);
    press(Qt::Key_A, QStringLiteral("a"));
    caret(page, 1, 12);
    press(Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(markChanges, 0);
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);
    EXPECT_EQ(g->GlyphAt(1), GlyphSection);

    caret(page, 0, 4);
    press(Qt::Key_ParenLeft, QStringLiteral("("));
    EXPECT_EQ(g->GlyphAt(0), GlyphUnbalanced);
    press(Qt::Key_ParenRight, QStringLiteral(")"));
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);

    caret(page, 2, 4);
    page->SynEdit1->insert(QStringLiteral("\r\n[ITEMDEF i_b]\r\nID=2"));
    settle();
    QObject::disconnect(c);
    EXPECT_EQ(g->GlyphAt(3), GlyphSection);
    EXPECT_EQ(g->GlyphAt(4), GlyphNone);
    EXPECT_TRUE(page->HasMark(4));
}

// A typed key's line shows its glyph as soon as the editor has handled the
// key, before any other event (the paint that follows draws text and glyph
// together); a change made outside a key is marked on the next turn.
TEST_F(PageFoldMarks, TypedKeysGlyphIsInPlaceWhenTheKeyIsHandled)
{
    TEd_Child *page = shownWithHeader();
    TGutterMarks *g = GutterOf(page);
    ASSERT_EQ(g->GlyphAt(0), GlyphNone);
    caret(page, 0, 3);
    press(page, Qt::Key_ParenLeft, QStringLiteral("("));
    EXPECT_EQ(g->GlyphAt(0), GlyphUnbalanced);
    press(page, Qt::Key_ParenRight, QStringLiteral(")"));
    EXPECT_EQ(g->GlyphAt(0), GlyphNone);
    caret(page, 2, 4);
    page->SynEdit1->insert(QStringLiteral("("));
    settle();
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);
    caret(page, 2, 5);
    press(page, Qt::Key_ParenRight, QStringLiteral(")"));
    EXPECT_EQ(g->GlyphAt(2), GlyphNone);
}
