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

// Counts the paints of a widget that cover all of it.
struct WholePaints : QObject {
    QWidget *widget = nullptr;
    int count = 0;
    explicit WholePaints(QWidget *w) : widget(w) { w->installEventFilter(this); }
    ~WholePaints() override { widget->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent *>(e)->rect().contains(widget->rect()))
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

    WholePaints paints(ed->viewport());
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
