/*
 * Computes the size and placement of a shaped hint window and draws its shadow, body and nose. The
 * wrap width, the grown rectangle and the chosen position feed KitDrawHintShape, which picks
 * per-position geometry from small table functions (noseRectBody, noseRectShadow, noseEllipse). It
 * draws a shadow pass offset by Depth, then a body pass Depth smaller, and moves the text
 * rectangle into the body. KitHintShapeMask repeats the same drawing in black on white to get the
 * window's coverage.
 */
#include "uikit/KitHintShape.h"

#include "uikit/KitApplication.h"
#include "uikit/KitNumerics.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

const QStringList &KitHintPositionNames()
{
    static const QStringList names = {"hpAboveLeft", "hpAboveRight", "hpBelowLeft", "hpBelowRight"};
    return names;
}

const QStringList &KitHintStyleNames()
{
    static const QStringList names = {"hsRect",     "hsRoundRect",     "hsEllipse",
                                      "hsNoseRect", "hsNoseRoundRect", "hsNoseEllipse"};
    return names;
}

int KitHintWrapWidth(int MaxWidth, int ScreenWidth)
{
    // For example, MaxWidth -3 on a 1920-pixel screen gives 640. MaxWidth 0 gives 0, which the max
    // below lifts to 1.
    const int width = MaxWidth < 0 ? ScreenWidth / std::abs(MaxWidth) : MaxWidth;
    return std::max(1, width);
}

void KitGrowHintRect(TKitHintStyle Style, int Depth, TKitRect &Rect)
{
    const int d = Depth;
    // The width and height are read before any growth, so the ellipse styles grow in proportion to
    // the text's own size. With text 90 x 30 and Depth 6, hsEllipse grows by 36 and 16.
    const int w = Rect.Width(), h = Rect.Height();
    switch (Style) {
    case hsRect:
        GrowRect(Rect, d, d);
        break;
    case hsRoundRect:
        GrowRect(Rect, d + 8, d + 4);
        break;
    case hsEllipse:
        GrowRect(Rect, w / 3 + d, h / 3 + d);
        break;
    case hsNoseRect:
    case hsNoseRoundRect:
        // The nose needs its base of 30 pixels and the body's corners.
        Rect.Right = std::max(Rect.Right, 46);
        GrowRect(Rect, d + 23, d + 18);
        break;
    case hsNoseEllipse:
        // Half the text's size makes an ellipse that holds the text, and the 15 pixels leave room
        // for the nose.
        GrowRect(Rect, w / 2 + d + 15, h / 2 + d + 15);
        break;
    }
}

QPoint KitHintOffset(QPoint P, int W, int H, TKitHintPosition Position)
{
    switch (Position) {
    case hpAboveLeft:
        // For example, P (100, 100) with a 50 x 20 window gives (49, 79): the window ends one
        // pixel left of and above P.
        return QPoint(P.x() - 1 - W, P.y() - 1 - H);
    case hpAboveRight:
        return QPoint(P.x() + 1, P.y() - 1 - H);
    case hpBelowLeft:
        return QPoint(P.x() - 3 - W, P.y() + 1);
    case hpBelowRight:
        break;
    }
    // hpBelowRight falls through to here, as does any value outside the enumeration: 6 pixels
    // right of P and 1 below it.
    return QPoint(P.x() + 6, P.y() + 1);
}

TKitHintPosition KitPlaceHint(QPoint P, int W, int H, QSize Screen, TKitHintPosition Position, QPoint &TopLeft)
{
    // A corner on the screen's right or bottom edge lies outside it.
    auto onScreen = [&](int x, int y) { return x >= 0 && y >= 0 && x < Screen.width() && y < Screen.height(); };
    // Four tries cover each position once. The position advances only after the first three
    // misses, so the returned position is always the one TopLeft was computed for. Starting at
    // hpBelowRight, the tries run 3, 0, 1, 2.
    for (int tries = 0; tries < 4; ++tries) {
        TopLeft = KitHintOffset(P, W, H, Position);
        if (onScreen(TopLeft.x(), TopLeft.y()) && onScreen(TopLeft.x() + W, TopLeft.y() + H))
            break;
        if (tries < 3)
            Position = TKitHintPosition((Position + 1) % 4);
    }
    return Position;
}

namespace {

// A point of the ellipse in Box, at Angle degrees clockwise from the top.
QPoint ellipsePoint(const TKitRect &Box, int Angle)
{
    // Integer division rounds the centre, and so the radius, down: a box from 0 to 101 gives
    // centre 50 and radius 50.
    const int cx = (Box.Left + Box.Right) / 2, cy = (Box.Top + Box.Bottom) / 2;
    const int rx = cx - Box.Left, ry = cy - Box.Top;
    const double a = qDegreesToRadians(double(Angle));
    // Sine for x and minus cosine for y, with y growing downwards, make 0 degrees the top and 90
    // the right. For example, Box (0, 0, 100, 60) at 90 degrees gives (100, 30).
    return QPoint(int(KitRound(cx + rx * std::sin(a))), int(KitRound(cy - ry * std::cos(a))));
}

void moveRect(TKitRect &R, int dx, int dy)
{
    R = KitRect(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy);
}

// The rectangle, rounded rectangle or ellipse of a plain shape.
void plainShape(TKitCanvas &C, TKitHintStyle Style, const TKitRect &R)
{
    if (Style == hsRoundRect)
        C.RoundRect(R, 16, 16);
    else if (Style == hsEllipse)
        C.Ellipse(R);
    else
        C.Rectangle(R);
}

// One drawing pass of a nose shape: the body, and a triangle from base to tip and back to base
// plus 30 pixels along the base line.
struct NoseRectPass {
    TKitRect body;
    QPoint base;   // left end of the nose's base
    QPoint tip;
    bool nose;
};

// The body is Depth smaller than the window and leaves 15 pixels on the nose's side. For example,
// hpAboveLeft with W 100, H 60 and d 6 gives body (0, 0, 79, 39), base (39, 38) and tip (94, 54).
// The base lies one pixel inside the body's bottom edge.
NoseRectPass noseRectBody(TKitHintPosition Pos, int W, int H, int d)
{
    switch (Pos) {
    case hpAboveLeft:
        return {KitRect(0, 0, W - d - 15, H - d - 15), QPoint(W - d - 55, H - d - 16), QPoint(W - d, H - d), true};
    case hpAboveRight:
        return {KitRect(15, 0, W - d, H - d - 15), QPoint(25, H - d - 16), QPoint(0, H - d), true};
    case hpBelowLeft:
        return {KitRect(0, 15, W - d - 15, H - d), QPoint(W - d - 55, 16), QPoint(W, 0), true};
    case hpBelowRight:
        break;
    }
    return {KitRect(15, 15, W - d, H - d), QPoint(25, 16), QPoint(0, 0), true};
}

// The shadow pass uses the body's layout shifted by Depth right and down.
NoseRectPass noseRectShadow(TKitHintPosition Pos, int W, int H, int d)
{
    switch (Pos) {
    case hpAboveLeft:
        return {KitRect(d, d, W - 15, H - 15), QPoint(W - 55, H - 16), QPoint(W, H), true};
    case hpAboveRight:
        return {KitRect(d + 15, d, W, H - 15), QPoint(d + 25, H - 16), QPoint(0, H), true};
    case hpBelowLeft:
        return {KitRect(d, d + 15, W - 15, H), QPoint(W - 55, d + 16), QPoint(W, d), true};
    case hpBelowRight:
        break;
    }
    // The nose would lie under the body's own nose.
    return {KitRect(d + 15, d + 15, W, H), QPoint(), QPoint(), false};
}

struct NoseEllipse {
    int angle;
    TKitRect body;
    QPoint tip;
    TKitRect shadow;
    QPoint shadowTip;
    bool shadowNose;
};

// The nose leaves the ellipse between angle and angle + 25 degrees. That arc is 125 to 150 (lower
// right) for hpAboveLeft, 205 to 230 (lower left) for hpAboveRight, 25 to 50 (upper right) for
// hpBelowLeft and 295 to 320 (upper left) for hpBelowRight. Each arc faces that position's tip.
NoseEllipse noseEllipse(TKitHintPosition Pos, int W, int H, int d)
{
    switch (Pos) {
    case hpAboveLeft:
        return {125, KitRect(0, 0, W - d - 15, H - d - 15), QPoint(W - d, H - d), KitRect(d, d, W - 15, H - 15),
                QPoint(W, H), true};
    case hpAboveRight:
        return {205, KitRect(15, 0, W - d, H - d - 15), QPoint(0, H - d), KitRect(d + 15, d, W, H - 15), QPoint(0, H),
                true};
    case hpBelowLeft:
        return {25, KitRect(0, 15, W - d - 15, H - d), QPoint(W, 0), KitRect(d, d + 15, W - 15, H), QPoint(W, d),
                true};
    case hpBelowRight:
        break;
    }
    return {295, KitRect(15, 15, W - d, H - d), QPoint(0, 0), KitRect(d + 15, d + 15, W, H), QPoint(), false};
}

// The ellipse filled without outline, and the nose towards Tip.
void filledNoseEllipse(TKitCanvas &C, const TKitRect &Box, int Angle, QPoint Tip, bool Nose)
{
    // The ellipse is one pixel larger at the right and bottom than Box, because ellipsePoint can
    // return points on Box's right and bottom edges.
    C.Ellipse(KitRect(Box.Left, Box.Top, Box.Right + 1, Box.Bottom + 1));
    if (Nose)
        C.Polygon({ellipsePoint(Box, Angle), Tip, ellipsePoint(Box, Angle + 25)});
}

void setShadowPass(TKitCanvas &C, const TKitHintLook &Look)
{
    // The shadow has no outline; only its brush marks pixels.
    C.Pen.Style = psClear;
    if (Look.ShadowStyle == hssTracing) {
        // The program's checkered pattern in the shadow colour.
        C.Brush.Bitmap = KitApplication ? KitApplication->GetPatternBitmap(Look.ShadowColor)
                                        : KitCheckeredPattern(Look.ShadowColor);
        C.Pen.Mode = pmMask;
    } else {
        // The bitmap is cleared so that the solid colour brush is used, whatever the canvas held
        // before.
        C.Brush.Bitmap = QImage();
        C.Brush.Color = Look.ShadowColor;
        C.Brush.Style = bsSolid;
        C.Pen.Mode = pmCopy;
    }
}

void setBodyPass(TKitCanvas &C, const TKitHintLook &Look)
{
    // Every pen and brush field the shadow pass changes is set again here, so no tracing pattern
    // or mask mode carries into the body.
    C.Pen.Style = psSolid;
    C.Pen.Mode = pmCopy;
    C.Pen.Color = Look.BorderColor;
    C.Pen.Width = 1;
    C.Brush.Bitmap = QImage();
    C.Brush.Color = Look.Color;
    C.Brush.Style = bsSolid;
}

} // namespace

void KitDrawHintShape(TKitCanvas &Canvas, TKitHintStyle Style, TKitHintPosition Position, const TKitHintLook &Look,
                      TKitRect &TextRect)
{
    // The saver puts the canvas's pen and brush back when the drawing ends.
    TKitCanvasSaver saver(Canvas);
    const int W = Canvas.Width(), H = Canvas.Height();
    const int d = Look.Depth;
    const bool shadow = Look.ShadowStyle != hssNone;
    // The text's right and bottom are read before TextRect moves, for the ellipse offsets below.
    const int R = TextRect.Right, B = TextRect.Bottom;

    switch (Style) {
    case hsRect:
    case hsRoundRect:
    case hsEllipse: {
        if (shadow) {
            setShadowPass(Canvas, Look);
            // The shadow starts at (Depth, Depth) and the body stops Depth short, so the shadow
            // shows as a band Depth pixels wide at the right and bottom.
            plainShape(Canvas, Style, KitRect(d, d, W, H));
        }
        setBodyPass(Canvas, Look);
        plainShape(Canvas, Style, KitRect(0, 0, W - d, H - d));
        if (Style == hsRect)
            moveRect(TextRect, 3, 3);
        else if (Style == hsRoundRect)
            moveRect(TextRect, 5, 5);
        else
            moveRect(TextRect, (R - d) / 5 + 3, (B - d) / 5 + 3);
        break;
    }
    case hsNoseRect:
    case hsNoseRoundRect: {
        const TKitHintStyle bodyStyle = Style == hsNoseRoundRect ? hsRoundRect : hsRect;
        if (shadow) {
            const NoseRectPass s = noseRectShadow(Position, W, H, d);
            setShadowPass(Canvas, Look);
            plainShape(Canvas, bodyStyle, s.body);
            if (s.nose)
                Canvas.Polygon({s.base, s.tip, s.base + QPoint(30, 0)});
        }
        const NoseRectPass b = noseRectBody(Position, W, H, d);
        setBodyPass(Canvas, Look);
        plainShape(Canvas, bodyStyle, b.body);
        Canvas.Polygon({b.base, b.tip, b.base + QPoint(30, 0)});
        // The nose joins the body without a line between them.
        Canvas.Pen.Color = Look.Color;
        Canvas.MoveTo(b.base.x(), b.base.y());
        Canvas.LineTo(b.base.x() + 30, b.base.y());
        // Past the nose where it lies left or above.
        const bool noseLeft = Position == hpAboveRight || Position == hpBelowRight;
        const bool noseAbove = Position == hpBelowLeft || Position == hpBelowRight;
        moveRect(TextRect, noseLeft ? 19 : 4, noseAbove ? 19 : 4);
        break;
    }
    case hsNoseEllipse: {
        const NoseEllipse e = noseEllipse(Position, W, H, d);
        if (shadow) {
            setShadowPass(Canvas, Look);
            filledNoseEllipse(Canvas, e.shadow, e.angle, e.shadowTip, e.shadowNose);
        }
        setBodyPass(Canvas, Look);
        Canvas.Pen.Style = psClear;
        // The body is filled without a pen so that the arc and nose edges below can draw its
        // outline while leaving the nose's base open.
        filledNoseEllipse(Canvas, e.body, e.angle, e.tip, true);
        Canvas.Pen.Style = psSolid;
        const QPoint from = ellipsePoint(e.body, e.angle), to = ellipsePoint(e.body, e.angle + 25);
        // The long way round, leaving the nose's base open.
        Canvas.Arc(e.body, from, to);
        // The nose's two outer edges, from where the arc stops out to the tip and back.
        Canvas.Polyline({from, e.tip, to});
        switch (Position) {
        case hpAboveLeft:
            // For example, R 90, B 30 and d 6 move the text by (31, 11).
            moveRect(TextRect, (R - d) / 3 + 3, (B - d) / 3 + 3);
            break;
        case hpAboveRight: {
            const int w = TextRect.Width(), h = TextRect.Height();
            // Subtracting Left and Top turns a target position into an offset: the text is centred
            // in the window, 15 pixels right of and above the centre. For example, W 150 and text
            // width 90 put the text's left edge at 37.
            moveRect(TextRect, (W - w + 15) / 2 - TextRect.Left, (H - h - 15) / 2 - TextRect.Top);
            break;
        }
        case hpBelowLeft:
            moveRect(TextRect, (R - d) / 3 + 3, (B - d) / 3 + 18);
            break;
        case hpBelowRight:
            moveRect(TextRect, (R - d) / 3 + 3, (B - d) / 3 + 15);
            break;
        }
        break;
    }
    }
}

QImage KitHintShapeMask(TKitHintStyle Style, TKitHintPosition Position, const TKitHintLook &Look, QSize Size)
{
    // The same drawing in black on white: what stays white is not covered.
    QImage coverage(Size, QImage::Format_RGB32);
    coverage.fill(Qt::white);
    TKitHintLook black = Look;
    // All three colours are black, so both the shadow and the body mark their pixels. Through its
    // pattern, a tracing shadow marks only part of its area.
    black.Color = black.BorderColor = black.ShadowColor = clBlack;
    {
        TKitCanvas canvas(&coverage);
        // Only the shape matters here, so an empty text rectangle is passed and its moved result
        // is dropped.
        TKitRect text = KitRect(0, 0, 0, 0);
        KitDrawHintShape(canvas, Style, Position, black, text);
    }
    return coverage;
}
