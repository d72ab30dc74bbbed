// The editor's scroll bars repainted alone where the style paints them
// whole, and with the window behind them where it does not.

#include "PaintLog.h"

#include "editor/SynEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Leaves its scroll bars unpainted: what lies behind them shows through.
class HollowScrollBars : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w) const override
    {
        if (cc != CC_ScrollBar)
            QProxyStyle::drawComplexControl(cc, opt, p, w);
    }
};

// Whether the widget behind the editor is painted again when the range of
// its horizontal scroll bar changes.
bool behindRepaintedWithRange(QStyle *style)
{
    QWidget window;
    window.resize(320, 220);
    auto *ed = new TSynEdit(&window);
    if (style)
        ed->horizontalScrollBar()->setStyle(style);
    ed->setGeometry(10, 10, 300, 200);
    ed->setText(QString(80, QLatin1Char('x')) + QStringLiteral("\nzwei\n"));
    window.show();
    wait(150);
    EXPECT_TRUE(ed->horizontalScrollBar()->isVisible());
    PaintLog behind(&window);
    ed->horizontalScrollBar()->setMaximum(ed->horizontalScrollBar()->maximum() + 40);
    wait(50);
    return behind.count() > 0;
}

} // namespace

// A scroll bar the style paints whole is repainted alone; one it leaves
// hollow still has the window behind it painted first.
TEST(ScrollBars, WidgetBehindPaintedOnlyWhereTheStyleLeavesThePixels)
{
    EXPECT_FALSE(behindRepaintedWithRange(nullptr));
    HollowScrollBars hollow;
    EXPECT_TRUE(behindRepaintedWithRange(&hollow));
}

// A page that shows again at its size (switching pages) does not have its
// bars drawn once more to tell whether they paint every pixel: each gets
// the one paint it shows with. A style that leaves them hollow is asked
// anew.
TEST(ScrollBars, ShownAgainTheyAreNotDrawnTwice)
{
    QWidget window;
    window.resize(320, 220);
    auto *ed = new TSynEdit(&window);
    ed->setGeometry(10, 10, 300, 200);
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QString(80, QLatin1Char('x')) + QLatin1Char('\n');
    ed->setText(text);
    window.show();
    wait(150);
    QScrollBar *bar = ed->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));

    PaintLog paints(bar);
    ed->hide();
    wait(20);
    ed->show();
    wait(100);
    EXPECT_EQ(paints.count(), 1);

    HollowScrollBars hollow;
    bar->setStyle(&hollow);
    wait(50);
    EXPECT_FALSE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
    bar->setStyle(nullptr);
    wait(50);
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
}
