#pragma once
// The kit's one text painter, Draw3DText, which draws a text with the effect
// of a 3D caption (sunken, raised, shadowed, outlined, extruded; turned for
// an FX caption), and the routines that measure such a text and place it.
//
//     TKit3DCaption font3D;
//     font3D.SetStyle(tdRaised);
//     canvas.Font = font;
//     canvas.FontColor = clBtnText;
//     Draw3DText(canvas, QStringLiteral("Zeile: 1"), &font3D, nullptr,
//                dsfEnabled | dsfClip, DT_SINGLELINE | DT_VCENTER, rect);

#include "uikit/Kit3DCaption.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitGraph.h"

#include <QFont>
#include <QString>

// The painting control's state, a set of these bits.
enum TKitDrawStateFlag : quint8 {
    dsfEnabled = 2,         // the control is enabled
    dsfSunkenDisabled = 4,  // disabled text is drawn sunken under dsAuto
    dsfClip = 8,            // clip to the rectangle
};
using TKitDrawState = quint8;

// Extra width and height the caption's effect needs: L for sunken and
// raised, L + S for the four styles with both depths, S for shadow,
// outline and the extrusions, 0 without a caption or effect.
int Kit3DExtent(const TKit3DCaption *Caption);
// The extra width the width routines add: as Kit3DExtent, but nothing for
// outline and the extrusions.
int Kit3DWidthExtent(const TKit3DCaption *Caption);

// Draws Text in Rect with Caption's effect (without a caption: once, in the
// canvas's font and colour).  The text colour is the canvas's font colour,
// or its brush colour for the two PColor styles, or clGrayText for a
// disabled control.  With dsfClip the text is clipped to ClipRect (or
// Rect) inside the canvas's own clip.  The canvas's clip, font, colours and
// spacing are the caller's again afterwards.
void Draw3DText(TKitCanvas &Canvas, const QString &Text, const TKit3DCaption *Caption, const TKitRect *ClipRect,
                TKitDrawState State, quint32 Flags, const TKitRect &Rect);

// The rectangle Text needs in Font with Caption's effect, grown by
// (Border + 1) × 2 at right and bottom.  Rect's left and top stay; its width
// is the break width with WordWrap.  An empty text (and "&" with
// ShowAccelChar) measures like " ".  For a turned FX caption Rect becomes
// the turned text's bounding box from (0, 0) and the caption's PosX and
// PosY receive where the text starts inside it; an FX caption with angle 0
// gets both set to 0.  Measures on Canvas, whose font is left as it was.
void CalcTextRectOnCanvas(TKitCanvas &Canvas, const QString &Text, TKit3DCaption *Caption, quint32 Flags,
                          int Border, bool ShowAccelChar, bool WordWrap, const QFont &Font, TKitRect &Rect);
// The same on the kit's measuring device.
void CalcTextRect(const QString &Text, TKit3DCaption *Caption, TKitRect &Rect, quint32 Flags, int Border,
                  bool ShowAccelChar, bool WordWrap, const QFont &Font);
// Measures Text (Border 0, break width one pixel less than Rect's) and
// places the result in Rect by Alignment.
void CalcAlignedTextRect(TKitAlignment Alignment, const QString &Text, TKit3DCaption *Caption, TKitRect &Result,
                         quint32 Flags, bool ShowAccelChar, bool WordWrap, const QFont &Font, const TKitRect &Rect);

// The width of Text in Font with Caption's spacing and width extent; 0
// without a caption.
int Text3DWidth(const QString &Text, const TKit3DCaption *Caption, const QFont &Font);
// The width of "W" plus the width extent (no spacing); 0 without a caption.
int Char3DWidth(const TKit3DCaption *Caption, const QFont &Font);

// Each channel c0 + (c1 - c0) × K / N to the nearest integer (halves away
// from zero), system colours resolved first; N = 0 gives C0.
TKitColor BlendColor(TKitColor C0, TKitColor C1, int K, int N);
