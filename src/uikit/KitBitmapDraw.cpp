/*
 * Places an image in a destination rectangle according to flag bits. DrawBitmapFlags first works
 * out one or more target rectangles (centred, stretched with optional aspect keeping, tiled, or at
 * the top-left). It then clips the canvas to the destination and copies into each rectangle by
 * brush copy, through a mask (given, or built from a key colour), or plainly. DrawBitmap and
 * DrawBitmapClipped wrap it for whole images, the latter clipping to the rectangle moved by a
 * packed origin. FillGradient paints bands or nested shapes of a colour list, either directly
 * under a clip or through an off-screen buffer. Palette selection everywhere is gated by
 * KitPaletteAllowed.
 */
#include "uikit/KitBitmapDraw.h"

#include "uikit/KitApplication.h"
#include "uikit/KitBitmap.h"
#include "uikit/KitNumerics.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>

bool KitPaletteAllowed()
{
    // Without an application object, or with option bit 1 clear, the palette is always allowed;
    // otherwise it is allowed only on a display deeper than 8 bits, or when no primary screen
    // exists.
    if (!KitApplication || !(KitApplication->Options & 1))
        return true;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return !screen || screen->depth() > 8;
}

TKitColor KitImageTransparentColor(const QImage &Image)
{
    if (Image.isNull())
        return clNone;
    // Row height - 1 is the bottom row, so (0, height - 1) is the bottom-left pixel of the whole
    // image.
    return KitColorFromQColor(Image.pixelColor(0, Image.height() - 1));
}

namespace {
TKitRect movedBy(const TKitRect &r, int dx, int dy) { return KitRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

// The packed origin: signed 16-bit x and y.
QPoint unpackOrigin(quint32 origin) { return QPoint(qint16(origin & 0xFFFF), qint16(origin >> 16)); }

// The caller's clip narrowed to R.
void clipTo(TKitCanvas &canvas, const TKitRect &r)
{
    const QRegion area(r.ToQRect());
    // Intersecting rather than replacing keeps any clip the caller already set; with no clip, the
    // rectangle alone becomes the clip.
    canvas.SetClipRegion(canvas.HasClip() ? canvas.ClipRegion().intersected(area) : area);
}

// Source pixels of the transparent colour become black; the mask is white
// there and black elsewhere.
void makeTransparentMask(const QImage &source, const TKitRect &sourceRect, TKitColor color, QImage &image,
                         QImage &mask)
{
    image = source.copy(sourceRect.ToQRect()).convertToFormat(QImage::Format_RGB32);
    mask = QImage(image.size(), QImage::Format_RGB32);
    // Alpha is masked off on both sides, so a pixel matches the key by red, green and blue alone.
    const QRgb key = KitColorToQColor(color).rgb() & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        auto *mk = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const bool transparent = (px[x] & 0xFFFFFFu) == key;
            mk[x] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
            // Transparent pixels are made black so that the later OR copy of the picture leaves
            // the destination unchanged there.
            if (transparent)
                px[x] = 0xFF000000u;
        }
    }
}
} // namespace

void DrawBitmapFlags(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Source,
                     const TKitRect &SourceRect, quint16 Flags, TKitColor Color, const HKitPalette &Palette,
                     const QImage *Mask, TKitRect &Placed)
{
    const int W = SourceRect.Width(), H = SourceRect.Height();
    const int DW = DestRect.Width(), DH = DestRect.Height();
    const int left = DestRect.Left, top = DestRect.Top;

    QList<TKitRect> places;
    if (Flags & dfCenter) {
        // For example, DW = 100, W = 40 gives x = left + 30. A source wider than the destination
        // gives a negative offset, and the clip cuts both sides.
        const int x = (DW - W) / 2 + left, y = (DH - H) / 2 + top;
        places.append(KitRect(x, y, x + W, y + H));
        Placed = places.first();
    } else if (Flags & dfStretch) {
        TKitRect p = DestRect;
        // Both bits must be set for fitting; a single keep bit falls to one of the branches below.
        if ((Flags & dfFit) == dfFit) {
            ScaleRectToFit(KitRect(0, 0, W, H), DestRect, p);
        } else if ((Flags & dfKeepWidth) && W != 0) {
            // For example, DW = 200, W = 100, H = 50 gives a height of 100. The W != 0 test avoids
            // a division by zero.
            p.Bottom = p.Top + int(KitRound(double(DW) / W * H));
        } else if ((Flags & dfKeepHeight) && H != 0) {
            p.Right = p.Left + int(KitRound(double(DH) / H * W));
        }
        places.append(p);
        Placed = p;
    } else if (Flags & dfTile) {
        // Tiles that start inside the destination only; the clip below
        // cuts the last ones at its edges.
        if (W > 0 && H > 0)
            for (int r = 0; top + r * H < DestRect.Bottom; ++r)
                for (int c = 0; left + c * W < DestRect.Right; ++c)
                    places.append(KitRect(left + c * W, top + r * H, left + (c + 1) * W, top + (r + 1) * H));
        // Placed is the whole destination even when W or H is 0 and no tile was added.
        Placed = DestRect;
    } else {
        places.append(KitRect(left, top, left + W, top + H));
        Placed = places.first();
    }
    // Placed is already set here, so a caller gets the placement even when nothing is drawn.
    if (Source.isNull() || SourceRect.IsEmpty())
        return;

    // Whatever the placement, only the destination is painted: a centred
    // or offset bitmap larger than it and the last tiles are cut at its
    // edges.
    TKitCanvasSaver saver(Canvas);
    clipTo(Canvas, DestRect);
    if ((Flags & dfPalette) && KitPaletteAllowed()) {
        Canvas.SelectPalette(Palette, false);
        Canvas.RealizePalette();
    }

    if (Flags & dfBrushCopy) {
        Canvas.Brush.Color = Color;
        Canvas.Brush.Style = bsSolid;
        // The key is the bottom-left pixel of the whole source, not of SourceRect.
        const TKitColor key = KitImageTransparentColor(Source);
        for (const TKitRect &p : places)
            Canvas.BrushCopy(p, Source, SourceRect, key);
        return;
    }
    QImage maskImage, image;
    const QImage *mask = nullptr, *picture = &Source;
    TKitRect from = SourceRect;
    // dfMask without a Mask pointer falls through to the dfTransparentColor test, and without that
    // flag to a plain copy.
    if ((Flags & dfMask) && Mask) {
        mask = Mask;
    } else if (Flags & dfTransparentColor) {
        makeTransparentMask(Source, SourceRect, Color, image, maskImage);
        mask = &maskImage;
        picture = &image;
        // The built image and mask are already cropped to SourceRect, so copying starts at their
        // origin.
        from = KitRect(0, 0, W, H);
    }
    for (const TKitRect &p : places) {
        if (mask) {
            // The AND with the mask keeps the destination under white mask pixels and blackens it
            // elsewhere. The OR copy of the picture then fills the blackened pixels.
            Canvas.CopyMode = cmSrcAnd;
            Canvas.CopyRect(p, *mask, from);
            Canvas.CopyMode = cmSrcPaint;
            Canvas.CopyRect(p, *picture, from);
        } else {
            // The copy uses whatever copy mode the canvas already has.
            Canvas.CopyRect(p, *picture, from);
        }
    }
}

void DrawBitmap(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Bitmap, TKitRect &Placed,
                TKitColor Color, quint16 Flags)
{
    // Placed is cleared first, so a null image leaves an empty placement.
    Placed = TKitRect();
    if (Bitmap.isNull())
        return;
    const HKitPalette none;
    DrawBitmapFlags(Canvas, DestRect, Bitmap, KitRect(0, 0, Bitmap.width(), Bitmap.height()), Flags, Color, none,
                    nullptr, Placed);
}

void DrawBitmap(TKitCanvas &Canvas, const TKitRect &DestRect, const TKitBitmap &Bitmap, TKitRect &Placed,
                TKitColor Color, quint16 Flags)
{
    // An empty TKitBitmap becomes a null QImage, so the QImage overload returns at once with
    // Placed empty.
    DrawBitmap(Canvas, DestRect, Bitmap.isEmpty() ? QImage() : Bitmap.toImage(), Placed, Color, Flags);
}

void DrawBitmapClipped(TKitCanvas &Canvas, const TKitRect &DestRect, const QImage &Bitmap, quint32 Origin,
                       TKitColor Color, quint16 Flags)
{
    if (Bitmap.isNull())
        return;
    TKitCanvasSaver saver(Canvas);
    const QPoint o = unpackOrigin(Origin);
    // The clip is DestRect shifted by the origin, while drawing still targets the unshifted
    // DestRect. DrawBitmapFlags then narrows this clip to DestRect, so only the overlap is
    // painted.
    clipTo(Canvas, movedBy(DestRect, o.x(), o.y()));
    if (!KitPaletteAllowed())
        Flags &= ~dfPalette;
    TKitRect placed;
    DrawBitmap(Canvas, DestRect, Bitmap, placed, Color, Flags & ~dfClip);
}

namespace {
// The shapes of one gradient, relative to (ox, oy), on a canvas whose brush
// is solid and pen clear.
void paintGradient(TKitCanvas &c, int ox, int oy, int W, int H, TKitGradientStyle style,
                   const QList<TKitColor> &colors)
{
    const int N = int(colors.size());
    if (style == gstHorizontal) {
        for (int i = 0; i < N; ++i) {
            c.Brush.Color = colors[i];
            // Vertical strips from left to right; for example, W = 90 and N = 3 give strips
            // starting at 0, 30 and 60.
            c.FillRect(KitRect(ox + MulDiv(i, W, N), oy, ox + MulDiv(i + 1, W, N), oy + H));
        }
        return;
    }
    // The largest shape is meant to cover the whole rectangle; the largest
    // ellipse misses the corner pixels, which show its colour all the same.
    c.Brush.Color = colors[N - 1];
    // The last colour is laid down under everything first. The loop then draws shapes from the
    // largest (i = N - 1, sx = W) down to the smallest, so colour 0 ends on top as the innermost
    // shape.
    c.FillRect(KitRect(ox, oy, ox + W, oy + H));
    const int cx = W / 2, cy = H / 2;
    for (int i = N - 1; i >= 0; --i) {
        c.Brush.Color = colors[i];
        const int sx = MulDiv(i + 1, W, N), sy = MulDiv(i + 1, H, N);
        auto rect = [&](int l, int t, int r, int b) { c.Rectangle(KitRect(ox + l, oy + t, ox + r, oy + b)); };
        auto poly = [&](std::initializer_list<QPoint> pts) {
            QList<QPoint> list;
            for (const QPoint &p : pts)
                list.append(p + QPoint(ox, oy));
            c.Polygon(list);
        };
        switch (style) {
        case gstVertical:
            // Horizontal bands from top to bottom; they do not overlap, so drawing them in reverse
            // order changes nothing.
            c.FillRect(KitRect(ox, oy + MulDiv(i, H, N), ox + W, oy + MulDiv(i + 1, H, N)));
            break;
        case gstSquare: {
            const int hx = sx / 2, hy = sy / 2;
            // A rectangle centred on (cx, cy) that reaches 2 pixels past its half-sizes; for
            // example, W = H = 100, N = 2, i = 0 gives (25, 25, 77, 77).
            rect(cx - hx, cy - hy, cx + hx + 2, cy + hy + 2);
            break;
        }
        case gstElliptic: {
            // Dividing by 1.4 lets the largest ellipse almost reach the corners: (W/2)/(W/1.4) =
            // 0.7, and 0.7² + 0.7² = 0.98 < 1.
            const int rx = int(KitRound(sx / 1.4)), ry = int(KitRound(sy / 1.4));
            c.Ellipse(KitRect(ox + cx - rx, oy + cy - ry, ox + cx + rx, oy + cy + ry));
            break;
        }
        case gstTopLeft:
            // The corner styles anchor each rectangle at that corner and reach 1 pixel past the
            // far edges.
            rect(0, 0, sx + 1, sy + 1);
            break;
        case gstTopRight:
            rect(W - sx, 0, W + 1, sy + 1);
            break;
        case gstBottomLeft:
            rect(0, H - sy, sx + 1, H + 1);
            break;
        case gstBottomRight:
            rect(W - sx, H - sy, W + 1, H + 1);
            break;
        case gstTopLeftDiagonal:
            // A parallelogram hanging from the top edge; its parts outside the rectangle are cut
            // by the clip or by the buffer's edges.
            poly({QPoint(0, 0), QPoint(2 * sx, 0), QPoint(0, 2 * sy + 1), QPoint(-2 * sx, 2 * sy + 1)});
            break;
        case gstTopRightDiagonal:
            poly({QPoint(W + 1, 0), QPoint(W + 1 - 2 * sx, 0), QPoint(W + 1, 2 * sy), QPoint(W + 1 + 2 * sx, 2 * sy)});
            break;
        // Any other style leaves only the fill with the last colour.
        default:
            break;
        }
    }
}
} // namespace

void FillGradient(TKitCanvas &Canvas, const TKitRect &Rect, TKitGradientStyle Style, quint32 Origin,
                  quint16 Flags, const HKitPalette &Palette, const QList<TKitColor> &Colors)
{
    // An empty colour list returns here, before paintGradient could index colors[N - 1].
    if (Colors.isEmpty() || Rect.IsEmpty())
        return;
    const int W = Rect.Width(), H = Rect.Height();
    const bool palette = (Flags & dfPalette) && KitPaletteAllowed();
    TKitCanvasSaver saver(Canvas);
    if (Flags & dfClip) {
        const QPoint o = unpackOrigin(Origin);
        clipTo(Canvas, movedBy(Rect, o.x(), o.y()));
    }
    if (Flags & dfBuffer) {
        // The buffer has the rectangle's size with shapes drawn at (0, 0), so shapes that
        // overshoot are cut by the buffer's own edges.
        QImage buffer(W, H, QImage::Format_RGB32);
        buffer.fill(Qt::black);
        {
            // The buffer canvas lives only in this scope, so it is gone before the buffer is
            // copied out.
            TKitCanvas b(&buffer);
            b.Brush.Style = bsSolid;
            b.Pen.Style = psClear;
            if (palette)
                b.SelectPalette(Palette, false);
            paintGradient(b, 0, 0, W, H, Style, Colors);
        }
        if (palette)
            Canvas.SelectPalette(Palette, false);
        Canvas.CopyMode = cmSrcCopy;
        // One copy with cmSrcCopy replaces the rectangle outright.
        Canvas.CopyRect(Rect, buffer, KitRect(0, 0, W, H));
        return;
    }
    // The shapes reach past the rectangle (the ellipses cover its corners):
    // they are cut at its edges.
    clipTo(Canvas, Rect);
    if (palette) {
        Canvas.SelectPalette(Palette, false);
        Canvas.RealizePalette();
    }
    // The brush is reset and the pen cleared so the shapes have no outline; paintGradient changes
    // only the brush colour.
    Canvas.Brush = TKitCanvasBrush();
    Canvas.Pen.Style = psClear;
    paintGradient(Canvas, Rect.Left, Rect.Top, W, H, Style, Colors);
}

void SizeAndFillBitmap(TKitBitmap &Bitmap, const TKitRect &Rect, TKitColor Color)
{
    if (Rect.IsEmpty())
        return;
    // The bitmap keeps its pixel format; an empty Rect leaves it untouched.
    Bitmap.setSize(Rect.Width(), Rect.Height());
    Bitmap.fill(KitColorToQColor(Color).rgb());
}

void GrabScreen(TKitBitmap &Bitmap, const TKitRect &Rect)
{
    if (Rect.IsEmpty())
        return;
    // The resize happens before the screen test. With no primary screen, the bitmap keeps its new
    // size, its old pixels in the shared area and black new pixels.
    Bitmap.setSize(Rect.Width(), Rect.Height());
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QImage shot = screen->grabWindow(0, Rect.Left, Rect.Top, Rect.Width(), Rect.Height()).toImage();
    // The loops are bounded by both sizes, so a smaller grab leaves the remaining pixels as they
    // were. setPixel picks the nearest table entry on an indexed bitmap.
    for (int y = 0; y < Bitmap.height() && y < shot.height(); ++y)
        for (int x = 0; x < Bitmap.width() && x < shot.width(); ++x)
            Bitmap.setPixel(x, y, shot.pixel(x, y));
}
