#pragma once
// The geometry of the kit's shaped hints: how large a hint window is for
// its text, where it goes next to the point it belongs to, and how its
// shadow, body and nose are drawn.  No window is needed; the shape hint
// window (KitShapeHint.h) runs these steps in order:
//
//     int wrap = KitHintWrapWidth(MaxWidth, screen.width());
//     TKitRect r = KitRect(0, 0, wrap, 0);   // measured: (0, 0, w, h)
//     ...
//     TKitRect window = r;
//     KitGrowHintRect(Style, Depth, window);
//     QPoint at;
//     Position = KitPlaceHint(P, window.Width(), window.Height(), screen, Position, at);
//     TKitRect text = r;
//     KitDrawHintShape(canvas, Style, Position, look, text);

#include "uikit/KitCanvas.h"
#include "uikit/KitColors.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitGraph.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QStringList>

// Where the hint lies from the point it belongs to.
enum TKitHintPosition : quint8 { hpAboveLeft, hpAboveRight, hpBelowLeft, hpBelowRight };
// The hint's outline; the "Nose" shapes add a pointer towards the point.
enum TKitHintStyle : quint8 { hsRect, hsRoundRect, hsEllipse, hsNoseRect, hsNoseRoundRect, hsNoseEllipse };

const QStringList &KitHintPositionNames();
const QStringList &KitHintStyleNames();

// The width the text wraps at: MaxWidth pixels, or for a negative MaxWidth
// -n the screen's width divided by n; never below 1.
int KitHintWrapWidth(int MaxWidth, int ScreenWidth);

// Grows the measured text rectangle (0, 0, w, h) at its right and bottom
// to the window the shape and its shadow of Depth pixels need.
void KitGrowHintRect(TKitHintStyle Style, int Depth, TKitRect &Rect);

// The top-left corner of a W x H window placed at Position from P, trying
// the positions in turn from the given one until the window lies inside
// the screen (0, 0, Screen).  Returns the position taken: the first that
// fits, or the fourth tried when none does.
TKitHintPosition KitPlaceHint(QPoint P, int W, int H, QSize Screen, TKitHintPosition Position, QPoint &TopLeft);
// The window's top-left corner at Position from P, without trying others.
QPoint KitHintOffset(QPoint P, int W, int H, TKitHintPosition Position);

// The colours of a hint's shape.
struct TKitHintLook {
    TKitColor Color = clInfoBk;        // body
    TKitColor BorderColor = clBlack;   // outline
    TKitColor ShadowColor = clBtnShadow;
    TKitShadowStyle ShadowStyle = hssSolid;
    int Depth = 6;                     // shadow offset; the body is this much smaller
};

// Draws the shadow and then the body of Style at Position into the whole
// canvas (its width and height are the window's) and moves TextRect, the
// measured text rectangle (0, 0, w, h), to where the text goes inside the
// body.  A tracing shadow darkens what the canvas already shows.
void KitDrawHintShape(TKitCanvas &Canvas, TKitHintStyle Style, TKitHintPosition Position, const TKitHintLook &Look,
                      TKitRect &TextRect);

// Where the shape covers its window: a mask of Size, set (black) where the
// body or the shadow draws; a tracing shadow covers only its dark pixels.
QImage KitHintShapeMask(TKitHintStyle Style, TKitHintPosition Position, const TKitHintLook &Look, QSize Size);
