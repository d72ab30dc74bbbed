/*
 * Computes and paints the frames that kit controls draw around themselves. Free routines paint the
 * separate pieces: bevel rings, a drop shadow, and system-style edges. TKitBevel holds the
 * settings and caches the frame thickness in Change. ClientRect and PaintBevel read that cached
 * value, so they reflect the settings only after the Change that follows a write. PaintBevel draws
 * from the outside in, shrinking one working rectangle after each piece, and returns the rectangle
 * that is left.
 */
#include "uikit/KitBevel.h"

// Gives the thickness of a TKitBorderStyle as drawn by DrawStandardBorder. CalcBevelExtend uses it
// to reserve room in bmStandard mode.
int StandardBorderWidth(TKitBorderStyle Style)
{
    switch (Style) {
    case lsNone:
        return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered:
        return 1;
    default:
        return 2;
    }
}

namespace {
// Moves all four sides inward by n. A negative n grows the rectangle.
TKitRect shrunk(const TKitRect &r, int n) { return KitRect(r.Left + n, r.Top + n, r.Right - n, r.Bottom - n); }
} // namespace

// Returns whether anything was drawn. R is shrunk only when it returns true, so callers can chain
// rings on the same R.
bool DrawBevelRing(TKitCanvas &Canvas, TKitRect &R, TKitBevelStyle Style, int Width, TKitColor Dark,
                   TKitColor Light)
{
    if (Width == 0 || Style == bvNone || Style == bvShadow)
        return false;
    TKitColor A = clBlack, B = clBlack;  // bottom-right, top-left
    // The lowered styles put Light at the bottom-right and Dark at the top-left, and the raised
    // styles do the reverse. Any other style keeps both colours black.
    if (Style == bvLowered || Style == bvFrameLowered) {
        A = Light;
        B = Dark;
    } else if (Style == bvRaised || Style == bvFrameRaised) {
        A = Dark;
        B = Light;
    }
    const int l = R.Left, t = R.Top, r = R.Right, bottom = R.Bottom;
    // Frame styles draw two outlines per pixel of width. One is offset one pixel from the
    // top-left, and the other stops one pixel short of the bottom-right. The second outline is
    // painted over the first, so each side shows two tones. This is why the ring costs Width + 1.
    if (Style == bvFrameLowered || Style == bvFrameRaised) {
        Canvas.Brush.Style = bsSolid;
        // For Width 2, the i = 0 pass draws outlines (l+1, t+1, r, bottom) and (l, t, r-1,
        // bottom-1). The i = 1 pass moves each of them one more pixel inward.
        for (int i = 0; i < Width; ++i) {
            Canvas.Brush.Color = A;
            Canvas.FrameRect(KitRect(l + i + 1, t + i + 1, r, bottom));
            Canvas.Brush.Color = B;
            Canvas.FrameRect(KitRect(l, t, r - i - 1, bottom - i - 1));
        }
        R = shrunk(R, Width + 1);
        return true;
    }
    // b is the last row inside R, because Bottom is exclusive, as the r - 1 on the right edge also
    // shows.
    const int b = bottom - 1;
    // A one-pixel ring is drawn with two polylines. B runs from the bottom-left up to the
    // top-right, and A runs down the right side and back along the bottom. The corners where they
    // meet get A.
    if (Width == 1) {
        Canvas.Pen.Width = 1;
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Color = B;
        Canvas.Polyline({QPoint(l, b), QPoint(l, t), QPoint(r - 1, t)});
        Canvas.Pen.Color = A;
        Canvas.Polyline({QPoint(r - 1, t), QPoint(r - 1, b), QPoint(l, b)});
        R = shrunk(R, 1);
        return true;
    }
    // For wider rings, two filled polygons meet along the diagonals between the outer corners and
    // the inner rectangle I. The pen is cleared so no outline bleeds past the band.
    Canvas.Pen.Style = psClear;
    Canvas.Brush.Style = bsSolid;
    const TKitRect I = KitRect(l + Width, t + Width, r - Width, b - Width);
    Canvas.Brush.Color = A;
    // Bottom-right band in A. It runs from the outer bottom-left corner, along I's bottom and
    // right sides, to the outer top-right corner. It uses b + 1 and r so it covers the last row
    // and column.
    Canvas.Polygon({QPoint(l, b + 1), QPoint(I.Left, I.Bottom), QPoint(I.Right, I.Bottom), QPoint(I.Right, I.Top),
                    QPoint(r, t), QPoint(r, b + 1)});
    // Top-left band in B. It stops one pixel short on the right and bottom so it does not cover
    // the A band.
    Canvas.Brush.Color = B;
    Canvas.Polygon({QPoint(l, b), QPoint(I.Left, I.Bottom), QPoint(I.Left, I.Top), QPoint(I.Right - 1, I.Top),
                    QPoint(r - 1, t), QPoint(l, t)});
    R = shrunk(R, Width);
    return true;
}

// Paints the shadow on the caller's brush, without a pen. Depth eats into R's right and bottom
// before the frames are drawn.
void DrawShadowBevel(TKitCanvas &Canvas, TKitRect &R, TKitColor FrameColor, bool Transparent, int FrameWidth,
                     int Depth, TKitColor CornerColor, TKitColor ShadowColor)
{
    Canvas.Brush.Style = bsSolid;
    Canvas.Pen.Style = psClear;
    Canvas.Brush.Color = ShadowColor;
    // The right strip starts Depth below the top, and the bottom strip starts Depth right of the
    // left edge. This leaves the top-right and bottom-left corners, of size Depth × Depth, for
    // CornerColor.
    Canvas.FillRect(KitRect(R.Right - Depth, R.Top + Depth, R.Right, R.Bottom));
    Canvas.FillRect(KitRect(R.Left + Depth, R.Bottom - Depth, R.Right, R.Bottom));
    if (!Transparent) {
        Canvas.Brush.Color = CornerColor;
        Canvas.FillRect(KitRect(R.Right - Depth, R.Top, R.Right, R.Top + Depth));
        Canvas.FillRect(KitRect(R.Left, R.Bottom - Depth, R.Left + Depth, R.Bottom));
    }
    // Only the right and bottom sides lose Depth, so the shadow is offset toward the bottom-right.
    R = KitRect(R.Left, R.Top, R.Right - Depth, R.Bottom - Depth);
    Canvas.Brush.Color = FrameColor;
    // Each frame is one pixel wide. For example, FrameWidth 2 draws two nested outlines and leaves
    // R two pixels smaller on every side.
    for (int i = 0; i < FrameWidth; ++i) {
        Canvas.FrameRect(R);
        R = shrunk(R, 1);
    }
    Canvas.Pen.Width = 1;
}

// Each DrawEdge call here is passed BF_ADJUST, so it shrinks R by the edge it draws. ExtraFlags is
// added only to the calls that include it explicitly.
void DrawStandardBorder(TKitCanvas &Canvas, TKitRect &R, TKitBorderStyle Style, quint32 ExtraFlags)
{
    // A adds BF_SOFT to the full-rectangle flags, and B omits it. Both shrink R.
    const quint32 A = BF_RECT | BF_SOFT | BF_ADJUST | ExtraFlags;
    const quint32 B = BF_RECT | BF_ADJUST | ExtraFlags;
    switch (Style) {
    // Draws a sunken outer line on the top and left, then a raised outer line on the bottom and
    // right, for one pixel in all.
    case lsSingle:
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, BF_TOPLEFT | BF_SOFT | BF_ADJUST | ExtraFlags);
        Canvas.DrawEdge(R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case lsLowered:
        Canvas.DrawEdge(R, EDGE_SUNKEN, A);
        break;
    case lsRaised:
        Canvas.DrawEdge(R, EDGE_RAISED, A);
        break;
    case lsRaisedspb:
        Canvas.DrawEdge(R, BDR_RAISEDOUTER, A);
        Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        break;
    case lsLoweredspb:
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        Canvas.DrawEdge(R, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST | ExtraFlags);
        break;
    // The two edges are followed by one extra pixel of inset on the top and left, without drawing
    // anything there.
    case lsRaisedExt:
        Canvas.DrawEdge(R, BDR_RAISEDOUTER, A);
        Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_ADJUST);
        ++R.Top;
        ++R.Left;
        break;
    // The mirror of lsRaisedExt: one extra undrawn pixel is given up on the right and bottom.
    case lsLoweredExt:
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        Canvas.DrawEdge(R, BDR_SUNKENINNER, BF_TOPLEFT | BF_ADJUST);
        --R.Right;
        --R.Bottom;
        break;
    case lsFrameInset:
        Canvas.DrawEdge(R, EDGE_ETCHED, B);
        break;
    case lsFrameOffset:
        Canvas.DrawEdge(R, BDR_RAISEDINNER, B);
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        break;
    // The first edge covers only the bottom and right. The top-left is stepped in by hand before
    // the inner raised edge is drawn around the whole rectangle.
    case lsWindowBorder:
        Canvas.DrawEdge(R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT | BF_ADJUST | ExtraFlags);
        ++R.Top;
        ++R.Left;
        Canvas.DrawEdge(R, BDR_RAISEDINNER, B);
        break;
    case lsSingleRaised:
        Canvas.DrawEdge(R, BDR_RAISEDINNER, B);
        break;
    case lsSingleLowered:
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        break;
    // The same edge is drawn twice. Because BF_ADJUST shrinks R between the calls, the second one
    // lands one pixel further in.
    case lsDoubleRaised:
        Canvas.DrawEdge(R, BDR_RAISEDINNER, B);
        Canvas.DrawEdge(R, BDR_RAISEDINNER, B);
        break;
    case lsDoubleLowered:
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, B);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitBevel)

void TKitBevel::DeclareProperties(TKitClassBuilder<TKitBevel> &c)
{
    // Each Default matches the field's initializer in the class, so the properties at their
    // initial values carry the same defaults.
    c.Enum("StyleInner", &TKitBevel::StyleInner, &TKitBevel::SetStyleInner, KitBevelStyleNames()).Default(bvNone);
    c.Enum("StyleOuter", &TKitBevel::StyleOuter, &TKitBevel::SetStyleOuter, KitBevelStyleNames()).Default(bvNone);
    c.Integer("WidthInner", &TKitBevel::WidthInner, &TKitBevel::SetWidthInner).Default(1);
    c.Integer("WidthOuter", &TKitBevel::WidthOuter, &TKitBevel::SetWidthOuter).Default(1);
    c.Color("BorderColor", &TKitBevel::BorderColor, &TKitBevel::SetBorderColor).Default(clBtnFace);
    c.Integer("BorderInnerWidth", &TKitBevel::BorderInnerWidth, &TKitBevel::SetBorderInnerWidth).Default(0);
    c.Integer("BorderWidth", &TKitBevel::BorderWidth, &TKitBevel::SetBorderWidth).Default(0);
    c.Set("BorderSides", &TKitBevel::BorderSides, &TKitBevel::SetBorderSides, KitFrameSideNames())
        .Default(KitAllFrameSides);
    c.Enum("EdgeStyle", &TKitBevel::EdgeStyle, &TKitBevel::SetEdgeStyle, KitEdgeStyleNames()).Default(etEtched);
    c.Color("LightColor", &TKitBevel::LightColor, &TKitBevel::SetLightColor).Default(clBtnHighlight);
    c.Enum("Mode", &TKitBevel::Mode, &TKitBevel::SetMode, KitBevelModeNames());  // always stored
    c.Color("ShadowColor", &TKitBevel::ShadowColor, &TKitBevel::SetShadowColor).Default(clBtnShadow);
    c.Enum("StandardStyle", &TKitBevel::StandardStyle, &TKitBevel::SetStandardStyle, KitBorderStyleNames())
        .Default(lsSingleLowered);
}

// Keeps bvShadow in both styles or in neither. For example, with both styles at bvShadow,
// SetStyleInner(bvRaised) sets the outer style to bvNone. SetStyleOuter(bvShadow) sets both to
// bvShadow. Writing the value already held does nothing and sends no change.
void TKitBevel::setStyle(TKitBevelStyle &Mine, TKitBevelStyle &Other, TKitBevelStyle Value)
{
    if (Value == Mine)
        return;
    if (Value == bvShadow)
        Other = bvShadow;
    else if (Mine == bvShadow)
        Other = bvNone;
    Mine = Value;
    Change();
}

void TKitBevel::SetStyleInner(TKitBevelStyle v) { setStyle(styleInner_, styleOuter_, v); }
void TKitBevel::SetStyleOuter(TKitBevelStyle v) { setStyle(styleOuter_, styleInner_, v); }

// Indexes outside 0 to 2 are ignored without a change signal.
void TKitBevel::SetColor(int Index, TKitColor Value)
{
    if (Index < 0 || Index > 2)
        return;
    SetAndChange(colors_[Index], Value);
}

void TKitBevel::SetStandardStyle(TKitBorderStyle v)
{
    if (v == standardStyle_)
        return;
    standardStyle_ = v;
    // In the other modes the extents do not depend on this style, so there is nothing to recompute
    // or repaint.
    if (mode_ == bmStandard)
        Change();
}

// Computes the room the frame takes on the left and top. In custom mode a bvShadow style takes
// widthInner_ (the frame lines) plus the inner border. Otherwise it adds up the rings and borders,
// each frame-style ring costing one extra pixel. For example, outer bvRaised width 1, inner
// bvFrameLowered width 2 and BorderWidth 3 give 3 + 1 + (2 + 1) = 7.
int TKitBevel::CalcBevelExtend() const
{
    switch (mode_) {
    case bmCustom: {
        if (styleInner_ == bvShadow)
            return widthInner_ + borderInnerWidth_;
        int n = borderWidth_ + borderInnerWidth_;
        auto ring = [](TKitBevelStyle s, int w) {
            if (s == bvNone)
                return 0;
            return w + ((s == bvFrameLowered || s == bvFrameRaised) ? 1 : 0);
        };
        return n + ring(styleOuter_, widthOuter_) + ring(styleInner_, widthInner_);
    }
    case bmStandard:
        return StandardBorderWidth(standardStyle_) + borderInnerWidth_;
    case bmEdge:
        // The edge counts for 2 pixels as soon as any side is selected, whichever sides they are.
        return (borderSides_ ? 2 : 0) + borderInnerWidth_;
    case bmWindows:
        // An owner whose window draws its own border reserves nothing, not even the inner border.
        return windowedOwner_ ? 0 : borderInnerWidth_ + 2;
    }
    return 0;
}

// Both cached extents must be refreshed before the base class notifies, because listeners call
// ClientRect and PaintBevel, which read them.
void TKitBevel::Change()
{
    bevelExtend_ = CalcBevelExtend();
    // Only the shadow bevel is lopsided: its right and bottom sides also take the shadow depth,
    // widthOuter_. Every other frame is the same on all four sides.
    bevelExtendMax_ = (mode_ == bmCustom && styleInner_ == bvShadow) ? widthInner_ + widthOuter_ + borderInnerWidth_
                                                                     : bevelExtend_;
    TKitObject::Change();
}

TKitRect TKitBevel::ClientRect(const TKitRect &Rect) const
{
    // Mirrors DrawShadowBevel: frames and inner border on every side, plus the shadow depth on the
    // right and bottom.
    if (mode_ == bmCustom && styleInner_ == bvShadow) {
        const int lt = widthInner_ + borderInnerWidth_, rb = widthInner_ + widthOuter_ + borderInnerWidth_;
        return KitRect(Rect.Left + lt, Rect.Top + lt, Rect.Right - rb, Rect.Bottom - rb);
    }
    return shrunk(Rect, bevelExtend_);
}

// Draws in this order: outer ring, BorderWidth frames, inner ring, and finally the
// BorderInnerWidth frames in every mode. The canvas saver restores the pen, brush and clip when it
// goes out of scope.
TKitRect TKitBevel::PaintBevel(TKitCanvas &Canvas, const TKitRect &Rect, bool Transparent) const
{
    TKitRect R = Rect;
    // A zero extent means either nothing is set to draw or Change has not yet run, so the canvas
    // is left untouched.
    if (bevelExtend_ == 0)
        return R;
    TKitCanvasSaver saver(Canvas);
    // Draws n one-pixel outlines in BorderColor, moving R in by one after each. When Transparent,
    // it only moves R in by n.
    auto frameBorder = [&](int n) {
        if (Transparent) {
            R = shrunk(R, n);
            return;
        }
        Canvas.Brush.Color = BorderColor();
        Canvas.Brush.Style = bsSolid;
        // The brush bitmap is cleared so the outlines are solid BorderColor and not a tiled
        // pattern.
        Canvas.Brush.Bitmap = QImage();
        for (int i = 0; i < n; ++i) {
            Canvas.FrameRect(R);
            R = shrunk(R, 1);
        }
    };

    switch (mode_) {
    case bmCustom:
        if (styleInner_ == bvShadow) {
            DrawShadowBevel(Canvas, R, LightColor(), Transparent, widthInner_, widthOuter_, BorderColor(),
                            ShadowColor());
        } else {
            // The outer ring uses the outer style and width, and the inner ring the inner ones.
            // Both use ShadowColor as Dark and LightColor as Light.
            DrawBevelRing(Canvas, R, styleOuter_, widthOuter_, ShadowColor(), LightColor());
            frameBorder(borderWidth_);
            DrawBevelRing(Canvas, R, styleInner_, widthInner_, ShadowColor(), LightColor());
        }
        break;
    case bmStandard:
        DrawStandardBorder(Canvas, R, standardStyle_, 0);
        break;
    // outer grows by 2 on each side that has an edge, and inner shrinks by 2 on that side. The
    // loop works only with the sides present in borderSides_.
    case bmEdge: {
        if (!borderSides_)
            break;
        static const quint32 edges[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                        EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
        // Edge styles past etSunken fall back to etEtched.
        const quint32 edge = edges[edgeStyle_ <= etSunken ? edgeStyle_ : etEtched];
        TKitRect outer = R, inner = R;
        quint32 flags = 0;
        if (borderSides_ & KitFrameSide(fsBottom)) {
            flags |= BF_BOTTOM;
            outer.Bottom += 2;
            inner.Bottom -= 2;
        }
        if (borderSides_ & KitFrameSide(fsTop)) {
            flags |= BF_TOP;
            outer.Top -= 2;
            inner.Top += 2;
        }
        if (borderSides_ & KitFrameSide(fsRight)) {
            flags |= BF_RIGHT;
            outer.Right += 2;
            inner.Right -= 2;
        }
        if (borderSides_ & KitFrameSide(fsLeft)) {
            flags |= BF_LEFT;
            outer.Left -= 2;
            inner.Left += 2;
        }
        // DrawEdge gets a copy, so R still holds the full rectangle for the band fill that
        // follows.
        TKitRect edgeRect = R;
        Canvas.DrawEdge(edgeRect, edge, flags);
        if (!Transparent) {
            // A 2-pixel band along every side without an edge, in the
            // canvas's brush.
            outer = shrunk(outer, 2);
            // The fill is clipped to the band, narrowed by any clip the caller already set. The
            // clip is then put back before the inner border is drawn.
            const TKitCanvas::State keep = Canvas.SaveState();
            const QRegion band = QRegion(R.ToQRect()).subtracted(QRegion(outer.ToQRect()));
            Canvas.SetClipRegion(Canvas.HasClip() ? Canvas.ClipRegion().intersected(band) : band);
            Canvas.FillRect(R);
            Canvas.RestoreState(keep);
        }
        // The edge styles are all taken to be 2 pixels thick, so only the sides that have an edge
        // move inward.
        R = inner;
        break;
    }
    case bmWindows:
        // Windows mode draws the lsLoweredExt border here, whatever WindowedOwner is set to.
        DrawStandardBorder(Canvas, R, lsLoweredExt, 0);
        break;
    }
    frameBorder(borderInnerWidth_);
    return R;
}

QString TKitBevel::Summary() const
{
    // The names are in the order of the mode values: custom, standard, edge, windows.
    static const QStringList names = {"Custom style", "Standard style", "Edged style", "Windows style"};
    return QLatin1Char('{') + names.value(mode_) + QLatin1Char('}');
}

// Copies every setting, including WindowedOwner, without going through the setters. This skips the
// bvShadow pairing and the notifications each setter would send. A single Change then recomputes
// the extents and notifies once. A source that is not a TKitBevel goes to the base class.
void TKitBevel::Assign(const TKitPersistent *Source)
{
    auto *s = dynamic_cast<const TKitBevel *>(Source);
    if (!s) {
        TKitObject::Assign(Source);
        return;
    }
    styleInner_ = s->styleInner_;
    styleOuter_ = s->styleOuter_;
    widthInner_ = s->widthInner_;
    widthOuter_ = s->widthOuter_;
    borderSides_ = s->borderSides_;
    borderInnerWidth_ = s->borderInnerWidth_;
    borderWidth_ = s->borderWidth_;
    for (int i = 0; i < 3; ++i)
        colors_[i] = s->colors_[i];
    mode_ = s->mode_;
    standardStyle_ = s->standardStyle_;
    edgeStyle_ = s->edgeStyle_;
    windowedOwner_ = s->windowedOwner_;
    Change();
}
