// What a typed key repaints on a page: the caret line, not every line on
// screen.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PageRepaint : public PageTest
{
};

// Counts the paints of a widget: those that cover all of it, or any.
struct Paints : QObject {
    enum Kind { Whole, Any };
    QWidget *widget = nullptr;
    Kind kind;
    int count = 0;
    Paints(QWidget *w, Kind k) : widget(w), kind(k) { w->installEventFilter(this); }
    ~Paints() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint
            && (kind == Any || static_cast<QPaintEvent *>(e)->rect().contains(widget->rect())))
            ++count;
        return false;
    }
};

} // namespace

// A key typed into the widest line makes the scroll range wider.  The
// control would set its scroll bar a moment later and repaint every line on
// screen then, though none moved; the range must still follow the line.
TEST_F(PageRepaint, WideningTheWidestLineRepaintsNoMoreThanTheLine)
{
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += "ID=" + QByteArray::number(i) + "\r\n";
    text += "NAME=" + QByteArray(300, 'w') + "\r\n";
    for (int i = 0; i < 30; ++i)
        text += "ID=" + QByteArray::number(i) + "\r\n";
    TEd_Child *page = open(write("breit.scp", text));
    ASSERT_NE(page, nullptr);
    page->showMaximized();
    TSynEdit *ed = page->SynEdit1;
    ed->setFocus();
    ed->setCursorPosition(30, 5);
    ed->ensureLineVisible(30);
    // The scroll range the control found while painting, set on the bar.
    for (int i = 0; i < 3; ++i) {
        settle();
        QTest::qWait(80);
    }
    const int widthBefore = int(ed->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH));
    const int maxBefore = ed->horizontalScrollBar()->maximum();
    ASSERT_GT(maxBefore, 0) << "the long line must be wider than the page";

    Paints paints(ed->viewport(), Paints::Whole);
    for (int i = 0; i < 4; ++i) {
        type(page, QStringLiteral("x"));
        settle();
        QTest::qWait(80);   // the control sets its scroll bar 50 ms after a paint
        settle();
    }
    EXPECT_EQ(paints.count, 0);
    const int widthAfter = int(ed->SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH));
    EXPECT_GT(widthAfter, widthBefore);
    EXPECT_EQ(ed->horizontalScrollBar()->maximum(), maxBefore + (widthAfter - widthBefore));

    // A change that moves the text still repaints all of it.
    ed->horizontalScrollBar()->setValue(ed->horizontalScrollBar()->maximum());
    settle();
    EXPECT_GE(paints.count, 1);
}

namespace {

QByteArray numberedLines(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += "ID=" + QByteArray::number(i) + "\r\n";
    return text;
}

} // namespace

// Typing at the end of the widest line scrolls the text sideways now and
// then, and the horizontal range grows with the line: the vertical scroll
// bar, which did not change, is not repainted for it.
TEST_F(PageRepaint, HorizontalRangeGrowingLeavesTheVerticalBarUnpainted)
{
    TEd_Child *page = open(write("breit.scp", numberedLines(10) + "NAME=" + QByteArray(300, 'w') + "\r\n"
                                                  + numberedLines(300)));
    ASSERT_NE(page, nullptr);
    page->showMaximized();
    TSynEdit *ed = page->SynEdit1;
    ed->setFocus();
    ed->setCursorPosition(10, 305);
    for (int i = 0; i < 3; ++i) {
        settle();
        QTest::qWait(80);
    }
    QScrollBar *hbar = ed->horizontalScrollBar();
    QScrollBar *vbar = ed->verticalScrollBar();
    ASSERT_TRUE(hbar->isVisible());
    ASSERT_TRUE(vbar->isVisible());
    const int maxBefore = hbar->maximum();
    const int valueBefore = hbar->value();

    Paints vertical(vbar, Paints::Any);
    Paints horizontal(hbar, Paints::Any);
    for (int i = 0; i < 40; ++i) {
        type(page, QStringLiteral("x"));
        settle();
    }
    QTest::qWait(80);
    settle();
    ASSERT_GT(hbar->maximum(), maxBefore) << "the range follows the widening line";
    ASSERT_GT(hbar->value(), valueBefore) << "the text scrolled sideways";
    EXPECT_GE(horizontal.count, 1);
    EXPECT_EQ(vertical.count, 0);
}

// Whether a scroll bar shows still follows its range: a line wider than
// the page brings the horizontal bar, taking it away hides the bar again;
// lines beyond the page bring the vertical bar.
TEST_F(PageRepaint, ScrollBarsShowAndHideWithTheirRange)
{
    TEd_Child *page = open(write("kurz.scp", numberedLines(3)));
    ASSERT_NE(page, nullptr);
    page->showMaximized();
    TSynEdit *ed = page->SynEdit1;
    ed->setFocus();
    const auto steps = [] {
        for (int i = 0; i < 3; ++i) {
            settle();
            QTest::qWait(80);
        }
    };
    steps();
    QScrollBar *hbar = ed->horizontalScrollBar();
    QScrollBar *vbar = ed->verticalScrollBar();
    EXPECT_FALSE(hbar->isVisible());
    EXPECT_FALSE(vbar->isVisible());

    struct Step {
        const char *what;
        QByteArray text;
        bool horizontal, vertical;
    };
    const Step cases[] = {
        {"a wide line", numberedLines(3) + "NAME=" + QByteArray(400, 'w') + "\r\n", true, false},
        {"many lines", numberedLines(300), true, true},
        {"few short lines again", numberedLines(3), false, false},
        {"a wide line again", "NAME=" + QByteArray(400, 'w') + "\r\n", true, false},
    };
    for (const Step &s : cases) {
        ed->selectAll();
        ed->replaceSelectedText(QString::fromLatin1(s.text));
        ed->setCursorPosition(0, 0);
        // The control's scroll width never narrows by itself: set back
        // to its start, it follows the lines painted from there.
        if (!s.horizontal)
            ed->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1L);
        steps();
        EXPECT_EQ(hbar->isVisible(), s.horizontal) << s.what;
        EXPECT_EQ(vbar->isVisible(), s.vertical) << s.what;
    }
}
