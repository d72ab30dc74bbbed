/*
 * Checks TKitCanvas drawing against exact pixels in QImages, widgets and TKitBitmaps: half-open
 * rectangles and lines, pen and copy modes, button-colour edges, text measuring, alignment,
 * clipping and rotation, and pixel equality with a QPainter reference drawing. Each test draws
 * with a canvas, then reads pixels only after the canvas's block has ended or Flush has been
 * called. TextImage and PaintedWidget are the shared ways to get a picture. Expected colours and
 * counts are worked out from the rectangles each test passes.
 */
#include "KitDrawTest.h"

#include "uikit/KitBitmap.h"
#include "uikit/KitCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace KitDrawTest;

namespace {

// A white image with black text drawn by Paint on a clear-brush canvas.
QImage TextImage(int w, int h, const QFont &font, const std::function<void(TKitCanvas &)> &paint)
{
    // The background is white, so any pixel that is not white must be ink from paint.
    QImage img = Blank(w, h);
    TKitCanvas c(&img);
    c.Font = font;
    c.FontColor = clBlack;
    // A clear brush keeps the text from filling its cell with a background colour, so only glyph
    // pixels differ from white.
    c.Brush.Style = bsClear;
    paint(c);
    // Flush is called because img is returned while c still exists, so the drawing has to be in
    // the image before the return.
    c.Flush();
    return img;
}

// Rectangles are half-open: KitRect(2,3,5,7) covers columns 2..4 and rows 3..6, which is 3 by 4 =
// 12 pixels.
TEST(KitCanvas, RectanglesExcludeRightAndBottom)
{
    QImage img = Blank(10, 10);
    {
        TKitCanvas c(&img);
        c.Brush.Color = clRed;
        c.FillRect(KitRect(2, 3, 5, 7));
        c.Brush.Color = clBlue;
        // FrameRect draws in the brush colour. Here it rings columns 6..8 and rows 0..2, which is
        // 9 pixels minus the centre (7,1), so 8 blue pixels.
        c.FrameRect(KitRect(6, 0, 9, 3));
        c.Brush.Style = bsClear;
        c.FillRect(KitRect(0, 0, 10, 10));  // a clear brush paints nothing
    }
    EXPECT_TRUE(AllOf(img, 2, 3, 5, 7, clRed));
    EXPECT_EQ(CountOf(img, clRed), 3 * 4);
    EXPECT_EQ(CountOf(img, clBlue), 8);
    // The frame's centre stays white, which shows FrameRect does not fill.
    EXPECT_EQ(At(img, 7, 1), clWhite);
    // (8,2) is the frame's last column and row, so the excluded right and bottom edges are 9 and
    // 3.
    EXPECT_EQ(At(img, 8, 2), clBlue);
}

// Lines stop one pixel before their end point, so joined segments share no pixel.
TEST(KitCanvas, LinesLeaveOutTheirLastPoint)
{
    QImage img = Blank(12, 12);
    {
        TKitCanvas c(&img);
        c.Pen.Color = clBlack;
        c.MoveTo(1, 1);
        // The current position is now 6,1, which the next LineTo starts from and draws.
        c.LineTo(6, 1);  // 1..5
        c.LineTo(6, 4);  // 6,1 .. 6,3
        // Polyline draws (0,10)..(0,7) and then (0,6)..(3,6). The shared corner (0,6) is drawn
        // only once, by the second segment.
        c.Polyline({QPoint(0, 10), QPoint(0, 6), QPoint(4, 6)});
        c.MoveTo(8, 8);
        c.LineTo(11, 11);  // the diagonal 8..10
    }
    EXPECT_TRUE(AllOf(img, 1, 1, 6, 2, clBlack));
    EXPECT_EQ(At(img, 6, 1), clBlack);
    EXPECT_TRUE(AllOf(img, 6, 1, 7, 4, clBlack));
    EXPECT_EQ(At(img, 6, 4), clWhite);
    EXPECT_TRUE(AllOf(img, 0, 6, 1, 11, clBlack));
    EXPECT_TRUE(AllOf(img, 0, 6, 4, 7, clBlack));
    EXPECT_EQ(At(img, 4, 6), clWhite);
    EXPECT_EQ(At(img, 10, 10), clBlack);
    EXPECT_EQ(At(img, 11, 11), clWhite);
    // 5 for 1..5 on row 1, 3 for 6,1..6,3, 4 and 4 for the two polyline segments, and 3 for the
    // diagonal gives 19 black pixels in all.
    EXPECT_EQ(CountOf(img, clBlack), 5 + 3 + 4 + 4 + 3);
}

// Every direction draws the pixels from its start up to, not including, its
// end; a line to where it starts draws nothing.  With the mask pen the same
// pixels are darkened and no others.
TEST(KitCanvas, LevelAndUprightLinesRunEitherWay)
{
    // Each case holds a line's start and end and every pixel it must colour, in drawing order.
    struct Case {
        QPoint from, to;
        std::vector<QPoint> pixels;
    };
    const Case cases[] = {
        {{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {{4, 2}, {1, 2}, {{4, 2}, {3, 2}, {2, 2}}},
        {{2, 1}, {2, 4}, {{2, 1}, {2, 2}, {2, 3}}},
        {{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
        {{3, 3}, {3, 3}, {}},
        {{0, 5}, {1, 5}, {{0, 5}}},
    };
    // The same six cases run once with the copy pen and once with the mask pen.
    for (const TKitPenMode mode : {pmCopy, pmMask}) {
        for (const Case &k : cases) {
            // A lime background makes the mask result differ from the pen colour: lime ANDed with
            // grey (128,128,128) gives (0,128,0).
            QImage img = Blank(7, 7, clLime);
            {
                TKitCanvas c(&img);
                c.Pen.Color = KitRGB(128, 128, 128);
                c.Pen.Mode = mode;
                c.MoveTo(k.from.x(), k.from.y());
                c.LineTo(k.to.x(), k.to.y());
            }
            // The colour a drawn pixel must have: the pen colour itself, or the AND of lime and
            // grey.
            const TKitColor drawn = mode == pmCopy ? KitRGB(128, 128, 128) : KitRGB(0, 128, 0);
            for (const QPoint &pt : k.pixels)
                EXPECT_EQ(At(img, pt.x(), pt.y()), drawn) << "line " << k.from.x() << "," << k.from.y() << " to "
                                                          << k.to.x() << "," << k.to.y() << " at " << pt.x() << ","
                                                          << pt.y();
            // The count check makes sure no pixel outside the listed ones took the drawn colour.
            // For the zero-length case it must be 0.
            EXPECT_EQ(CountOf(img, drawn), int(k.pixels.size())) << "line " << k.from.x() << "," << k.from.y()
                                                                 << " to " << k.to.x() << "," << k.to.y();
        }
    }
}

// With a clear pen, Rectangle and Ellipse fill one pixel less on the right and bottom. With a
// solid pen the outline lies inside the rectangle.
TEST(KitCanvas, ShapesWithAClearPenFillOnePixelLess)
{
    QImage img = Blank(20, 20);
    {
        TKitCanvas c(&img);
        c.Brush.Color = clRed;
        c.Pen.Style = psClear;
        // With no pen this fills columns and rows 0..3, which is 16 pixels.
        c.Rectangle(KitRect(0, 0, 5, 5));
        c.Polygon({QPoint(10, 0), QPoint(15, 0), QPoint(15, 5), QPoint(10, 5)});
        c.Pen.Style = psSolid;
        c.Pen.Color = clBlue;
        c.Rectangle(KitRect(0, 10, 5, 15));
        c.Brush.Color = clLime;
        c.Pen.Style = psClear;
        c.Ellipse(KitRect(10, 10, 20, 20));
    }
    // AllOf is given 0,0,4,4 here, the 16-pixel area, not the full 5-by-5 rectangle.
    EXPECT_TRUE(AllOf(img, 0, 0, 4, 4, clRed));
    EXPECT_EQ(At(img, 4, 0), clWhite);
    EXPECT_EQ(At(img, 0, 4), clWhite);
    // A polygon covers the pixels inside its outline, right and bottom out.
    EXPECT_TRUE(AllOf(img, 10, 0, 15, 5, clRed));
    // 16 from the clear-pen rectangle, 25 from the polygon's 10..14 by 0..4, and 9 from the
    // interior 1..3 by 11..13 of the outlined rectangle, giving 50.
    EXPECT_EQ(CountOf(img, clRed), 16 + 25 + 9);
    // Outline inside the rectangle, interior in the brush.
    EXPECT_EQ(At(img, 0, 10), clBlue);
    EXPECT_EQ(At(img, 4, 14), clBlue);
    EXPECT_EQ(At(img, 2, 12), clRed);
    // The ellipse stays in (10, 10)-(19, 19).
    EXPECT_EQ(At(img, 14, 14), clLime);
    // Column 19 and row 19 stay white, so the clear-pen ellipse fills only up to 18.
    EXPECT_TRUE(AllOf(img, 19, 10, 20, 20, clWhite));
    EXPECT_TRUE(AllOf(img, 10, 19, 20, 20, clWhite));
}

TEST(KitCanvas, EdgesInButtonColours)
{
    // Expected colours come from the same system-colour lookup the canvas uses, so the test does
    // not depend on their actual values.
    const TKitColor hi = KitGetSysColor(COLOR_BTNHIGHLIGHT), sh = KitGetSysColor(COLOR_BTNSHADOW),
                    dk = KitGetSysColor(COLOR_3DDKSHADOW), li = KitGetSysColor(COLOR_3DLIGHT);
    // Each case gives the colours expected on the outer ring's top/left and bottom/right sides,
    // the inner ring's colours when there are two rings, and how many rings BF_ADJUST removes from
    // each side.
    const struct {
        quint32 edge, flags;
        TKitColor outerLT, outerRB, innerLT, innerRB;
        int rings;
    } cases[] = {
        {BDR_SUNKENOUTER, 0, sh, hi, 0, 0, 1},
        {BDR_RAISEDINNER, 0, hi, sh, 0, 0, 1},
        {BDR_RAISEDOUTER, 0, li, dk, 0, 0, 1},
        {BDR_SUNKENINNER, 0, dk, li, 0, 0, 1},
        {EDGE_RAISED, 0, li, dk, hi, sh, 2},
        {EDGE_SUNKEN, 0, sh, hi, dk, li, 2},
        {EDGE_ETCHED, 0, sh, hi, hi, sh, 2},
        {EDGE_BUMP, 0, li, dk, dk, li, 2},
        {EDGE_RAISED, BF_SOFT, hi, dk, li, sh, 2},
    };
    for (const auto &k : cases) {
        // Fuchsia marks pixels the edge did not touch, so the interior check can tell them apart.
        QImage img = Blank(10, 8, clFuchsia);
        TKitRect r = KitRect(0, 0, 10, 8);
        {
            TKitCanvas c(&img);
            c.DrawEdge(r, k.edge, BF_RECT | BF_ADJUST | k.flags);
        }
        SCOPED_TRACE(k.edge);
        // BF_ADJUST moves each side in by the ring count. For example, two rings turn (0,0,10,8)
        // into (2,2,8,6).
        EXPECT_EQ(r, KitRect(k.rings, k.rings, 10 - k.rings, 8 - k.rings));
        EXPECT_EQ(At(img, 0, 0), k.outerLT);
        EXPECT_EQ(At(img, 5, 0), k.outerLT);
        EXPECT_EQ(At(img, 0, 6), k.outerLT);
        EXPECT_EQ(At(img, 9, 3), k.outerRB);
        EXPECT_EQ(At(img, 4, 7), k.outerRB);
        // The bottom-right colour owns the two far corners.
        EXPECT_EQ(At(img, 9, 0), k.outerRB);
        EXPECT_EQ(At(img, 0, 7), k.outerRB);
        if (k.rings == 2) {
            EXPECT_EQ(At(img, 1, 1), k.innerLT);
            EXPECT_EQ(At(img, 8, 6), k.innerRB);
        }
        // The area left inside the rings must be untouched.
        EXPECT_TRUE(AllOf(img, k.rings, k.rings, 10 - k.rings, 8 - k.rings, clFuchsia));
    }

    // Only the sides named are drawn and adjusted.
    QImage img = Blank(6, 6, clFuchsia);
    TKitRect r = KitRect(0, 0, 6, 6);
    {
        TKitCanvas c(&img);
        // Only the bottom side is named, so only the bottom shrinks: (0,0,6,6) becomes (0,0,6,5),
        // and row 5 takes the sunken outer bottom colour.
        c.DrawEdge(r, BDR_SUNKENOUTER, BF_BOTTOM | BF_ADJUST);
        // BF_MIDDLE without sides fills the remaining rectangle with the button face and draws no
        // ring.
        c.DrawEdge(r, BDR_RAISEDINNER, BF_MIDDLE);
    }
    EXPECT_EQ(r, KitRect(0, 0, 6, 5));
    EXPECT_TRUE(AllOf(img, 0, 5, 6, 6, hi));
    // Columns 1..4 and rows 1..3 lie inside the adjusted rectangle, so they must be button face.
    EXPECT_TRUE(AllOf(img, 1, 1, 5, 4, KitGetSysColor(COLOR_BTNFACE)));
}

TEST(KitCanvas, TextAlignmentFollowsFontMetrics)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    // Metrics are taken against the same measuring device the canvas uses, so the widths and
    // heights must match exactly.
    const QFontMetrics fm(font, KitMeasureDevice());
    const QString text = QStringLiteral("Zeile");
    const int w = fm.horizontalAdvance(text), h = fm.height();

    // A canvas with no device can still measure text.
    TKitCanvas measure;
    measure.Font = font;
    EXPECT_EQ(measure.TextExtent(text), QSize(w, h));
    TKitRect calc = KitRect(3, 4, 500, 500);
    // With DT_CALCRECT, DrawText returns the text height and sets right and bottom from the left
    // and top it was given. Nothing is drawn.
    EXPECT_EQ(measure.DrawText(text, calc, DT_CALCRECT), h);
    EXPECT_EQ(calc, KitRect(3, 4, 3 + w, 4 + h));
    // "&&" is one ampersand; "&x" only marks x.
    calc = KitRect(0, 0, 0, 0);
    measure.DrawText(QStringLiteral("&Zei&&le"), calc, DT_CALCRECT);
    // The prefix '&' before Z is dropped and "&&" counts as one '&', so the measured width is that
    // of "Zei&le".
    EXPECT_EQ(calc.Width(), fm.horizontalAdvance(QStringLiteral("Zei&le")));
    calc = KitRect(0, 0, 0, 0);
    // DT_NOPREFIX measures every ampersand as written.
    measure.DrawText(QStringLiteral("&Zei&&le"), calc, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.Width(), fm.horizontalAdvance(QStringLiteral("&Zei&&le")));
    // Lines, and word breaks at the rectangle's width.
    calc = KitRect(0, 0, 0, 0);
    // "\r\n" and "\n" each end a line, so three lines give 3 * h.
    EXPECT_EQ(measure.DrawText(QStringLiteral("a\r\nbb\ncc"), calc, DT_CALCRECT), 3 * h);
    // The width fits "eins zwei", so "drei" breaks onto a second line and the rectangle keeps that
    // width.
    calc = KitRect(0, 0, fm.horizontalAdvance(QStringLiteral("eins zwei")), 0);
    measure.DrawText(QStringLiteral("eins zwei drei"), calc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(calc.Height(), 2 * h);
    EXPECT_EQ(calc.Width(), fm.horizontalAdvance(QStringLiteral("eins zwei")));
    // Character spacing widens every character.
    measure.CharacterExtra = 2;
    // Each character gets 2 more pixels: five characters add 10 to w.
    EXPECT_EQ(measure.TextWidth(text), w + 2 * int(text.size()));

    // Where the ink lands: columns and rows that hold text colour.
    const struct {
        quint32 flags;
        int left, top;  // expected cell origin inside (10, 10)-(110, 60)
    } cases[] = {
        {DT_LEFT | DT_TOP, 10, 10},
        {DT_CENTER, 10 + (100 - w) / 2, 10},
        {DT_RIGHT, 110 - w, 10},
        {DT_SINGLELINE | DT_VCENTER, 10, 10 + (50 - h) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - w, 60 - h},
        {DT_VCENTER, 10, 10},  // vertical placement needs a single line
    };
    for (const auto &k : cases) {
        const QImage img = TextImage(120, 70, font, [&](TKitCanvas &c) {
            TKitRect r = KitRect(10, 10, 110, 60);
            c.DrawText(text, r, k.flags);
        });
        // These hold the bounding box of every non-white pixel, which is where the ink landed.
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (At(img, x, y) != clWhite) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        SCOPED_TRACE(k.flags);
        // The ink must lie inside the expected cell, and its left edge must be within 3 pixels of
        // the cell's left, which allows for glyph side bearings.
        EXPECT_GE(minX, k.left);
        EXPECT_LE(maxX, k.left + w);
        EXPECT_LE(minX, k.left + 3);
        EXPECT_GE(minY, k.top);
        EXPECT_LE(maxY, k.top + h);
    }
}

// A widget that paints with Paint into its whole area (white first).
class PaintedWidget : public QWidget
{
public:
    // Paint must be set before the widget is painted, because paintEvent calls it with no check.
    std::function<void(QPaintDevice *)> Paint;
    // render triggers paintEvent, which paints onto a fresh white image the widget's size.
    QImage Picture()
    {
        QImage img = Blank(width(), height());
        render(&img);
        return img;
    }

protected:
    void paintEvent(QPaintEvent *) override { Paint(this); }
};

// Covers 2 directions, 4 fonts, 4 texts, 3 flag sets and 2 spacings, so 192 pictures are compared
// with the reference.
TEST(KitCanvas, TextLooksAsQPainterDrawsItAtTheMeasuredPlace)
{
    // The canvas shapes a line once for its width and its drawing (and
    // keeps the last lines shaped): the picture is still the one drawText
    // gives at the place QFontMetrics measures.
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setPointSize(8);
    QFont bold = sans;
    bold.setBold(true);
    QFont italic = sans;
    italic.setItalic(true);  // leans out of its advance at the right
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPixelSize(15);
    // The texts mix spaced digits, umlauts and dashes, ligature and kerning pairs, and a
    // mixed-script string, which exercises shaping.
    const QString texts[] = {QStringLiteral("Zeile: 12   Spalte: 345"), QStringLiteral("Geändert – Überschreiben"),
                             QStringLiteral("fi ffl Wa To"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd abc")};
    const quint32 flags[] = {DT_SINGLELINE | DT_VCENTER | DT_CENTER, DT_SINGLELINE | DT_RIGHT, DT_LEFT};
    const TKitRect rect = KitRect(7, 3, 187, 27);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        PaintedWidget widget;
        widget.resize(200, 30);
        // The layout direction is set on the widget, so the canvas and the reference both see it
        // through the device.
        widget.setLayoutDirection(direction);
        for (const QFont &font : {sans, bold, italic, serif}) {
            for (const QString &text : texts) {
                for (const quint32 f : flags) {
                    for (const int spacing : {0, 2}) {
                        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                                         .arg(text, font.toString())
                                         .arg(f)
                                         .arg(spacing)
                                         .arg(direction)
                                         .toStdString());
                        // The lambda captures the loop variables by reference, so it must run
                        // inside this iteration, which Picture does.
                        widget.Paint = [&](QPaintDevice *device) {
                            TKitCanvas c(device);
                            c.Font = font;
                            c.CharacterExtra = spacing;
                            c.FontColor = clBlack;
                            c.Brush.Style = bsClear;
                            TKitRect r = rect;
                            c.DrawText(text, r, f);
                        };
                        const QImage drawn = widget.Picture();
                        // The same again: from the kept shaping.
                        EXPECT_EQ(widget.Picture(), drawn);
                        widget.Paint = [&](QPaintDevice *device) {
                            TKitCanvas measure(device);
                            measure.Font = font;
                            measure.CharacterExtra = spacing;
                            // EffectiveFont is the canvas font with the character spacing applied,
                            // so the reference draws with the same font the canvas used.
                            DrawTextAsQPainterDoes(device, measure.EffectiveFont(), text, rect, f, Qt::black);
                        };
                        const QImage expected = widget.Picture();
                        EXPECT_EQ(drawn, expected);
                        // At least one black pixel makes sure the comparison is not between two
                        // empty pictures.
                        EXPECT_GT(CountOf(expected, clBlack), 0);
                    }
                }
            }
        }
    }
}

TEST(KitCanvas, LinesPutTogetherFromSingleGlyphsLookAsDrawTextDrawsThem)
{
    // A new plain line of printable Latin-1 characters is put together from
    // glyphs shaped once per character and pair, without laying it out: the
    // picture is still drawText's, to the pixel, in a child widget placed
    // off its window's origin, for the status bar's font and texts among
    // others (kerned pairs, ligatures, digits next to punctuation, umlauts).
    QFont panel(QStringLiteral("Tahoma"));  // the status bar's panels
    panel.setPixelSize(13);
    // 1 panel font, then 5 sizes plus bold at sizes 9 and 12 for each of the two families (14),
    // then 3 more fonts, gives 18 fonts.
    QList<QFont> fonts{panel};
    for (const QString &family : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")})
        for (int size = 8; size <= 12; ++size) {
            QFont f(family);
            f.setPointSize(size);
            fonts << f;
            if (size == 9 || size == 12) {
                f.setBold(true);
                fonts << f;
            }
        }
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPixelSize(15);
    QFont italic(QStringLiteral("DejaVu Serif"));
    italic.setItalic(true);
    italic.setPointSize(10);
    QFont bigger(QStringLiteral("DejaVu Sans"));
    bigger.setPixelSize(22);
    fonts << serif << italic << bigger;
    const QStringList texts{QStringLiteral("Zeile: 1, Spalte: 1"),
                            QStringLiteral("Zeile: 600013, Spalte: 1234"),
                            QStringLiteral("Zeile: 23, Spalte: 61"),
                            QStringLiteral("Geändert"),
                            QStringLiteral("Überschreiben"),
                            QStringLiteral("ÄÖÜ äöü ß àé ñ ÿ ª º"),
                            QStringLiteral("11 1, 1.1 fi fl AV Wa To Te LT"),
                            QStringLiteral("office ffl ffi"),
                            QStringLiteral("(12) [x] 50% $3 +1 -2 °C µ ½ «»"),
                            QStringLiteral("1,5"),
                            QStringLiteral("600013"),
                            QStringLiteral("T.V. Y, P. r."),
                            QStringLiteral("  leading  and inner   blanks"),
                            QStringLiteral("trailing "),
                            QStringLiteral("\u05e9\u05dc abc")};
    const quint32 flags[] = {DT_SINGLELINE | DT_VCENTER | DT_CENTER, DT_SINGLELINE | DT_RIGHT, DT_LEFT};
    const TKitRect rect = KitRect(5, 3, 225, 37);
    QWidget window;
    window.resize(260, 70);
    // The window owns the widget through setParent, so it is deleted with the window.
    auto *widget = new PaintedWidget;
    widget->setParent(&window);
    // The child sits at (13,17) in its window, so drawing must use the device offset and not
    // assume the widget starts at the window's origin.
    widget->setGeometry(13, 17, 230, 40);
    // The whole window is rendered, so the child's pixels appear at their offset.
    auto picture = [&] {
        QImage img = Blank(window.width(), window.height());
        window.render(&img);
        return img;
    };
    for (const QFont &font : fonts) {
        for (const QString &text : texts) {
            for (const quint32 f : flags) {
                SCOPED_TRACE(QStringLiteral("%1 | %2 | %3").arg(text, font.toString()).arg(f).toStdString());
                widget->Paint = [&](QPaintDevice *device) {
                    TKitCanvas c(device);
                    c.Font = font;
                    c.FontColor = clBlack;
                    c.Brush.Style = bsClear;
                    TKitRect r = rect;
                    c.DrawText(text, r, f);
                };
                const QImage drawn = picture();
                widget->Paint = [&](QPaintDevice *device) {
                    TKitCanvas measure(device);
                    measure.Font = font;
                    DrawTextAsQPainterDoes(device, measure.EffectiveFont(), text, rect, f, Qt::black);
                };
                const QImage expected = picture();
                EXPECT_EQ(drawn, expected);
                EXPECT_GT(CountOf(expected, clBlack), 0);
            }
        }
    }
    // The way was the short one for the status bar's texts, the layout for
    // what it cannot be sure of.
    for (const QFont &font : {panel, fonts[1]}) {
        // KitComposesText says whether the glyph-by-glyph path is taken. Plain printable Latin-1
        // takes it.
        EXPECT_TRUE(KitComposesText(QStringLiteral("Zeile: 600013, Spalte: 1234"), font, widget));
        EXPECT_TRUE(KitComposesText(QStringLiteral("Geändert"), font, widget));
        // A trailing blank, the non-Latin-1 text, a tab and letter spacing each send the text to
        // the full layout.
        EXPECT_FALSE(KitComposesText(QStringLiteral("trailing "), font, widget));
        EXPECT_FALSE(KitComposesText(QStringLiteral("\u05e9\u05dc abc"), font, widget));
        EXPECT_FALSE(KitComposesText(QStringLiteral("tab\there"), font, widget));
    }
    QFont spaced = panel;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    EXPECT_FALSE(KitComposesText(QStringLiteral("Zeile: 1"), spaced, widget));
}

TEST(KitCanvas, TextIsClippedToItsRectangleAndTurnedByEscapement)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    QImage img = TextImage(100, 100, font, [](TKitCanvas &c) {
        TKitRect r = KitRect(0, 0, 8, 40);
        // Four wide letters cannot fit in 8 pixels, so clipping must leave everything from column
        // 8 rightwards white.
        c.DrawText(QStringLiteral("WWWW"), r, DT_SINGLELINE);
    });
    EXPECT_TRUE(AllOf(img, 8, 0, 100, 40, clWhite));
    // Some ink must remain inside the rectangle.
    EXPECT_LT(CountOf(img, clWhite), 100 * 100);

    // 90 degrees: the text runs upwards from its origin, its cell lies to
    // the right of the origin's column.
    const QFontMetrics fm(font, KitMeasureDevice());
    img = TextImage(100, 100, font, [](TKitCanvas &c) {
        // 900 is the escapement that gives the 90-degree turn described above.
        c.FontEscapement = 900;
        c.TextOut(20, 90, QStringLiteral("WWW"));
    });
    const int w = fm.horizontalAdvance(QStringLiteral("WWW"));
    EXPECT_TRUE(AllOf(img, 0, 0, 20, 100, clWhite));
    // The rotated cell is one line height wide, from column 20 to 20 + height, plus one pixel of
    // slack.
    EXPECT_TRUE(AllOf(img, 20 + fm.height() + 1, 0, 100, 100, clWhite));
    // The text rises from row 90 by its advance w, with one pixel of slack above.
    EXPECT_TRUE(AllOf(img, 0, 0, 100, 90 - w - 1, clWhite));
    EXPECT_TRUE(AllOf(img, 0, 91, 100, 100, clWhite));
    EXPECT_LT(CountOf(img, clWhite), 100 * 100);
}

TEST(KitCanvas, PrefixUnderlineAndEllipsis)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    const QFontMetrics fm(font, KitMeasureDevice());
    // "&Datei" underlines the D: ink below the baseline under it only.
    const QImage marked = TextImage(80, 30, font, [](TKitCanvas &c) {
        TKitRect r = KitRect(0, 0, 80, 30);
        c.DrawText(QStringLiteral("&Datei"), r, DT_SINGLELINE);
    });
    const QImage plain = TextImage(80, 30, font, [](TKitCanvas &c) {
        TKitRect r = KitRect(0, 0, 80, 30);
        c.DrawText(QStringLiteral("Datei"), r, DT_SINGLELINE);
    });
    // below is the first row under the baseline. wD is the width of the underlined 'D'.
    const int below = fm.ascent() + 1, wD = fm.horizontalAdvance(QLatin1Char('D'));
    // Without a prefix there is no ink below the baseline.
    EXPECT_TRUE(AllOf(plain, 0, below, 80, fm.height(), clWhite));
    EXPECT_GT(CountOf(marked, clBlack), CountOf(plain, clBlack));
    // The underline must end within the 'D's advance.
    EXPECT_TRUE(AllOf(marked, wD, below, 80, 30, clWhite));
    const QImage hidden = TextImage(80, 30, font, [](TKitCanvas &c) {
        TKitRect r = KitRect(0, 0, 80, 30);
        c.DrawText(QStringLiteral("&Datei"), r, DT_SINGLELINE | DT_HIDEPREFIX);
    });
    // DT_HIDEPREFIX drops the '&' and draws no underline, so the picture equals the plain text's.
    EXPECT_EQ(hidden, plain);

    // An end ellipsis keeps the text inside the rectangle.
    const QString longText = QStringLiteral("Ein sehr langer Text");
    // Half the text's width forces the ellipsis to shorten it.
    const int narrow = fm.horizontalAdvance(longText) / 2;
    const QImage cut = TextImage(200, 30, font, [&](TKitCanvas &c) {
        TKitRect r = KitRect(0, 0, narrow, 30);
        // DT_NOCLIP is set, so only the ellipsis can keep the ink from passing column narrow.
        c.DrawText(longText, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    });
    EXPECT_TRUE(AllOf(cut, narrow, 0, 200, 30, clWhite));
    EXPECT_GT(CountOf(cut, clBlack), 0);
}

TEST(KitCanvas, ClipAndStateAreRestored)
{
    QImage img = Blank(10, 10);
    TKitCanvas c(&img);
    // Only columns 0..4 can be painted until the clip changes.
    c.SetClipRect(KitRect(0, 0, 5, 10));
    // The state is taken while the clip is set and the brush is still its default.
    const TKitCanvas::State s = c.SaveState();
    c.Brush.Color = clRed;
    // The clip cuts this to 5 by 2 = 10 red pixels.
    c.FillRect(KitRect(0, 0, 10, 2));
    c.RemoveClip();
    c.Font.setPixelSize(30);
    // Restoring brings back the clip removed and the brush and font changed after SaveState.
    c.RestoreState(s);
    EXPECT_TRUE(c.HasClip());
    EXPECT_EQ(c.ClipRegion(), QRegion(0, 0, 5, 10));
    EXPECT_EQ(c.Brush.Color, clWhite);
    c.Brush.Color = clBlue;
    // The restored clip limits row 5 to columns 0..4, so 5 blue pixels.
    c.FillRect(KitRect(0, 5, 10, 6));
    c.Flush();
    EXPECT_EQ(CountOf(img, clRed), 10);
    EXPECT_EQ(CountOf(img, clBlue), 5);

    // An empty clip lets nothing through, also after text has clipped the
    // painter to its own rectangle.
    TKitRect r = KitRect(0, 8, 5, 10);
    c.RemoveClip();
    // A text draw with no canvas clip, so the text's own rectangle clipping is what is tested
    // next.
    c.DrawText(QStringLiteral("x"), r, 0);
    // The brush is still blue, so (9,9) turns blue. This shows that after the text, nothing clips
    // a shape to the text's rectangle.
    c.FillRect(KitRect(9, 9, 10, 10));
    // An empty region is a clip that lets nothing through. It does not mean no clip.
    c.SetClipRegion(QRegion());
    c.Brush.Color = clLime;
    c.FillRect(KitRect(0, 0, 10, 10));
    c.Flush();
    EXPECT_EQ(CountOf(img, clLime), 0);
    EXPECT_EQ(At(img, 9, 9), clBlue);
}

TEST(KitCanvas, ShapesAfterTextAreNeitherTurnedNorClippedByIt)
{
    // The painter keeps its clip and transform between calls; what text
    // did to them does not reach the next shape.
    QImage img = Blank(40, 40);
    TKitCanvas c(&img);
    c.Font.setPixelSize(10);
    c.FontColor = clBlack;
    c.FontEscapement = 900;
    // The rotated text turns the painter. The fill below checks the turn was undone.
    c.TextOut(20, 20, QStringLiteral("x"));
    c.Brush.Color = clRed;
    c.FillRect(KitRect(0, 0, 2, 2));
    // An unturned, unclipped 2-by-2 fill gives exactly 4 pixels at the origin.
    EXPECT_EQ(CountOf(img, clRed), 4);
    EXPECT_EQ(At(img, 0, 0), KitColorToRGB(clRed));

    // A canvas clip inside the text's rectangle stays the clip afterwards.
    c.SetClipRect(KitRect(30, 30, 34, 34));
    TKitRect r = KitRect(28, 28, 38, 38);
    c.DrawText(QStringLiteral("x"), r, DT_SINGLELINE);
    c.Brush.Color = clBlue;
    c.FillRect(KitRect(0, 0, 40, 40));
    // The clip 30..33 by 30..33 allows 16 pixels, so the text's rectangle did not replace or widen
    // it.
    EXPECT_EQ(CountOf(img, clBlue), 16);
    // Without a clip the next shape reaches everywhere again.
    c.RemoveClip();
    c.Brush.Color = clLime;
    c.FillRect(KitRect(0, 38, 40, 40));
    c.Flush();
    // Rows 38 and 39 across 40 columns give 80 pixels.
    EXPECT_EQ(CountOf(img, clLime), 80);
}

TEST(KitCanvas, RasterOperationsAndBrushCopy)
{
    // A black-and-white mask (white = transparent) ANDed, then the image
    // with black in its transparent pixels ORed: the classic mask pair.
    QImage mask = Blank(4, 1, clWhite), image = Blank(4, 1, clBlack);
    mask.setPixelColor(1, 0, Qt::black);
    image.setPixelColor(1, 0, QColor(0, 0, 255));
    QImage target = Blank(4, 1, KitRGB(10, 200, 30));
    {
        TKitCanvas c(&target);
        c.CopyMode = cmSrcAnd;
        // AND with white keeps the target. AND with black clears it to black.
        c.CopyRect(KitRect(0, 0, 4, 1), mask, KitRect(0, 0, 4, 1));
        c.CopyMode = cmSrcPaint;
        // OR with black keeps the target. At pixel 1, black ORed with blue gives blue.
        c.CopyRect(KitRect(0, 0, 4, 1), image, KitRect(0, 0, 4, 1));
        c.CopyMode = cmSrcInvert;
        // XOR with white inverts each channel: (10,200,30) becomes (245,55,225).
        c.CopyRect(KitRect(3, 0, 4, 1), Blank(1, 1, clWhite), KitRect(0, 0, 1, 1));
    }
    EXPECT_EQ(At(target, 0, 0), KitRGB(10, 200, 30));
    EXPECT_EQ(At(target, 1, 0), clBlue);
    EXPECT_EQ(At(target, 3, 0), KitRGB(245, 55, 225));

    // Stretching takes the nearest pixel; BrushCopy swaps the key colour for
    // the brush colour.
    QImage src = Blank(2, 1, clRed);
    src.setPixelColor(1, 0, Qt::green);
    QImage out = Blank(8, 2);
    {
        TKitCanvas c(&out);
        // Two source pixels stretched to four: columns 0 and 1 take red, and 2 and 3 take green,
        // which equals clLime.
        c.CopyRect(KitRect(0, 0, 4, 1), src, KitRect(0, 0, 2, 1));
        c.Brush.Color = clYellow;
        // Red in the source is the key and becomes the brush's yellow. The green pixel is copied
        // as it is.
        c.BrushCopy(KitRect(4, 1, 6, 2), src, KitRect(0, 0, 2, 1), clRed);
    }
    EXPECT_EQ(At(out, 1, 0), clRed);
    EXPECT_EQ(At(out, 2, 0), clLime);
    EXPECT_EQ(At(out, 4, 1), clYellow);
    EXPECT_EQ(At(out, 5, 1), clLime);
}

TEST(KitCanvas, DrawsIntoBitmapRows)
{
    // A 24-bit bitmap keeps 3 bytes per pixel, so pixel x starts at byte 3 * x of its row.
    TKitBitmap bmp(6, 3, TKitPixelFormat::pf24bit);
    bmp.fill(qRgb(255, 255, 255));
    {
        TKitCanvas c(bmp);
        ASSERT_TRUE(c.CanDraw());
        c.Brush.Color = KitRGB(1, 2, 3);
        // This colours pixels 1 and 2 of row 1 only, since the right and bottom edges are
        // excluded.
        c.FillRect(KitRect(1, 1, 3, 2));
    }
    // Blue, green, red in the row.
    EXPECT_EQ(bmp.scanLine(1)[3], 3);
    EXPECT_EQ(bmp.scanLine(1)[4], 2);
    EXPECT_EQ(bmp.scanLine(1)[5], 1);
    // Pixel 3 lies past the excluded right edge and stays white.
    EXPECT_EQ(bmp.pixel(3, 1), qRgb(255, 255, 255));

    TKitBitmap mono(8, 8, TKitPixelFormat::pf1bit);
    TKitCanvas m(mono);
    // The canvas cannot draw into a 1-bit bitmap, and drawing calls on it have no effect.
    EXPECT_FALSE(m.CanDraw());
    m.FillRect(KitRect(0, 0, 8, 8));  // harmless
}

} // namespace

TEST(KitCanvas, RoundRectKeepsItsCornersFree)
{
    QImage img = Blank(30, 30);
    {
        TKitCanvas c(&img);
        c.Pen.Color = clBlue;
        c.Brush.Color = clRed;
        // Corner ellipses 16 pixels wide and high round each corner, so the corner pixels and
        // (1,1) lie outside the shape.
        c.RoundRect(KitRect(0, 0, 30, 20), 16, 16);
    }
    // The corners stay as they were; the middle of each side is outline.
    for (QPoint p : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 19), QPoint(29, 19), QPoint(1, 1)})
        EXPECT_EQ(At(img, p.x(), p.y()), clWhite) << p.x() << "," << p.y();
    // The middle of each side lies on the outline, drawn in the pen colour. The centre is filled
    // with the brush.
    EXPECT_EQ(At(img, 15, 0), clBlue);
    EXPECT_EQ(At(img, 15, 19), clBlue);
    EXPECT_EQ(At(img, 0, 10), clBlue);
    EXPECT_EQ(At(img, 29, 10), clBlue);
    EXPECT_EQ(At(img, 15, 10), clRed);
    // Right and bottom stay out, as with every shape.
    EXPECT_TRUE(AllOf(img, 0, 20, 30, 30, clWhite));
}

TEST(KitCanvas, ArcRunsCounterClockwiseBetweenItsRays)
{
    QImage img = Blank(21, 21);
    {
        TKitCanvas c(&img);
        c.Pen.Color = clBlack;
        // From the right (3 o'clock) counter-clockwise to the top: the
        // upper right quarter only.
        c.Arc(KitRect(0, 0, 21, 21), QPoint(20, 10), QPoint(10, 0));
    }
    EXPECT_EQ(At(img, 10, 0), clBlack);
    EXPECT_EQ(At(img, 20, 10), clBlack);
    // More than the two end points must be drawn, so the arc is a curve and not two dots.
    EXPECT_GT(CountOf(img, clBlack), 10);
    // Columns 0..7 and rows 12..20 stay white, so no other quarter is drawn.
    EXPECT_TRUE(AllOf(img, 0, 0, 8, 21, clWhite));    // nothing on the left
    EXPECT_TRUE(AllOf(img, 0, 12, 21, 21, clWhite));  // nor below
}

TEST(KitCanvas, MaskPenModeDarkensWhatIsThere)
{
    QImage img = Blank(8, 8, clLime);
    {
        TKitCanvas c(&img);
        c.Pen.Style = psClear;
        c.Pen.Mode = pmMask;
        c.Brush.Color = KitRGB(128, 128, 128);
        // With pmMask the brush fill is ANDed with the lime background, not copied over it.
        c.Rectangle(KitRect(0, 0, 5, 9));
        c.Pen.Mode = pmCopy;
        c.Brush.Color = clRed;
        c.Rectangle(KitRect(5, 0, 9, 9));
    }
    // Lime (0,255,0) ANDed with grey (128,128,128) gives (0,128,0).
    EXPECT_EQ(At(img, 0, 0), KitRGB(0, 128, 0));   // lime AND grey
    EXPECT_EQ(At(img, 3, 7), KitRGB(0, 128, 0));
    EXPECT_EQ(At(img, 6, 0), clRed);               // copied over
}
