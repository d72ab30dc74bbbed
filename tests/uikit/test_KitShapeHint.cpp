// The shaped hints: their geometry and drawing without a window, then the
// windows themselves offscreen (over a coloured window and over nothing),
// the message hint's capture and the program's tool tips.

#include "KitDrawTest.h"
#include "KitEventWait.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitHintShape.h"
#include "uikit/KitMessageHint.h"
#include "uikit/KitShapeHint.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace KitDrawTest;

namespace {

constexpr TKitColor Grey = KitRGB(128, 128, 128);

TKitHintLook look(TKitShadowStyle shadow = hssSolid)
{
    TKitHintLook l;
    l.Color = clYellow;
    l.BorderColor = clBlack;
    l.ShadowColor = Grey;
    l.ShadowStyle = shadow;
    l.Depth = 6;
    return l;
}

// Draws a shape into a W x H image of lime and returns it; TextRect starts
// as Text.
QImage drawn(TKitHintStyle style, TKitHintPosition pos, const TKitHintLook &l, int W, int H,
             TKitRect *text = nullptr)
{
    QImage img = Blank(W, H, clLime);
    TKitRect t = text ? *text : KitRect(0, 0, 30, 20);
    {
        TKitCanvas canvas(&img);
        KitDrawHintShape(canvas, style, pos, l, t);
    }
    if (text)
        *text = t;
    return img;
}

} // namespace

// --- geometry ---------------------------------------------------------------------

TEST(KitHintShape, WrapWidth)
{
    EXPECT_EQ(KitHintWrapWidth(-4, 1024), 256);
    EXPECT_EQ(KitHintWrapWidth(-3, 1024), 341);
    EXPECT_EQ(KitHintWrapWidth(300, 1024), 300);
    EXPECT_EQ(KitHintWrapWidth(0, 1024), 1);
    EXPECT_EQ(KitHintWrapWidth(-2000, 1024), 1);
}

TEST(KitHintShape, WindowSizeForEachStyle)
{
    struct Case {
        TKitHintStyle style;
        int w, h, d;
        int W, H;
    } cases[] = {
        {hsRect, 30, 20, 6, 36, 26},
        {hsRect, 30, 20, 0, 30, 20},
        {hsRoundRect, 30, 20, 6, 44, 30},
        {hsEllipse, 30, 20, 6, 46, 32},           // w div 3 + d, h div 3 + d
        {hsNoseRect, 30, 20, 6, 75, 44},          // widened to 46 first
        {hsNoseRoundRect, 30, 20, 6, 75, 44},
        {hsNoseRect, 100, 20, 6, 129, 44},
        {hsNoseEllipse, 30, 20, 6, 66, 51},       // w div 2 + d + 15
        {hsNoseEllipse, 31, 21, 2, 31 + 15 + 17, 21 + 10 + 17},
    };
    for (const Case &c : cases) {
        TKitRect r = KitRect(0, 0, c.w, c.h);
        KitGrowHintRect(c.style, c.d, r);
        EXPECT_EQ(r, KitRect(0, 0, c.W, c.H)) << KitHintStyleNames().at(c.style).toStdString() << " " << c.w;
    }
}

TEST(KitHintShape, PlacementTriesThePositionsInTurn)
{
    const QSize screen(1024, 768);
    struct Case {
        QPoint p;
        int W;
        TKitHintPosition first, taken;
        QPoint at;
    } cases[] = {
        {{500, 400}, 100, hpAboveRight, hpAboveRight, {501, 349}},
        {{500, 400}, 100, hpAboveLeft, hpAboveLeft, {399, 349}},
        {{500, 400}, 100, hpBelowLeft, hpBelowLeft, {397, 401}},
        {{500, 400}, 100, hpBelowRight, hpBelowRight, {506, 401}},
        {{500, 20}, 100, hpAboveRight, hpBelowLeft, {397, 21}},   // no room above
        {{10, 20}, 100, hpAboveRight, hpBelowRight, {16, 21}},    // nor on the left
        {{1000, 700}, 100, hpBelowRight, hpAboveLeft, {899, 649}},  // after the last comes the first
        // A corner on the right or bottom edge is off the screen.
        {{918, 100}, 100, hpBelowRight, hpAboveLeft, {817, 49}},
        {{917, 100}, 100, hpBelowRight, hpBelowRight, {923, 101}},
        {{100, 717}, 100, hpBelowRight, hpAboveRight, {101, 666}},
        // Nothing fits: the fourth position tried stays.
        {{500, 400}, 2000, hpAboveRight, hpAboveLeft, {500 - 1 - 2000, 400 - 1 - 50}},
        {{500, 400}, 2000, hpBelowRight, hpBelowLeft, {500 - 3 - 2000, 401}},
    };
    for (const Case &c : cases) {
        QPoint at;
        EXPECT_EQ(KitPlaceHint(c.p, c.W, 50, screen, c.first, at), c.taken) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(at, c.at) << c.p.x() << "," << c.p.y();
    }
}

TEST(KitHintShape, TextMovesIntoTheShape)
{
    struct Case {
        TKitHintStyle style;
        TKitHintPosition pos;
        int w, h;
        QPoint moved;
    } cases[] = {
        {hsRect, hpAboveRight, 30, 20, {3, 3}},
        {hsRoundRect, hpAboveRight, 30, 20, {5, 5}},
        {hsEllipse, hpAboveRight, 30, 20, {7, 5}},    // (30 - 6) div 5 + 3, (20 - 6) div 5 + 3
        {hsEllipse, hpAboveRight, 4, 4, {3, 3}},      // (4 - 6) div 5 is 0: toward zero
        {hsNoseRect, hpAboveLeft, 30, 20, {4, 4}},
        {hsNoseRect, hpAboveRight, 30, 20, {19, 4}},
        {hsNoseRoundRect, hpBelowLeft, 30, 20, {4, 19}},
        {hsNoseRoundRect, hpBelowRight, 30, 20, {19, 19}},
        {hsNoseEllipse, hpAboveLeft, 30, 20, {11, 7}},
        {hsNoseEllipse, hpAboveRight, 30, 20, {25, 8}},  // centred: (66 - 30 + 15) div 2, (51 - 20 - 15) div 2
        {hsNoseEllipse, hpBelowLeft, 30, 20, {11, 22}},
        {hsNoseEllipse, hpBelowRight, 30, 20, {11, 19}},
        {hsNoseEllipse, hpBelowRight, 4, 4, {3, 15}},
    };
    for (const Case &c : cases) {
        TKitRect window = KitRect(0, 0, c.w, c.h);
        KitGrowHintRect(c.style, 6, window);
        TKitRect text = KitRect(0, 0, c.w, c.h);
        drawn(c.style, c.pos, look(), window.Width(), window.Height(), &text);
        EXPECT_EQ(text, KitRect(c.moved.x(), c.moved.y(), c.moved.x() + c.w, c.moved.y() + c.h))
            << KitHintStyleNames().at(c.style).toStdString() << " " << KitHintPositionNames().at(c.pos).toStdString();
    }
}

// --- drawing ----------------------------------------------------------------------

TEST(KitHintShape, RectangleWithItsShadows)
{
    // Body (0, 0)-(33, 23) with its outline; the shadow d = 6 further, one
    // pixel short at the right and bottom as every outline-less shape.
    const QImage solid = drawn(hsRect, hpAboveRight, look(hssSolid), 40, 30);
    EXPECT_EQ(At(solid, 0, 0), clBlack);
    EXPECT_EQ(At(solid, 33, 23), clBlack);
    EXPECT_EQ(At(solid, 10, 10), clYellow);
    EXPECT_TRUE(AllOf(solid, 34, 6, 39, 29, Grey));
    EXPECT_TRUE(AllOf(solid, 6, 24, 39, 29, Grey));
    EXPECT_EQ(At(solid, 39, 29), clLime);
    EXPECT_TRUE(AllOf(solid, 34, 0, 40, 6, clLime));  // the corners show what was there
    EXPECT_TRUE(AllOf(solid, 0, 24, 6, 30, clLime));

    // A tracing shadow darkens every other pixel of what was there.
    const QImage tracing = drawn(hsRect, hpAboveRight, look(hssTracing), 40, 30);
    EXPECT_EQ(At(tracing, 34, 10), clLime);
    EXPECT_EQ(At(tracing, 35, 10), KitRGB(0, 128, 0));
    EXPECT_EQ(At(tracing, 20, 27), KitRGB(0, 128, 0));
    EXPECT_EQ(At(tracing, 20, 28), clLime);
    EXPECT_EQ(At(tracing, 33, 23), clBlack);

    // No shadow: the body stays d pixels smaller all the same.
    const QImage none = drawn(hsRect, hpAboveRight, look(hssNone), 40, 30);
    EXPECT_EQ(At(none, 33, 23), clBlack);
    EXPECT_TRUE(AllOf(none, 34, 0, 40, 30, clLime));
    EXPECT_TRUE(AllOf(none, 0, 24, 40, 30, clLime));
}

TEST(KitHintShape, RoundAndEllipticShapesLeaveTheirCornersFree)
{
    for (TKitHintStyle style : {hsRoundRect, hsEllipse}) {
        const QImage img = drawn(style, hpAboveRight, look(), 60, 40);
        const char *name = style == hsRoundRect ? "round" : "ellipse";
        EXPECT_EQ(At(img, 0, 0), clLime) << name;
        EXPECT_EQ(At(img, 59, 0), clLime) << name;
        EXPECT_EQ(At(img, 0, 39), clLime) << name;
        EXPECT_EQ(At(img, 27, 17), clYellow) << name;  // the middle of the body
        EXPECT_EQ(At(img, 27, 0), clBlack) << name;    // its top outline
        EXPECT_EQ(At(img, 27, 38), Grey) << name;      // the shadow below it
    }
}

TEST(KitHintShape, NoseRectangles)
{
    // Below right: the nose from the body's top edge up to (0, 0), joined
    // to the body without a line, and no nose in the shadow.
    const QImage br = drawn(hsNoseRect, hpBelowRight, look(), 80, 60);
    EXPECT_EQ(At(br, 0, 0), clBlack);             // the tip
    EXPECT_EQ(At(br, 40, 16), clYellow);          // the nose's base is open ...
    EXPECT_EQ(At(br, 40, 15), clYellow);          // ... and so is the body's edge there
    EXPECT_EQ(At(br, 65, 15), clBlack);           // beside the nose the edge stays
    EXPECT_EQ(At(br, 8, 7), clLime);              // no shadow of the nose
    EXPECT_EQ(At(br, 78, 58), Grey);              // the body's shadow

    // Above left: the tip at (W - d, H - d) and the nose's shadow beside it.
    const QImage al = drawn(hsNoseRect, hpAboveLeft, look(), 80, 60);
    EXPECT_EQ(At(al, 74, 54), clBlack);
    EXPECT_EQ(At(al, 68, 55), Grey);
    EXPECT_EQ(At(al, 30, 39), clYellow);          // where the nose meets the body
    EXPECT_EQ(At(al, 10, 38), clBlack);           // the body's bottom edge elsewhere

    for (TKitHintPosition pos : {hpAboveRight, hpBelowLeft}) {
        const QImage img = drawn(hsNoseRoundRect, pos, look(), 80, 60);
        const QPoint tip = pos == hpAboveRight ? QPoint(0, 60 - 6) : QPoint(79, 0);
        EXPECT_EQ(At(img, tip.x(), tip.y()), clBlack) << KitHintPositionNames().at(pos).toStdString();
    }
}

TEST(KitHintShape, NoseEllipse)
{
    // W x H = 90 x 70; the tip of each position is outline, the ellipse's
    // middle is body.
    struct Case {
        TKitHintPosition pos;
        QPoint tip;
        QPoint middle;
    } cases[] = {
        {hpAboveLeft, {84, 64}, {34, 24}},
        {hpAboveRight, {0, 64}, {49, 24}},
        {hpBelowRight, {0, 0}, {49, 39}},
    };
    for (const Case &c : cases) {
        const QImage img = drawn(hsNoseEllipse, c.pos, look(), 90, 70);
        const std::string name = KitHintPositionNames().at(c.pos).toStdString();
        EXPECT_EQ(At(img, c.tip.x(), c.tip.y()), clBlack) << name;
        EXPECT_EQ(At(img, c.middle.x(), c.middle.y()), clYellow) << name;
        // Only above left does the nose cast a shadow down there.
        EXPECT_EQ(At(img, 86, 67), c.pos == hpAboveLeft ? Grey : clLime) << name;
    }
}

TEST(KitHintShape, MaskCoversBodyAndShadow)
{
    const QImage solid = KitHintShapeMask(hsRoundRect, hpAboveRight, look(hssSolid), QSize(60, 40));
    EXPECT_EQ(At(solid, 0, 0), clWhite);
    EXPECT_EQ(At(solid, 27, 17), clBlack);
    EXPECT_EQ(At(solid, 27, 38), clBlack);
    const QImage tracing = KitHintShapeMask(hsRect, hpAboveRight, look(hssTracing), QSize(40, 30));
    EXPECT_EQ(At(tracing, 35, 10), clBlack);
    EXPECT_EQ(At(tracing, 34, 10), clWhite);
    EXPECT_EQ(At(tracing, 5, 5), clBlack);
}

// --- the windows ------------------------------------------------------------------

namespace {

// A red window at the screen's top-left corner, painted and exposed.
class RedWindow
{
public:
    RedWindow()
    {
        widget.setAutoFillBackground(true);
        QPalette p = widget.palette();
        p.setColor(QPalette::Window, Qt::red);
        widget.setPalette(p);
        widget.setGeometry(0, 0, 400, 300);
        edit = new QLineEdit(&widget);
        edit->setGeometry(10, 250, 100, 24);
        button = new QPushButton(QStringLiteral("Neu"), &widget);
        button->setGeometry(300, 250, 80, 24);
        widget.show();
        QScreen *screen = QGuiApplication::primaryScreen();
        KitWaitFor([&] {
            return widget.windowHandle() && widget.windowHandle()->isExposed() &&
                   screen->grabWindow(0, 200, 100, 1, 1).toImage().pixelColor(0, 0) == QColor(Qt::red);
        });
    }
    QWidget widget;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
};

// The measured text rectangle (0, 0, w, h) of a hint's text.
TKitRect measured(TKitCustomShapeHint &hint, const QString &text)
{
    TKitRect r = KitRect(0, 0, KitHintWrapWidth(hint.MaxWidth(), QGuiApplication::primaryScreen()->geometry().width()), 0);
    CalcTextRect(text, hint.Font3D(), r, 0, 2, false, true, hint.Font());
    return KitRect(0, 0, r.Width(), r.Height());
}

} // namespace

TEST(KitShapeHintWindow, DrawsOverACopyOfTheScreenAndIsCutToItsShape)
{
    RedWindow red;
    TKitMessageHint hint;
    hint.SetSetCapture(false);
    hint.SetStyle(hsRoundRect);
    hint.SetPosition(hpBelowRight);
    hint.ShowMessage(QStringLiteral("Hallo Welt"), 100, 100);
    TKitShapeHintWindow *w = hint.HintWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->MessageMode());
    EXPECT_EQ(w->Caption(), QStringLiteral("Hallo Welt"));
    const TKitRect text = measured(hint, QStringLiteral("Hallo Welt"));
    const int W = text.Width() + 6 + 8, H = text.Height() + 6 + 4;
    EXPECT_EQ(w->geometry(), QRect(106, 101, W, H));
    ASSERT_TRUE(w->HasScreenCopy());
    const QRegion mask = w->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(W - 1, 0)));
    EXPECT_FALSE(mask.contains(QPoint(0, H - 1)));
    EXPECT_TRUE(mask.contains(QPoint(2, (H - 6) / 2)));
    EXPECT_TRUE(mask.contains(QPoint(W - 2, H / 2)));   // the shadow shows

    const QImage shown = w->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(W, H));
    EXPECT_EQ(At(shown, W - 1, 0), clRed);                  // beside the shadow
    EXPECT_EQ(At(shown, 0, H - 1), clRed);
    EXPECT_EQ(At(shown, 0, 0), clRed);                      // outside the rounded corner
    EXPECT_EQ(At(shown, W - 2, H / 2), KitColorToRGB(clBtnShadow));
    EXPECT_EQ(At(shown, 2, (H - 6) / 2), KitColorToRGB(clInfoBk));
    EXPECT_EQ(At(shown, (W - 6) / 2, 0), clBlack);

}

TEST(KitShapeHintWindow, ATracingShadowShowsEveryOtherPixel)
{
    RedWindow red;
    TKitMessageHint hint;
    hint.SetSetCapture(false);
    hint.SetStyle(hsRect);
    hint.Shadow()->SetStyle(hssTracing);
    hint.ShowMessage(QStringLiteral("Hallo"), 100, 100);
    TKitShapeHintWindow *w = hint.HintWindow();
    ASSERT_NE(w, nullptr);
    const QRegion mask = w->mask();
    const int x = w->width() - 2, y = w->height() / 2;
    EXPECT_EQ(mask.contains(QPoint(x, y)), (x + y) % 2 == 1);
    EXPECT_EQ(mask.contains(QPoint(x, y + 1)), (x + y + 1) % 2 == 1);
    EXPECT_TRUE(mask.contains(QPoint(x - 6, y)));   // the body

    // The shadow's pixels darken the red below them.
    const QImage shown = w->grab().toImage();
    const TKitColor dark = KitColorToRGB(clBtnShadow) & KitColorToRGB(clRed);
    const int odd = (x + y) % 2 ? y : y + 1;
    EXPECT_EQ(At(shown, x, odd), dark);
}

TEST(KitShapeHintWindow, GoesWhereItFitsAndWrapsAtMaxWidth)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    TKitMessageHint hint;
    hint.SetSetCapture(false);
    hint.SetStyle(hsNoseRect);
    hint.SetPosition(hpBelowRight);
    const QPoint p(screen.width() - 10, screen.height() - 10);
    hint.ShowMessage(QStringLiteral("Ecke"), p.x(), p.y());
    TKitShapeHintWindow *w = hint.HintWindow();
    EXPECT_EQ(w->ShownPosition(), hpAboveLeft);
    EXPECT_EQ(w->pos(), QPoint(p.x() - 1 - w->width(), p.y() - 1 - w->height()));
    const TKitRect text = measured(hint, QStringLiteral("Ecke"));
    EXPECT_EQ(w->size(), QSize(std::max(text.Width(), 46) + 29, text.Height() + 24));

    // A narrow wrap width makes more lines.
    const QString words = QStringLiteral("eins zwei drei vier");
    hint.ShowMessage(words, 100, 100);
    const int oneLine = hint.HintWindow()->height();
    hint.SetMaxWidth(40);
    hint.ShowMessage(words, 100, 100);
    EXPECT_GT(hint.HintWindow()->height(), oneLine);
    EXPECT_EQ(hint.HintWindow()->size(),
              QSize(std::max(measured(hint, words).Width(), 46) + 29, measured(hint, words).Height() + 24));
}

// --- the message hint -------------------------------------------------------------

TEST(KitMessageHint, ShowAndHide)
{
    TKitMessageHint hint;
    int closed = 0;
    hint.OnCloseHintWindow = [&](TKitPersistent *sender) {
        EXPECT_EQ(sender, &hint);
        ++closed;
    };
    hint.HideMessage();  // nothing shows: nothing happens
    EXPECT_FALSE(hint.IsShowing());
    EXPECT_EQ(closed, 0);

    hint.ShowMessage(QStringLiteral("eins"), 100, 100);
    hint.ShowMessage(QStringLiteral("zwei"), 120, 100);
    EXPECT_EQ(closed, 1);  // the first window went
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += qobject_cast<TKitShapeHintWindow *>(w) && w->isVisible();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(hint.HintWindow()->Caption(), QStringLiteral("zwei"));
    EXPECT_TRUE(hint.IsShowing());
    hint.HideMessage();
    EXPECT_FALSE(hint.IsShowing());
    EXPECT_EQ(closed, 2);

    // A message hint never takes over the program's tool tips.
    const TKitHintWindowClass before = KitHints()->HintWindowClass();
    hint.SetEnabled(true);
    EXPECT_EQ(KitHints()->HintWindowClass(), before);
}

TEST(KitMessageHint, AMessageShowingWhenItsComponentGoesReportsNoClose)
{
    // The handler's owner may be gone already (here: the counter, declared
    // after the hint), so a going component reports nothing.
    auto hint = std::make_unique<TKitMessageHint>();
    int closed = 0;
    hint->OnCloseHintWindow = [&](TKitPersistent *) { ++closed; };
    hint->ShowMessage(QStringLiteral("FUNC(a,b)"), 50, 50);
    hint.reset();
    EXPECT_EQ(closed, 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TKitShapeHintWindow *>(w) && w->isVisible());
}

TEST(KitMessageHint, ACaptureEndsOnTheFirstClickOrKeyButKeysGoOn)
{
    RedWindow red;
    int clicks = 0;
    QObject::connect(red.button, &QPushButton::clicked, [&] { ++clicks; });
    auto click = [&] {
        const QPoint at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, red.button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(red.button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, red.button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(red.button, &release);
    };

    TKitMessageHint hint;
    int closed = 0;
    hint.OnCloseHintWindow = [&](TKitPersistent *) { ++closed; };
    hint.ShowMessage(QStringLiteral("FUNC(a,b)"), 50, 50);
    ASSERT_TRUE(hint.HintWindow()->HasCapture());
    click();
    EXPECT_EQ(clicks, 0);  // the click only closed the message
    EXPECT_FALSE(hint.HintWindow()->isVisible());
    EXPECT_TRUE(hint.IsShowing());
    EXPECT_EQ(closed, 1);
    click();
    EXPECT_EQ(clicks, 1);  // the capture is gone with it
    hint.HideMessage();
    EXPECT_EQ(closed, 1);  // closed once, however it went

    // A key closes the message and still reaches the control it was typed in.
    hint.ShowMessage(QStringLiteral("FUNC(a,b)"), 50, 50);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(red.edit, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(red.edit, &up);
    EXPECT_EQ(red.edit->text(), QStringLiteral("a"));
    EXPECT_FALSE(hint.HintWindow()->isVisible());
    EXPECT_TRUE(hint.IsShowing());

    // Without the capture clicks pass and the message stays.
    hint.SetSetCapture(false);
    hint.ShowMessage(QStringLiteral("FUNC(a,b)"), 50, 50);
    EXPECT_FALSE(hint.HintWindow()->HasCapture());
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(hint.HintWindow()->isVisible());
}

TEST(KitMessageHint, StoresItsLookInAForm)
{
    TKitMessageHint hint;
    EXPECT_TRUE(StoredLines(&hint).isEmpty());
    hint.SetStyle(hsRect);
    hint.SetPosition(hpBelowRight);
    hint.SetSetCapture(false);
    hint.Shadow()->SetStyle(hssTracing);
    EXPECT_EQ(StoredLines(&hint), QStringList({"Position = hpBelowRight", "Shadow.Style = hssTracing",
                                               "Style = hsRect", "SetCapture = False"}));
    TKitMessageHint copy;
    RoundTrip(&hint, &copy);
    EXPECT_EQ(copy.Style(), hsRect);
    EXPECT_EQ(copy.Position(), hpBelowRight);
    EXPECT_FALSE(copy.SetCapture());
    EXPECT_EQ(copy.Shadow()->Style(), hssTracing);
}

// --- the program's tool tips ------------------------------------------------------

namespace {

// Asks the button under the mouse for its tip, as the mouse resting on it does.
void restOn(QWidget *w, QPoint local = QPoint(5, 5))
{
    const QPoint global = w->mapToGlobal(local);
    QCursor::setPos(global);
    QHelpEvent help(QEvent::ToolTip, local, global);
    QApplication::sendEvent(w, &help);
}

// Whether a tool tip of Qt's own shows on the screen.
bool plainTipOnScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen) &&
            !qobject_cast<TKitHintWindow *>(w))
            return true;
    return false;
}

class ShapeHintTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        KitHints()->SetHintWindowClass(nullptr);
        KitHints()->SetShowHint(false);
        KitHints()->SetShowHint(true);
        QToolTip::hideText();
        KitSpinEvents(400);
    }
};

} // namespace

TEST_F(ShapeHintTest, TakesOverTheToolTipsWhileEnabled)
{
    RedWindow red;
    red.button->setToolTip(QStringLiteral("Neue Seite"));
    auto hint = std::make_unique<TKitShapeHint>();
    hint->SetStyle(hsRect);
    hint->SetPosition(hpBelowRight);
    int closed = 0;
    hint->OnCloseHintWindow = [&](TKitPersistent *) { ++closed; };
    EXPECT_EQ(ShapeHintOwner, nullptr);  // made, but not in force yet
    hint->SetEnabled(true);
    EXPECT_EQ(ShapeHintOwner, hint.get());

    restOn(red.button);
    auto *w = qobject_cast<TKitShapeHintWindow *>(KitHints()->HintWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->MessageMode());
    EXPECT_EQ(w->HintOwner(), hint.get());
    EXPECT_EQ(w->Caption(), QStringLiteral("Neue Seite"));
    EXPECT_EQ(w->pos(), QCursor::pos() + QPoint(6, 1));
    EXPECT_FALSE(plainTipOnScreen());
    EXPECT_EQ(KitHints()->HintControl(), red.button);

    // A click ends it; the window is kept for the next hint.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), red.button->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(red.button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), red.button->mapToGlobal(QPoint(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(red.button, &release);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(KitHints()->HintWindow(), w);

    // A control without a tip shows none.
    restOn(red.button);
    EXPECT_TRUE(w->isVisible());
    restOn(red.edit);
    EXPECT_FALSE(w->isVisible());

    // Disabled: plain tips again, at once.
    hint->SetEnabled(false);
    EXPECT_EQ(ShapeHintOwner, nullptr);
    EXPECT_EQ(KitHints()->HintWindowClass(), nullptr);
    EXPECT_EQ(KitHints()->HintWindow(), nullptr);
    restOn(red.button);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Neue Seite"));
    EXPECT_TRUE(plainTipOnScreen());
}

TEST_F(ShapeHintTest, WithoutItsComponentTheWindowShowsPlainHints)
{
    RedWindow red;
    red.button->setToolTip(QStringLiteral("Neue Seite"));
    auto hint = std::make_unique<TKitShapeHint>();
    hint->SetEnabled(true);
    hint.reset();
    EXPECT_EQ(ShapeHintOwner, nullptr);
    restOn(red.button);
    auto *w = qobject_cast<TKitShapeHintWindow *>(KitHints()->HintWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), QStringLiteral("Neue Seite"));
    EXPECT_EQ(w->pos(), QCursor::pos() + QPoint(0, 20));
    const TKitRect plain = w->CalcHintRect(QGuiApplication::primaryScreen()->geometry().width(), w->Caption());
    EXPECT_EQ(w->size(), QSize(plain.Width(), plain.Height()));
}

TEST_F(ShapeHintTest, AShownHintOutlivesItsComponentSafely)
{
    RedWindow red;
    red.button->setToolTip(QStringLiteral("Neue Seite"));
    auto hint = std::make_unique<TKitShapeHint>();
    int closed = 0;
    hint->OnCloseHintWindow = [&](TKitPersistent *) { ++closed; };
    hint->SetEnabled(true);
    restOn(red.button);
    auto *w = qobject_cast<TKitShapeHintWindow *>(KitHints()->HintWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    // The window lets go of the look it was shown with when that goes.
    hint.reset();
    EXPECT_EQ(w->HintOwner(), nullptr);
    KitHints()->CancelHint();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 0);
}

TEST_F(ShapeHintTest, AnEnabledHintReadFromAFormTakesEffect)
{
    TKitShapeHint hint;
    hint.SetComponentStateFlag(csLoading, true);
    hint.Loaded();
    EXPECT_EQ(ShapeHintOwner, &hint);
    EXPECT_NE(KitHints()->HintWindowClass(), nullptr);
}
