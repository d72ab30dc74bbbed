#pragma once
// The kit's drawing layer: a canvas over a QPainter that keeps the pixel
// rules the kit's drawing routines are written for.
//
// - Rectangles are TKitRect: Right and Bottom lie just outside.
// - Nothing is antialiased; shapes and text land on whole pixels.
// - Lines (LineTo, Polyline, Polygon outlines) leave out their last point.
// - Rectangle and Ellipse with a clear pen fill one pixel less at the right
//   and bottom (the outline they would have had is not painted).
// - Edges (DrawEdge) are drawn by the canvas itself in the classic button
//   colours of the kit's system colour table, one pixel per edge ring.
// - Text goes through DrawText with the DT_ alignment, break and prefix
//   flags, or TextOut at a point, turned by FontEscapement.
// - Blits take a raster operation (CopyMode); masks are black-and-white
//   images, white where the image is transparent.
// - Palettes are accepted and ignored: everything is drawn in true colour.
//
// A canvas draws into a QImage (also the rows of a TKitBitmap) or any other
// QPaintDevice (a widget in its paint event).  A canvas made without a
// device measures text like the screen and draws nothing.
//
//     QImage image(40, 20, QImage::Format_RGB32);
//     TKitCanvas canvas(&image);
//     canvas.Brush.Color = clBtnFace;
//     canvas.FillRect(KitRect(0, 0, 40, 20));
//     TKitRect r = KitRect(0, 0, 40, 20);
//     canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);  // r now 1 pixel smaller

#include "uikit/KitColors.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitGraph.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;
class TKitBitmap;

enum TKitBrushStyle : quint8 {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross,
};
const QStringList &KitBrushStyleNames();

enum TKitPenStyle : quint8 { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How lines and shape fills meet what is there: pmCopy paints over it,
// pmMask keeps only the bits both have (a light pattern darkens what lies
// below it, white leaves it as it was).
enum TKitPenMode : quint8 { pmCopy, pmMask };

struct TKitCanvasPen {
    TKitColor Color = clBlack;
    int Width = 1;
    TKitPenStyle Style = psSolid;
    TKitPenMode Mode = pmCopy;
};

// Brush: a colour and style, or a pattern image (tiled from the device's
// origin) when Bitmap is not null.  Hatch gaps show the canvas's BkColor.
struct TKitCanvasBrush {
    TKitColor Color = clWhite;
    TKitBrushStyle Style = bsSolid;
    QImage Bitmap;
};

// Raster operations of the blits.
enum TKitCopyMode : quint32 {
    cmBlackness = 0x00000042,
    cmDstInvert = 0x00550009,
    cmMergePaint = 0x00BB0226,
    cmNotSrcCopy = 0x00330008,
    cmNotSrcErase = 0x001100A6,
    cmSrcAnd = 0x008800C6,
    cmSrcCopy = 0x00CC0020,
    cmSrcErase = 0x00440328,
    cmSrcInvert = 0x00660046,
    cmSrcPaint = 0x00EE0086,
    cmWhiteness = 0x00FF0062,
};

// DrawText flags.
constexpr quint32 DT_TOP = 0x0;
constexpr quint32 DT_LEFT = 0x0;
constexpr quint32 DT_CENTER = 0x1;
constexpr quint32 DT_RIGHT = 0x2;
constexpr quint32 DT_VCENTER = 0x4;
constexpr quint32 DT_BOTTOM = 0x8;
constexpr quint32 DT_WORDBREAK = 0x10;
constexpr quint32 DT_SINGLELINE = 0x20;
constexpr quint32 DT_EXPANDTABS = 0x40;
constexpr quint32 DT_TABSTOP = 0x80;
constexpr quint32 DT_NOCLIP = 0x100;
constexpr quint32 DT_EXTERNALLEADING = 0x200;
constexpr quint32 DT_CALCRECT = 0x400;
constexpr quint32 DT_NOPREFIX = 0x800;
constexpr quint32 DT_INTERNAL = 0x1000;
constexpr quint32 DT_EDITCONTROL = 0x2000;
constexpr quint32 DT_PATH_ELLIPSIS = 0x4000;
constexpr quint32 DT_END_ELLIPSIS = 0x8000;
constexpr quint32 DT_MODIFYSTRING = 0x10000;
constexpr quint32 DT_RTLREADING = 0x20000;
constexpr quint32 DT_WORD_ELLIPSIS = 0x40000;
constexpr quint32 DT_HIDEPREFIX = 0x100000;

// DrawEdge: edge kinds and flags.
constexpr quint32 BDR_RAISEDOUTER = 0x1;
constexpr quint32 BDR_SUNKENOUTER = 0x2;
constexpr quint32 BDR_RAISEDINNER = 0x4;
constexpr quint32 BDR_SUNKENINNER = 0x8;
constexpr quint32 EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr quint32 EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr quint32 EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr quint32 EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr quint32 BF_LEFT = 0x1;
constexpr quint32 BF_TOP = 0x2;
constexpr quint32 BF_RIGHT = 0x4;
constexpr quint32 BF_BOTTOM = 0x8;
constexpr quint32 BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr quint32 BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr quint32 BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr quint32 BF_MIDDLE = 0x800;
constexpr quint32 BF_SOFT = 0x1000;
constexpr quint32 BF_ADJUST = 0x2000;
constexpr quint32 BF_FLAT = 0x4000;
constexpr quint32 BF_MONO = 0x8000;

class TKitCanvas
{
public:
    // Draws into Device (a QImage, a widget in its paint event, ...).
    explicit TKitCanvas(QPaintDevice *Device);
    // Draws straight into the rows of a 24- or 32-bit bitmap; a canvas
    // over an indexed bitmap draws nothing.
    explicit TKitCanvas(TKitBitmap &Bitmap);
    // Measures like the screen; draws nothing.
    TKitCanvas();
    ~TKitCanvas();
    TKitCanvas(const TKitCanvas &) = delete;
    TKitCanvas &operator=(const TKitCanvas &) = delete;

    QPaintDevice *Device() const { return device_; }
    // The image drawn into, when the device is one (nullptr otherwise).
    QImage *Image() const { return image_; }
    bool CanDraw() const { return device_ != nullptr; }
    int Width() const;
    int Height() const;
    // Ends the painter so that the device can be used elsewhere; the next
    // drawing call opens it again.
    void Flush();

    TKitCanvasPen Pen;
    TKitCanvasBrush Brush;
    QFont Font;
    TKitColor FontColor = clWindowText;
    // Turns TextOut (not DrawText) about its origin, in tenths of degrees
    // counter-clockwise.
    int FontEscapement = 0;
    // Background colour: hatch gaps, and the colour a mask treats as
    // transparent.
    TKitColor BkColor = clWhite;
    // Extra pixels after each character.
    int CharacterExtra = 0;
    TKitCopyMode CopyMode = cmSrcCopy;
    QPoint PenPos;

    // Clipping: a region in device coordinates, or none.
    bool HasClip() const { return clip_.has_value(); }
    QRegion ClipRegion() const { return clip_.value_or(QRegion()); }
    void SetClipRect(const TKitRect &R);
    void SetClipRegion(const QRegion &Region);
    void RemoveClip();

    // Everything a drawing routine may change: clip, font, colours, pen,
    // brush, spacing, copy mode.  A routine saves it first and puts it back
    // when it is done.
    struct State {
        std::optional<QRegion> Clip;
        TKitCanvasPen Pen;
        TKitCanvasBrush Brush;
        QFont Font;
        TKitColor FontColor;
        int FontEscapement;
        TKitColor BkColor;
        int CharacterExtra;
        TKitCopyMode CopyMode;
    };
    State SaveState() const;
    void RestoreState(const State &S);

    // --- shapes
    void FillRect(const TKitRect &R);   // with the brush
    void FrameRect(const TKitRect &R);  // one pixel in the brush colour
    void Rectangle(const TKitRect &R);
    void Ellipse(const TKitRect &R);
    // A rectangle whose corners are quarters of a CornerWidth x CornerHeight
    // ellipse.
    void RoundRect(const TKitRect &R, int CornerWidth, int CornerHeight);
    // The outline of the ellipse in R counter-clockwise from where the ray
    // from its centre through Start meets it to where the ray through End
    // does; the same point twice draws the whole ellipse.
    void Arc(const TKitRect &R, QPoint Start, QPoint End);
    void Polygon(const QList<QPoint> &Points);
    void Polyline(const QList<QPoint> &Points);
    void MoveTo(int X, int Y) { PenPos = QPoint(X, Y); }
    void LineTo(int X, int Y);
    // -1 where nothing can be read (no image, outside it).
    TKitColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TKitColor Color);

    // --- text
    // The font the canvas measures and draws with (spacing applied).
    QFont EffectiveFont() const;
    QSize TextExtent(const QString &Text) const;
    int TextWidth(const QString &Text) const { return TextExtent(Text).width(); }
    int TextHeight(const QString &Text) const { return TextExtent(Text).height(); }
    // The text with its cell's top-left at (X, Y), turned by FontEscapement;
    // the brush fills the cell unless it is clear.
    void TextOut(int X, int Y, const QString &Text);
    // Lays out Text in R by the DT_ flags and draws it (clipped to R unless
    // DT_NOCLIP).  With DT_CALCRECT nothing is drawn and R becomes the
    // rectangle the text needs (its width kept as the break width with
    // DT_WORDBREAK).  Returns the text's height.
    int DrawText(const QString &Text, TKitRect &R, quint32 Flags);

    // Between BeginPath and EndPath text is not drawn but collected as
    // outlines; StrokePath draws them with the pen.
    void BeginPath();
    void EndPath();
    void StrokePath();

    // --- edges
    // Draws the edge kinds (BDR_, EDGE_) on the sides of R named by the BF_
    // flags; with BF_ADJUST R shrinks by the drawn rings on those sides.
    bool DrawEdge(TKitRect &R, quint32 Edge, quint32 Flags);

    // --- images
    // SourceRect of Source onto Dest with CopyMode, stretched (nearest
    // pixel) when the sizes differ.
    void CopyRect(const TKitRect &Dest, const QImage &Source, const TKitRect &SourceRect);
    void CopyRect(const TKitRect &Dest, TKitCanvas &Source, const TKitRect &SourceRect);
    // As CopyRect with cmSrcCopy, the pixels of colour Transparent
    // replaced by the brush colour.
    void BrushCopy(const TKitRect &Dest, const QImage &Source, const TKitRect &SourceRect, TKitColor Transparent);
    void Draw(int X, int Y, const QImage &Image);

    // Palettes change nothing here.
    void SelectPalette(const HKitPalette &, bool) {}
    void RealizePalette() {}

private:
    QPainter *painter();
    // The painter with the pen set for outlines; nullptr for a clear pen.
    QPainter *outlinePainter();
    void line(QPoint a, QPoint b, bool last);
    void fillWithBrush(const QRegion &area);
    void fillWithBrush(const QRect &area);
    void fillPath(const QPainterPath &path);
    void textCell(QPainter &p, QPoint origin, const QString &text, int underline);

    QPaintDevice *device_ = nullptr;
    QImage *image_ = nullptr;
    std::unique_ptr<QImage> ownImage_;
    std::unique_ptr<QPainter> painter_;
    // The clip and transform painter() last gave the painter; they are set
    // again only when they differ (or something else changed them).
    std::optional<QRegion> painterClip_;
    bool painterClipKnown_ = false;
    bool painterTransformed_ = true;
    std::optional<QRegion> clip_;
    bool inPath_ = false;
    QPainterPath path_;
};

// Saves a canvas's drawing state and puts it back when it goes.
class TKitCanvasSaver
{
public:
    explicit TKitCanvasSaver(TKitCanvas &C) : c_(C), s_(C.SaveState()) {}
    ~TKitCanvasSaver() { c_.RestoreState(s_); }
    TKitCanvasSaver(const TKitCanvasSaver &) = delete;
    TKitCanvasSaver &operator=(const TKitCanvasSaver &) = delete;

private:
    TKitCanvas &c_;
    TKitCanvas::State s_;
};

// The device the kit measures on when it has no canvas (the screen).
QPaintDevice *KitMeasureDevice();

// Whether DrawText puts Text (one plain line) in Font together from glyphs
// shaped once per character and pair instead of laying it out: printable
// Latin-1 characters of the font's primary face, drawn left to right, no
// pair of them shaping otherwise than into its two single glyphs.
bool KitComposesText(const QString &Text, const QFont &Font, QPaintDevice *Device);
// Where DrawText's pictures of two such lines (either may be empty) drawn
// left-aligned at the same place in Font on Device differ: the columns
// [Left, Right) from that place, every other pixel the same in both
// (Left >= Right: none).  False unless both lines are put together so.
bool KitTextDifferingColumns(const QString &Old, const QString &New, const QFont &Font, QPaintDevice *Device,
                             int &Left, int &Right);
