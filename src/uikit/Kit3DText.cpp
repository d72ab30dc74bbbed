/*
 * Paints a text several times at small offsets and in different colours to give it a 3D look, and
 * measures the space such a text needs. The caption's style and its two depths decide both the
 * offsets Draw3DText steps through and the extent the measuring routines add. For a turned FX
 * caption, CalcTextRectOnCanvas must run before drawing: it writes the text origin into the
 * caption's PosX and PosY, and Draw3DText then adds that origin to its rectangle. Canvas state
 * changed while painting or measuring is handed back through a TKitCanvasSaver.
 */
#include "uikit/Kit3DText.h"

#include "uikit/KitNumerics.h"

#include <algorithm>
#include <cmath>

int Kit3DExtent(const TKit3DCaption *Caption)
{
    if (!Caption)
        return 0;
    const int L = Caption->LightDepth(), S = Caption->ShadowDepth();
    switch (Caption->Style()) {
    case tdSunken:
    case tdRaised:
        // Example: with L = 2 and S = 3 this gives 2, the four two-depth styles give 5, and
        // shadow, outline and the extrusions give 3.
        return L;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised:
        return L + S;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh:
        return S;
    default:
        return 0;
    }
}

int Kit3DWidthExtent(const TKit3DCaption *Caption)
{
    if (!Caption)
        return 0;
    switch (Caption->Style()) {
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh:
        return 0;
    default:
        return Kit3DExtent(Caption);
    }
}

TKitColor BlendColor(TKitColor C0, TKitColor C1, int K, int N)
{
    // Both colours are resolved to RGB before N is tested, so N = 0 returns C0's resolved RGB
    // value.
    const TKitColor a = KitColorToRGB(C0), b = KitColorToRGB(C1);
    if (N == 0)
        return a;
    // Example: red from 0 to 255 with K = 1 and N = 2 gives 0 + 127.5, rounded to 128. The clamp
    // keeps each channel in 0…255 when K lies outside 0…N.
    auto mix = [&](int c0, int c1) { return std::clamp(c0 + MulDiv(c1 - c0, K, N), 0, 255); };
    return KitRGB(mix(KitRedOf(a), KitRedOf(b)), mix(KitGreenOf(a), KitGreenOf(b)), mix(KitBlueOf(a), KitBlueOf(b)));
}

void Draw3DText(TKitCanvas &Canvas, const QString &Text, const TKit3DCaption *Caption, const TKitRect *ClipRect,
                TKitDrawState State, quint32 Flags, const TKitRect &Rect)
{
    if (Text.isEmpty() || Rect.IsEmpty())
        return;
    TKitCanvasSaver saver(Canvas);
    if (!Caption) {
        TKitRect r = Rect;
        Canvas.DrawText(Text, r, Flags);
        return;
    }

    const bool rotated = KitIsRotatedCaption(Caption);
    TKitRect R = Rect;
    if (rotated) {
        // KitIsRotatedCaption is true only for an FX caption, which makes this static_cast valid.
        auto *fx = static_cast<const TKitFxCaption *>(Caption);
        // The canvas takes the escapement as the angle times ten, so 30° becomes 300. The origin
        // that CalcTextRectOnCanvas stored moves the start point inside Rect.
        Canvas.FontEscapement = fx->Angle() * 10;
        R.Left += fx->PosX();
        R.Top += fx->PosY();
    }
    if (State & dsfClip) {
        const QRegion area((ClipRect ? *ClipRect : Rect).ToQRect());
        // The new clip is intersected with any clip already set, so it can only shrink the area
        // that is drawn.
        Canvas.SetClipRegion(Canvas.HasClip() ? Canvas.ClipRegion().intersected(area) : area);
    }

    TKitThreeDStyle style = Caption->Style();
    TKitColor C;
    // Under dsNone a disabled control is drawn like an enabled one. Otherwise disabled text is
    // gray and is drawn sunken under ds3d, or under dsAuto when the state has dsfSunkenDisabled;
    // only the local style changes, not the caption's.
    if ((State & dsfEnabled) || Caption->DisabledStyle() == dsNone) {
        C = (style == tdPColorSunken || style == tdPColorRaised) ? Canvas.Brush.Color : Canvas.FontColor;
    } else {
        C = clGrayText;
        if (Caption->DisabledStyle() == ds3d
            || (Caption->DisabledStyle() == dsAuto && (State & dsfSunkenDisabled)))
            style = tdSunken;
    }
    if (Caption->Tracing() != 0)
        Canvas.CharacterExtra = Caption->Tracing();

    const int L = Caption->LightDepth(), S = Caption->ShadowDepth();
    int sx = 1, sy = 1;
    // Each extrusion copy steps one pixel in direction (sx, sy). The start moves S + 1 pixels
    // along each axis that steps backwards. Example for toBottomRight with S = 2: the start is
    // (+3, +3), the copies fall at (+2, +2) and (+1, +1), and the main text is drawn at (+1, +1).
    if (style == tdExtrude || style == tdExtrudeEnh) {
        switch (Caption->Orientation()) {
        case toBottomLeft:
            R = KitRect(R.Left, R.Top + S + 1, R.Right, R.Bottom + S + 1);
            sx = 1;
            sy = -1;
            break;
        case toBottomRight:
            R = KitRect(R.Left + S + 1, R.Top + S + 1, R.Right + S + 1, R.Bottom + S + 1);
            sx = -1;
            sy = -1;
            break;
        case toTopLeft:
            break;
        case toTopRight:
            R = KitRect(R.Left + S + 1, R.Top, R.Right + S + 1, R.Bottom);
            sx = -1;
            sy = 1;
            break;
        }
    }

    // A clear brush leaves the area under the text unpainted, so each later copy does not wipe out
    // the copies drawn before it.
    Canvas.Brush.Style = bsClear;
    // Each call moves R by (dx, dy) from where the previous call left it, not from Rect, so the
    // offsets below are relative steps. Example for tdSunken with L = 1: the light copy lands at
    // (+1, +1), then the main text goes back to (0, 0).
    auto draw = [&](int dx, int dy, TKitColor X) {
        R = KitRect(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy);
        Canvas.FontColor = X;
        // A turned text is drawn from R's top-left corner with TextOut, so Flags do not apply to
        // it.
        if (rotated) {
            Canvas.TextOut(R.Left, R.Top, Text);
        } else {
            TKitRect r = R;
            Canvas.DrawText(Text, r, Flags);
        }
    };

    switch (style) {
    case tdSunken:
        // Taking the offset off the right edge keeps every copy's rectangle ending at Rect's right
        // edge or inside it, so all copies share one break width.
        R.Right -= L;
        draw(L, L, Caption->LightColor());
        draw(-L, -L, C);
        break;
    case tdRaised:
        R.Right -= L;
        draw(0, 0, Caption->LightColor());
        draw(L, L, C);
        break;
    case tdSunkenShadow:
    case tdPColorSunken:
        R.Right -= L + S;
        draw(0, 0, Caption->ShadowColor());
        // Relative to the start, the shadow is at 0, the light copy at L + S and the main text at
        // S.
        draw(L + S, L + S, Caption->LightColor());
        draw(-L, -L, C);
        break;
    case tdRaisedShadow:
    case tdPColorRaised:
        R.Right -= L + S;
        draw(L + S, L + S, Caption->ShadowColor());
        // Relative to the start, the shadow is at L + S, the light copy back at 0 and the main
        // text at L.
        draw(-(L + S), -(L + S), Caption->LightColor());
        draw(L, L, C);
        break;
    case tdShadow:
        R.Right -= S;
        draw(S, S, Caption->ShadowColor());
        draw(-S, -S, C);
        break;
    case tdOutline:
        Canvas.Pen.Style = psSolid;
        Canvas.BeginPath();
        // The text goes into a path instead of being filled. The path is then stroked with a pen S
        // pixels wide and shifted by S / 2, half the pen width.
        draw(S / 2, S / 2, C);
        Canvas.EndPath();
        Canvas.Pen.Color = C;
        Canvas.Pen.Width = S;
        Canvas.StrokePath();
        break;
    case tdExtrude:
    case tdExtrudeEnh:
        for (int i = S; i >= 1; --i)
            draw(sx, sy,
                 style == tdExtrude ? Caption->ShadowColor()
                                    : BlendColor(Caption->ShadowColor(), Caption->LightColor(), i - 1, S));
        draw(0, 0, C);
        break;
    default:
        draw(0, 0, C);
        break;
    }
}

void CalcTextRectOnCanvas(TKitCanvas &Canvas, const QString &Text, TKit3DCaption *Caption, quint32 Flags,
                          int Border, bool ShowAccelChar, bool WordWrap, const QFont &Font, TKitRect &Rect)
{
    TKitCanvasSaver saver(Canvas);
    Canvas.Font = Font;
    Canvas.FontEscapement = 0;
    Canvas.CharacterExtra = 0;
    // The extent follows the caption's own style; the sunken style Draw3DText may use for disabled
    // text does not enter it.
    const int extent = Kit3DExtent(Caption);

    if (KitIsRotatedCaption(Caption)) {
        auto *fx = static_cast<TKitFxCaption *>(Caption);
        Canvas.CharacterExtra = Caption->Tracing();
        const QSize size = Canvas.TextExtent(Text);
        const int W = size.width(), H = size.height();
        // The turned size starts from the unbroken text extent with spacing, and the effect's
        // extent is added before the box is turned.
        Rect = KitRect(0, 0, W + extent, H + extent);
        RotatedRectExtent(Rect, fx->Angle());
        const int L = Caption->LightDepth(), S = Caption->ShadowDepth();
        int D = 0;
        switch (Caption->Style()) {
        case tdSunken:
        case tdRaised:
            // D is about half the effect depth less one pixel, never below 0, and it moves the
            // origin up and left. Example: L = 4 gives D = 1.
            D = L / 2 - 1;
            break;
        case tdSunkenShadow:
        case tdRaisedShadow:
        case tdPColorSunken:
        case tdPColorRaised:
            D = (L + S) / 2 - 1;
            break;
        case tdShadow:
        case tdExtrude:
        case tdExtrudeEnh:
            D = S / 2 - 1;
            break;
        default:
            break;
        }
        D = std::max(D, 0);
        const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
        const double t = fx->Angle() * M_PI / 180.0;
        // The origin is the box's centre minus the turned half-size. At 0° this gives x = cx − W/2
        // − D and y = cy − H/2 − D. At 90° (sin 1, cos 0) it gives x = cx − H/2 and y = cy + W/2,
        // the lower left corner, where text running upward starts.
        const qint64 x = KitRound(cx - (W / 2) * std::cos(t) - (H / 2) * std::sin(t)) - D;
        const qint64 y = KitRound(cy + (W / 2) * std::sin(t) - (H / 2) * std::cos(t)) - D;
        // An origin left of or above the box would wrap round in 16 bits.
        fx->SetPosX(quint16(std::clamp<qint64>(x, 0, 0xFFFF)));
        fx->SetPosY(quint16(std::clamp<qint64>(y, 0, 0xFFFF)));
    } else {
        // An FX caption that is not turned gets its origin reset to (0, 0), which clears any
        // origin left by an earlier turned measurement.
        if (auto *fx = dynamic_cast<TKitFxCaption *>(Caption))
            fx->SetPosition(0, 0);
        Flags |= DT_CALCRECT | DT_EXPANDTABS;
        if (WordWrap)
            Flags |= DT_WORDBREAK;
        QString text = Text;
        // With prefix processing a lone "&" shows no character, so it and an empty text are both
        // measured as one space, which keeps one line's height.
        if (text.isEmpty() || (ShowAccelChar && text == QLatin1String("&")))
            text = QStringLiteral(" ");
        if (!ShowAccelChar)
            Flags |= DT_NOPREFIX;
        if (Caption && Caption->Tracing() != 0)
            Canvas.CharacterExtra = Caption->Tracing();
        Canvas.DrawText(text, Rect, Flags);
        if (Caption)
            GrowRect(Rect, extent, extent);
    }
    // Example: Border 1 grows the rectangle by 4 pixels, added after any effect extent.
    GrowRect(Rect, (Border + 1) * 2, (Border + 1) * 2);
}

void CalcTextRect(const QString &Text, TKit3DCaption *Caption, TKitRect &Rect, quint32 Flags, int Border,
                  bool ShowAccelChar, bool WordWrap, const QFont &Font)
{
    TKitCanvas measure;
    CalcTextRectOnCanvas(measure, Text, Caption, Flags, Border, ShowAccelChar, WordWrap, Font, Rect);
}

void CalcAlignedTextRect(TKitAlignment Alignment, const QString &Text, TKit3DCaption *Caption, TKitRect &Result,
                         quint32 Flags, bool ShowAccelChar, bool WordWrap, const QFont &Font, const TKitRect &Rect)
{
    // Taking one pixel off the right edge sets the break width. Border is 0, so the result still
    // grows by 2 before AlignRect places it inside Rect.
    TKitRect measured = KitRect(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom);
    CalcTextRect(Text, Caption, measured, Flags, 0, ShowAccelChar, WordWrap, Font);
    Result = AlignRect(Alignment, measured, Rect);
}

int Text3DWidth(const QString &Text, const TKit3DCaption *Caption, const QFont &Font)
{
    if (!Caption)
        return 0;
    TKitCanvas measure;
    measure.Font = Font;
    measure.CharacterExtra = Caption->Tracing();
    // Tracing is counted in this width, unlike in Char3DWidth.
    return measure.TextWidth(Text) + Kit3DWidthExtent(Caption);
}

int Char3DWidth(const TKit3DCaption *Caption, const QFont &Font)
{
    if (!Caption)
        return 0;
    TKitCanvas measure;
    measure.Font = Font;
    return measure.TextWidth(QStringLiteral("W")) + Kit3DWidthExtent(Caption);
}
