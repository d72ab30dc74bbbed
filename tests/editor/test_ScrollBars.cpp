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
