/*
 * Tests for Draw3DText and the measuring helpers beside it: CalcTextRect, CalcAlignedTextRect,
 * AlignRect, the width and extent functions and BlendColor. Drawing is checked by comparing, pixel
 * for pixel, a 120×60 image drawn with the effect against one composed copy by copy with the
 * canvas's plain DrawText. Each case therefore spells out the offsets, colours and right-edge cut
 * that define a style. Measures are checked against QFontMetrics of the same font on
 * KitMeasureDevice, so both sides of every comparison use TestFont.
 */
#include "KitDrawTest.h"

#include "uikit/Kit3DText.h"
#include "uikit/KitNumerics.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>

using namespace KitDrawTest;

namespace {

// A fixed family and a 13-pixel size give both compared images and the metrics the same glyphs. If
// the family is missing, Qt's font matching substitutes the same font on both sides.
QFont TestFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    return f;
}

// One copy of the text: its offset from the rectangle's top-left and its
// colour.
struct Copy {
    int dx, dy;
    TKitColor color;
};

// The text drawn copy by copy with the canvas's own DrawText, the way the
// effect is defined: every copy in (Rect moved by its offset) with the
// right edge cut by RightCut.
QImage Composed(const QString &text, const TKitRect &rect, int rightCut, const QList<Copy> &copies, quint32 flags)
{
    // The brush is clear, so each DrawText leaves the white background and earlier copies wherever
    // its glyphs do not fall. Copies are drawn in list order, so a later copy covers an earlier
    // one where they overlap.
    QImage img = Blank(120, 60);
    TKitCanvas c(&img);
    c.Font = TestFont();
    c.Brush.Style = bsClear;
    for (const Copy &k : copies) {
        // With rect (10,10,100,50), a cut of 2 and offset (2,2), r is (12,12,100,52), while offset
        // (0,0) gives (10,10,98,50). With right alignment the offset copy therefore ends at the
        // original right edge.
        TKitRect r = KitRect(rect.Left + k.dx, rect.Top + k.dy, rect.Right - rightCut + k.dx, rect.Bottom + k.dy);
        c.FontColor = k.color;
        c.DrawText(text, r, flags);
    }
    c.Flush();
    return img;
}

// The draw under test, on white with black text. The null argument is the extra clip rectangle, so
// only the canvas's own clip applies here. brushColor matters only to the PColor styles.
QImage Drawn(const QString &text, const TKit3DCaption *caption, TKitDrawState state, const TKitRect &rect,
             quint32 flags, TKitColor brushColor = clWhite)
{
    QImage img = Blank(120, 60);
    TKitCanvas c(&img);
    c.Font = TestFont();
    c.FontColor = clBlack;
    c.Brush.Color = brushColor;
    c.Brush.Style = bsClear;
    Draw3DText(c, text, caption, nullptr, state, flags, rect);
    c.Flush();
    return img;
}

// L and S are the light and shadow depths. Each case lists its copies in drawing order with the
// text colour C last. For example, tdSunken draws the light copy at (L,L) and then the text at
// (0,0), with the right edge cut by L.
TEST(Kit3DText, EveryStyleDrawsItsCopies)
{
    const QString text = QStringLiteral("Wg3D");
    const TKitRect rect = KitRect(10, 10, 100, 50);
    const int L = 2, S = 3;
    const TKitColor light = clYellow, shadow = clBlue, C = clBlack;
    struct Case {
        TKitThreeDStyle style;
        TKitThreeDOrientation orientation;
        int cut;
        QList<Copy> copies;
    };
    // The tdExtrude cases take ShadowDepth (3) shadow copies one pixel apart along the orientation
    // and put the text on the last one. toTopLeft runs from (1,1) to (3,3), and toTopRight moves x
    // down while y goes up. For tdExtrudeEnh, the earlier steps are shadow blended toward light,
    // by 2/3 and then 1/3.
    const Case cases[] = {
        {tdNone, toTopLeft, 0, {{0, 0, C}}},
        {tdSunken, toTopLeft, L, {{L, L, light}, {0, 0, C}}},
        {tdRaised, toTopLeft, L, {{0, 0, light}, {L, L, C}}},
        {tdSunkenShadow, toTopLeft, L + S, {{0, 0, shadow}, {L + S, L + S, light}, {S, S, C}}},
        {tdRaisedShadow, toTopLeft, L + S, {{L + S, L + S, shadow}, {0, 0, light}, {L, L, C}}},
        {tdShadow, toTopLeft, S, {{S, S, shadow}, {0, 0, C}}},
        {tdExtrude, toTopLeft, 0, {{1, 1, shadow}, {2, 2, shadow}, {3, 3, shadow}, {3, 3, C}}},
        {tdExtrude, toBottomRight, 0, {{3, 3, shadow}, {2, 2, shadow}, {1, 1, shadow}, {1, 1, C}}},
        {tdExtrude, toTopRight, 0, {{3, 1, shadow}, {2, 2, shadow}, {1, 3, shadow}, {1, 3, C}}},
        {tdExtrudeEnh,
         toBottomLeft,
         0,
         {{1, 3, BlendColor(shadow, light, 2, 3)},
          {2, 2, BlendColor(shadow, light, 1, 3)},
          {3, 1, shadow},
          {3, 1, C}}},
    };
    for (const Case &k : cases) {
        TKit3DCaption caption;
        caption.SetStyle(k.style);
        caption.SetOrientation(k.orientation);
        caption.SetLightDepth(L);
        caption.SetShadowDepth(S);
        caption.SetLightColor(light);
        caption.SetShadowColor(shadow);
        SCOPED_TRACE(caption.Summary().toStdString() + " " + std::to_string(k.orientation));
        // Right-aligned, so that the cut right edge shows.
        const quint32 flags = DT_SINGLELINE | DT_RIGHT;
        const QImage drawn = Drawn(text, &caption, dsfEnabled, rect, flags);
        EXPECT_EQ(drawn, Composed(text, rect, k.cut, k.copies, flags));
        // Requiring some black pixels keeps the equality from passing when both images are blank.
        EXPECT_GT(CountOf(drawn, C), 0);
    }

    // The PColor styles take the brush colour for the text.
    TKit3DCaption pc;
    // With the default light depth 1 and ShadowDepth 1 the cut is 2. The shadow copy comes at
    // (2,2) and the highlight at (0,0), then the text at (1,1) in the red brush colour instead of
    // the black font colour.
    pc.SetStyle(tdPColorRaised);
    pc.SetShadowDepth(1);
    EXPECT_EQ(Drawn(text, &pc, dsfEnabled, rect, 0, clRed),
              Composed(text, rect, 2, {{2, 2, clBtnShadow}, {0, 0, clBtnHighlight}, {1, 1, clRed}}, 0));
    // Extrusion by 0 is one plain copy.
    TKit3DCaption flat;
    flat.SetStyle(tdExtrude);
    flat.SetShadowDepth(0);
    EXPECT_EQ(Drawn(text, &flat, dsfEnabled, rect, 0), Composed(text, rect, 0, {{0, 0, C}}, 0));
    // No caption: once, as DrawText would.
    EXPECT_EQ(Drawn(text, nullptr, 0, rect, DT_CENTER), Composed(text, rect, 0, {{0, 0, C}}, DT_CENTER));
    // Nothing for an empty text or rectangle.
    EXPECT_EQ(CountOf(Drawn(QString(), &pc, dsfEnabled, rect, 0), clWhite), 120 * 60);
    EXPECT_EQ(CountOf(Drawn(text, &pc, dsfEnabled, KitRect(10, 10, 10, 50), 0), clWhite), 120 * 60);
}

TEST(Kit3DText, OutlineStrokesTheGlyphs)
{
    TKit3DCaption caption;
    caption.SetStyle(tdOutline);
    caption.SetShadowDepth(2);
    const QImage img = Drawn(QStringLiteral("O"), &caption, dsfEnabled, KitRect(10, 10, 100, 50), 0);
    // Only the text colour appears; the glyph's hole stays empty.
    EXPECT_EQ(CountOf(img, clBlack) + CountOf(img, clWhite), 120 * 60);
    EXPECT_GT(CountOf(img, clBlack), 0);
    const QFontMetrics fm(TestFont(), KitMeasureDevice());
    // The point is half the O's advance across and half the cap height above the baseline, both
    // measured from 10 + 1, which puts it inside the letter's hole.
    const int cx = 10 + 1 + fm.horizontalAdvance(QLatin1Char('O')) / 2, cy = 10 + 1 + fm.ascent() - fm.capHeight() / 2;
    EXPECT_EQ(At(img, cx, cy), clWhite);
}

TEST(Kit3DText, DisabledStyles)
{
    // Every case uses tdRaised with the default depths of 1, so the cut is 1. A state of 0 means
    // the caption is drawn as disabled.
    const QString text = QStringLiteral("Aus");
    const TKitRect rect = KitRect(5, 5, 100, 40);
    const TKitColor grey = clGrayText, light = clBtnHighlight;
    const struct {
        TKitDisabledStyle disabled;
        TKitDrawState state;
        QList<Copy> copies;
    } cases[] = {
        // Its own style (raised: light copy, then the text) in grey.
        {dsStandard, 0, {{0, 0, light}, {1, 1, grey}}},
        {dsAuto, 0, {{0, 0, light}, {1, 1, grey}}},
        // Sunken in grey.
        {ds3d, 0, {{1, 1, light}, {0, 0, grey}}},
        {dsAuto, dsfSunkenDisabled, {{1, 1, light}, {0, 0, grey}}},
        // As if enabled.
        {dsNone, 0, {{0, 0, light}, {1, 1, clBlack}}},
        {ds3d, dsfEnabled, {{0, 0, light}, {1, 1, clBlack}}},
    };
    for (const auto &k : cases) {
        TKit3DCaption caption;
        caption.SetStyle(tdRaised);
        caption.SetDisabledStyle(k.disabled);
        const QList<Copy> &expected = k.copies;
        // The label combines style and state into one number so that failing cases can be told
        // apart.
        SCOPED_TRACE(int(k.disabled) * 100 + k.state);
        EXPECT_EQ(Drawn(text, &caption, k.state, rect, DT_RIGHT), Composed(text, rect, 1, expected, DT_RIGHT));
    }
}

TEST(Kit3DText, ClipAndCanvasStateAreTheCallersAgain)
{
    // Draw3DText changes the clip, font, escapement, spacing, colour and brush while it works.
    // This test checks that the caller's values are all back afterwards.
    TKitFxCaption caption;
    caption.SetStyle(tdShadow);
    caption.SetTracing(3);
    caption.SetAngle(90);
    QImage img = Blank(120, 60);
    TKitCanvas c(&img);
    c.Font = TestFont();
    c.FontColor = clBlack;
    c.Brush.Color = clAqua;
    c.SetClipRect(KitRect(0, 0, 60, 60));
    const TKitRect clip = KitRect(20, 0, 120, 60);
    // dsfClip adds the clip (20..120) to the canvas clip (0..60), so only x from 20 to 60 may
    // receive pixels. The white strips checked at the end show this.
    Draw3DText(c, QStringLiteral("Hoch"), &caption, &clip, dsfEnabled | dsfClip, 0, KitRect(0, 0, 120, 60));
    EXPECT_EQ(c.ClipRegion(), QRegion(0, 0, 60, 60));
    EXPECT_EQ(c.Font, TestFont());
    EXPECT_EQ(c.FontEscapement, 0);
    EXPECT_EQ(c.CharacterExtra, 0);
    EXPECT_EQ(c.FontColor, clBlack);
    // The test never sets Brush.Style, so bsSolid here is the canvas's own style left in place
    // after drawing.
    EXPECT_EQ(c.Brush.Style, bsSolid);
    EXPECT_EQ(c.Brush.Color, clAqua);
    c.Flush();
    // Drawn only where both clips allow.
    EXPECT_TRUE(AllOf(img, 0, 0, 20, 60, clWhite));
    EXPECT_TRUE(AllOf(img, 60, 0, 120, 60, clWhite));
}

TEST(Kit3DText, TurnedTextStartsAtItsOrigin)
{
    TKitFxCaption caption;
    caption.SetAngle(90);
    const TKitRect rect = KitRect(0, 0, 120, 60);
    TKitRect box;
    // With angle 90, CalcTextRect gives the rotated extent plus 2 and writes the text's origin
    // into the caption's PosX and PosY.
    CalcTextRect(QStringLiteral("Hoch"), &caption, box, 0, 0, true, false, TestFont());
    const QFontMetrics fm(TestFont(), KitMeasureDevice());
    const int W = fm.horizontalAdvance(QStringLiteral("Hoch")), H = fm.height();
    // The box of the turned text, plus 2 at right and bottom.
    TKitRect turned = KitRect(0, 0, W, H);
    RotatedRectExtent(turned, 90);
    EXPECT_EQ(box, KitRect(0, 0, turned.Right + 2, turned.Bottom + 2));
    // Turned by 90 degrees the text starts at the box's bottom-left.
    const int cx = turned.Right / 2, cy = turned.Bottom / 2;
    // The origin lies H/2 left of the turned box's centre and W/2 below it, the text's start when
    // it reads upward.
    EXPECT_EQ(caption.PosX(), cx - H / 2);
    EXPECT_EQ(caption.PosY(), cy + W / 2);

    QImage img = Blank(120, 60);
    {
        TKitCanvas c(&img);
        c.Font = TestFont();
        c.FontColor = clBlack;
        Draw3DText(c, QStringLiteral("Hoch"), &caption, nullptr, dsfEnabled, 0, rect);
    }
    QImage expected = Blank(120, 60);
    {
        TKitCanvas c(&expected);
        c.Font = TestFont();
        c.FontColor = clBlack;
        c.Brush.Style = bsClear;
        // The escapement is given in tenths of a degree, so 900 turns the text by 90 degrees,
        // matching the caption's angle.
        c.FontEscapement = 900;
        c.TextOut(caption.PosX(), caption.PosY(), QStringLiteral("Hoch"));
    }
    EXPECT_EQ(img, expected);
    EXPECT_GT(CountOf(img, clBlack), 0);

    // Measuring with angle 0 sets the origin back to 0, silently.
    int n = 0;
    caption.OnChange = [&](TKitPersistent *) { ++n; };
    caption.SetAngle(0);
    EXPECT_EQ(n, 1);
    CalcTextRect(QStringLiteral("Hoch"), &caption, box, 0, 0, true, false, TestFont());
    EXPECT_EQ(caption.PosX(), 0);
    EXPECT_EQ(caption.PosY(), 0);
    EXPECT_EQ(n, 1);
}

// Each case starts from the empty rectangle at (4,6). CalcTextRect keeps the top-left corner and
// grows the rectangle to the text size plus 2·(border+1). An empty text, or "&" when accelerators
// are on, is measured as one space. With the default light depth 1 and ShadowDepth 2,
// tdRaisedShadow adds 3, tdOutline 2 and tdSunken 1.
TEST(Kit3DText, Measuring)
{
    const QFont font = TestFont();
    const QFontMetrics fm(font, KitMeasureDevice());
    const int h = fm.height(), space = fm.horizontalAdvance(QLatin1Char(' '));
    struct Case {
        QString text;
        TKitThreeDStyle style;  // tdNone with caption, or no caption (-1 via bool)
        bool caption;
        bool accel, wrap;
        int border;
        int width, height;  // before the border
    };
    const int wText = fm.horizontalAdvance(QStringLiteral("Spalte")), wAmp = fm.horizontalAdvance(QStringLiteral("&"));
    const Case cases[] = {
        {QString(), tdNone, false, true, false, 0, space, h},
        {QString(), tdNone, false, true, false, 2, space, h},
        {QStringLiteral("&"), tdNone, false, true, false, 0, space, h},
        {QStringLiteral("&"), tdNone, false, false, false, 0, wAmp, h},
        {QStringLiteral("Spalte"), tdNone, true, true, false, 0, wText, h},
        {QStringLiteral("Spalte"), tdRaisedShadow, true, true, false, 1, wText + 3, h + 3},
        {QStringLiteral("Spalte"), tdOutline, true, true, false, 0, wText + 2, h + 2},
        {QStringLiteral("&Spalte"), tdSunken, true, true, false, 0, wText + 1, h + 1},
        {QStringLiteral("a\tb"), tdNone, false, true, false, 0, fm.horizontalAdvance(QLatin1Char('a')), h},
    };
    for (const Case &k : cases) {
        TKit3DCaption caption;
        caption.SetStyle(k.style);
        caption.SetShadowDepth(2);
        TKitRect r = KitRect(4, 6, 4, 6);
        CalcTextRect(k.text, k.caption ? &caption : nullptr, r, 0, k.border, k.accel, k.wrap, font);
        SCOPED_TRACE(k.text.toStdString() + " " + std::to_string(k.style));
        EXPECT_EQ(r.Left, 4);
        EXPECT_EQ(r.Top, 6);
        EXPECT_EQ(r.Height(), k.height + 2 * (k.border + 1));
        // After tab expansion the width is only bounded from below: at least eight average
        // character widths plus 2.
        if (k.text.contains('\t'))
            EXPECT_GE(r.Width(), 8 * fm.averageCharWidth() + 2);  // tabs are expanded
        else
            EXPECT_EQ(r.Width(), k.width + 2 * (k.border + 1));
    }
    // Word wrap breaks at the rectangle's width.
    TKitRect r = KitRect(0, 0, fm.horizontalAdvance(QStringLiteral("eins zwei")) + 1, 0);
    CalcTextRect(QStringLiteral("eins zwei drei"), nullptr, r, 0, 0, true, true, font);
    EXPECT_EQ(r.Height(), 2 * h + 2);

    // Aligned: measured one pixel narrower, placed by the alignment.
    TKit3DCaption raised;
    raised.SetStyle(tdRaised);
    TKitRect placed;
    const TKitRect outer = KitRect(10, 20, 210, 120);
    // tdRaised adds LightDepth 1, giving the text wText + 1 plus 2 for the frame, pushed against
    // the outer rectangle's bottom-right corner.
    CalcAlignedTextRect(agBottomRight, QStringLiteral("Spalte"), &raised, placed, 0, true, false, font, outer);
    EXPECT_EQ(placed.Right, outer.Right);
    EXPECT_EQ(placed.Bottom, outer.Bottom);
    EXPECT_EQ(placed.Width(), wText + 1 + 2);
    CalcAlignedTextRect(agCenter, QStringLiteral("Spalte"), &raised, placed, 0, true, false, font, outer);
    // Centred in the 200 × 100 outer rectangle, with the height counted as h + 3.
    EXPECT_EQ(placed.Left, 10 + (200 - (wText + 3)) / 2);
    EXPECT_EQ(placed.Top, 20 + (100 - (h + 3)) / 2);
}

TEST(Kit3DText, AlignRectTable)
{
    // Inner 10 × 4 inside outer 31 × 11 leaves 21 by 7 of room. a % 3 picks left, centre or right,
    // and a / 3 picks top, middle or bottom. The centre offsets 21/2 = 10 and 7/2 = 3 are rounded
    // down.
    const TKitRect outer = KitRect(10, 20, 41, 31);  // 31 × 11
    const TKitRect inner = KitRect(0, 0, 10, 4);
    const int xs[3] = {10, 10 + 21 / 2, 10 + 21}, ys[3] = {20, 20 + 7 / 2, 20 + 7};
    for (int a = agTopLeft; a <= agBottomRight; ++a) {
        const TKitRect r = AlignRect(TKitAlignment(a), inner, outer);
        EXPECT_EQ(r, KitRect(xs[a % 3], ys[a / 3], xs[a % 3] + 10, ys[a / 3] + 4)) << a;
    }
    // A larger inner rectangle gets negative offsets, rounded toward zero.
    EXPECT_EQ(AlignRect(agCenter, KitRect(0, 0, 35, 14), outer), KitRect(10 - 2, 20 - 1, 10 - 2 + 35, 19 + 14));
    EXPECT_EQ(AlignRect(agBottomRight, KitRect(0, 0, 35, 14), outer), KitRect(6, 17, 41, 31));
}

TEST(Kit3DText, WidthsAndBlends)
{
    const QFont font = TestFont();
    const QFontMetrics fm(font, KitMeasureDevice());
    const QString text = QStringLiteral("Breite");
    const int w = fm.horizontalAdvance(text), wW = fm.horizontalAdvance(QLatin1Char('W'));
    // Without a caption both widths are 0, not the plain text width.
    EXPECT_EQ(Text3DWidth(text, nullptr, font), 0);
    EXPECT_EQ(Char3DWidth(nullptr, font), 0);
    const struct {
        TKitThreeDStyle style;
        int extra;
    } cases[] = {{tdNone, 0},   {tdSunken, 2},  {tdRaisedShadow, 5}, {tdPColorSunken, 5},
                 {tdShadow, 3}, {tdOutline, 0}, {tdExtrude, 0},      {tdExtrudeEnh, 0}};
    for (const auto &k : cases) {
        TKit3DCaption c;
        c.SetStyle(k.style);
        c.SetLightDepth(2);
        c.SetShadowDepth(3);
        // With depths L = 2 and S = 3, the extra is L for tdSunken, L + S for the shadowed and
        // PColor styles, and S for tdShadow. Outline and extrusion add nothing.
        EXPECT_EQ(Text3DWidth(text, &c, font), w + k.extra) << k.style;
        c.SetTracing(2);
        // Tracing 2 adds 2 per character, 12 for the six letters of "Breite". Char3DWidth uses the
        // width of 'W' plus the same extra, without tracing.
        EXPECT_EQ(Text3DWidth(text, &c, font), w + k.extra + 2 * int(text.size())) << k.style;
        EXPECT_EQ(Char3DWidth(&c, font), wW + k.extra) << k.style;
    }

    EXPECT_EQ(BlendColor(clBlack, clWhite, 1, 2), KitRGB(128, 128, 128));
    // The halfway point between 0 and 255 comes out as 128 when starting from black and 127 from
    // white, so the blend is not symmetric in its colour arguments. A fraction of 0/4 gives the
    // first colour, 4/4 the second, and a zero denominator the first.
    EXPECT_EQ(BlendColor(clWhite, clBlack, 1, 2), KitRGB(127, 127, 127));
    EXPECT_EQ(BlendColor(KitRGB(10, 20, 30), KitRGB(40, 50, 60), 0, 4), KitRGB(10, 20, 30));
    EXPECT_EQ(BlendColor(KitRGB(10, 20, 30), KitRGB(40, 50, 60), 4, 4), KitRGB(40, 50, 60));
    EXPECT_EQ(BlendColor(clRed, clBlue, 3, 0), clRed);
    // System colours are mixed as the colours they stand for.
    const TKitColor face = KitGetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(BlendColor(clBtnFace, clBtnFace, 1, 3), face);
    EXPECT_EQ(BlendColor(clBtnShadow, clWhite, 0, 3), KitGetSysColor(COLOR_BTNSHADOW));
    // Extents.
    TKit3DCaption c;
    c.SetLightDepth(2);
    c.SetShadowDepth(3);
    c.SetStyle(tdExtrude);
    // For tdExtrude the extent is the shadow depth, 3, while the width extent is 0. A null caption
    // has no extent.
    EXPECT_EQ(Kit3DExtent(&c), 3);
    EXPECT_EQ(Kit3DWidthExtent(&c), 0);
    EXPECT_EQ(Kit3DExtent(nullptr), 0);
}

} // namespace
