// The four caret shapes of a page, checked by the pixels of the grabbed
// editor: block, half block, horizontal line, vertical line.

#include "PageFixture.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class CaretShapes : public PageTest
{
protected:
    // A focused page showing "a   b" with the caret before the second
    // blank, white paper and black ink.
    TEd_Child *page(int cursor)
    {
        setUpSettings()->Cursor = cursor;
        setUpSettings()->Hintergrundfarbe = 0xFFFFFF;
        setUpSettings()->Textfarbe = 0x000000;
        setUpSettings()->Linestate = false;
        setUpSettings()->Fontsize = 14;
        TEd_Child *p = newPage(QStringLiteral("caret"));
        p->SynEdit1->setText(QStringLiteral("a   b"));
        p->SynEdit1->setCursorPosition(0, 2);
        area()->activateWindow();
        p->SynEdit1->setFocus();
        settle();
        return p;
    }

    // The caret cell: the box of the character after the caret.
    static QRect cell(TSynEdit *e)
    {
        const long pos = e->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
        const int x = int(e->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = int(e->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int next = int(e->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, pos + 1));
        const int h = int(e->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0UL));
        return QRect(x, y, next - x, h);
    }

    static bool dark(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 96; }

    static QImage grab(TSynEdit *e)
    {
        const QImage img = e->viewport()->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        return dpr == 1.0 ? img : img.scaled(e->viewport()->size());
    }
};

} // namespace

TEST_F(CaretShapes, EachShapeByItsPixels)
{
    struct Case {
        int cursor;
        const char *name;
        // dark in the middle of the cell near its top, at 2/5 and 3/4 of
        // its height, in its last rows; dark on its left edge
        bool top, middle, lower, bottom, line;
    };
    const Case cases[] = {
        {0, "Quadtrat", true, true, true, true, false},
        {1, "kleines Quadtrat", false, false, true, true, false},
        {2, "Horizontale Line", false, false, false, true, false},
        {3, "Vertikale Linie", false, false, false, false, true},
        {7, "any other value", false, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEd_Child *p = page(c.cursor);
        TSynEdit *e = p->SynEdit1;
        ASSERT_TRUE(e->hasFocus());
        // no blinking while the pixels are read
        e->SendScintilla(QsciScintilla::SCI_SETCARETPERIOD, 0UL);
        const QRect r = cell(e);
        ASSERT_GT(r.width(), 4);
        ASSERT_GT(r.height(), 8);
        const QImage img = grab(e);
        const int cx = r.center().x();
        EXPECT_EQ(dark(img, cx, r.top() + 1), c.top);
        EXPECT_EQ(dark(img, cx, r.top() + r.height() * 2 / 5), c.middle);
        EXPECT_EQ(dark(img, cx, r.top() + r.height() * 3 / 4), c.lower);
        EXPECT_EQ(dark(img, cx, r.bottom()), c.bottom);
        EXPECT_EQ(dark(img, r.left(), r.top() + r.height() * 2 / 5), c.line);
        // the next cell stays paper
        EXPECT_FALSE(dark(img, r.right() + r.width() / 2, r.bottom()));
        p->close();
        settle();
    }
}

TEST_F(CaretShapes, DrawnShapesBlinkAndHideWithoutFocus)
{
    TEd_Child *p = page(1);   // "kleines Quadtrat"
    TSynEdit *e = p->SynEdit1;
    const QRect r = cell(e);
    const QPoint spot(r.center().x(), r.bottom() - 1);
    ASSERT_TRUE(dark(grab(e), spot.x(), spot.y()));
    // within two blink periods the caret is off once
    bool seenOff = false;
    QElapsedTimer t;
    t.start();
    while (!seenOff && t.elapsed() < 2000) {
        QApplication::processEvents();
        seenOff = !dark(grab(e), spot.x(), spot.y());
        QThread::msleep(20);
    }
    EXPECT_TRUE(seenOff);
    // a page without the focus shows no caret
    newPage(QStringLiteral("other"))->SynEdit1->setFocus();
    settle();
    ASSERT_FALSE(e->hasFocus());
    EXPECT_FALSE(dark(grab(e), spot.x(), spot.y()));
}
