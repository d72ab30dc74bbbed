#pragma once
// Placing bitmaps in rectangles (centred, stretched, tiled; transparent by
// colour, by mask or by brush copy), painting gradients, and two small
// bitmap helpers.
//
// Every routine here draws only inside its destination rectangle (and
// inside the canvas's clip) and leaves the canvas's clip, colours and copy
// mode as it found them.

#include "uikit/KitCanvas.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitGraph.h"

#include <QImage>
#include <QList>

class TKitBitmap;

// Drawing flags.
constexpr quint16 dfClip = 1;               // gradient: also clip to the packed origin's rectangle
constexpr quint16 dfBuffer = 4;             // gradient: paint into a temporary bitmap first
constexpr quint16 dfCenter = 8;             // bitmap centred at its own size
constexpr quint16 dfStretch = 16;           // bitmap stretched to the destination
constexpr quint16 dfTile = 32;              // destination tiled with the bitmap
constexpr quint16 dfTransparentColor = 64;  // pixels of the given colour stay unpainted
constexpr quint16 dfBrushCopy = 128;        // the bitmap's own transparent colour shows the given colour
constexpr quint16 dfMask = 256;             // transparent where the given mask is white
constexpr quint16 dfKeepHeight = 512;       // with dfStretch: height fills, width follows
constexpr quint16 dfKeepWidth = 1024;       // with dfStretch: width fills, height follows
constexpr quint16 dfFit = dfKeepHeight | dfKeepWidth;  // with dfStretch: fit inside, aspect kept
constexpr quint16 dfPalette = 4096;         // select and realize the palette first

// Whether dfPalette selects the palette: not when the application's first
// option flag is set and the display has at most 8 bits per pixel.
bool KitPaletteAllowed();

// The class library's automatic transparent colour of a bitmap: its
// bottom-left pixel.
TKitColor KitImageTransparentColor(const QImage &Image);

// SourceRect of Source placed in DestRect by Flags:
//   dfCenter   centred at the source's size;
//   dfStretch  stretched to DestRect (dfFit, dfKeepWidth, dfKeepHeight keep
//              the aspect ratio);
//   dfTile     repeated from DestRect's top-left, cut at its edges;
//   otherwise  at DestRect's top-left at the source's size.
// Transparency: dfBrushCopy (the source's own transparent colour shows
// Color), dfMask with Mask (black-and-white, white = transparent),
// dfTransparentColor (pixels of Color stay unpainted), else a plain copy
// with the canvas's copy mode.  Placed receives the covered rectangle
// (DestRect when tiling).
void DrawBitmapFlags(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Source,
                     const TKitRect &SourceRect, quint16 Flags, TKitColor Color, const HKitPalette &Palette,
                     const QImage *Mask, TKitRect &Placed);

// The whole of Bitmap through DrawBitmapFlags; an empty bitmap draws
// nothing and places nothing.
void DrawBitmap(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Bitmap, TKitRect &Placed,
                TKitColor Color, quint16 Flags);
void DrawBitmap(TKitCanvas &Canvas, const TKitRect &DestRect, const TKitBitmap &Bitmap, TKitRect &Placed,
                TKitColor Color, quint16 Flags);

// DrawBitmap clipped to DestRect moved by Origin (x in the low, y in the
// high 16 bits; 0 for none), with the palette rule applied.
void DrawBitmapClipped(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Bitmap, quint32 Origin,
                       TKitColor Color, quint16 Flags);

// Paints Colors over Rect in Style: bands for the two linear styles,
// shrinking shapes (later colours on top) for the others.  Only Rect is
// painted; with dfClip also only the clip of DrawBitmapClipped.
void FillGradient(TKitCanvas &Canvas, const TKitRect &Rect, TKitGradientStyle Style, quint32 Origin,
                  quint16 Flags, const HKitPalette &Palette, const QList<TKitColor> &Colors);

// Bitmap takes Rect's size and is filled with Color (a non-empty Rect only).
void SizeAndFillBitmap(TKitBitmap &Bitmap, const TKitRect &Rect, TKitColor Color);
// Bitmap takes Rect's size and receives the screen at Rect's top-left.
void GrabScreen(TKitBitmap &Bitmap, const TKitRect &Rect);
