/*
 * Tests TKitBevel: its defaults, which properties it stores, its change events, the room it takes
 * and how it paints. The free helpers DrawStandardBorder, DrawBevelRing and StandardBorderWidth
 * are tested alongside. Mode decides which properties count: custom mode uses the rings and
 * borders, standard mode a single border style, edge mode two rings on chosen sides, and Windows
 * mode a fixed sunken frame. Each painting test draws into an image prefilled with fuchsia, so a
 * pixel still fuchsia was not touched. The pixels are then compared with the system colours read
 * once at start-up.
 */
#include "KitDrawTest.h"

#include "uikit/KitBevel.h"
#include "uikit/KitErrors.h"

#include <gtest/gtest.h>

using namespace KitDrawTest;

namespace {

// The system colours are read once. Expected pixels compare against these, so the tests follow the
// current colour scheme.
const TKitColor Face = KitGetSysColor(COLOR_BTNFACE);
const TKitColor Hi = KitGetSysColor(COLOR_BTNHIGHLIGHT);
const TKitColor Sh = KitGetSysColor(COLOR_BTNSHADOW);
const TKitColor Dk = KitGetSysColor(COLOR_3DDKSHADOW);
const TKitColor Li = KitGetSysColor(COLOR_3DLIGHT);
// Fuchsia marks every pixel the bevel must leave untouched.
const TKitColor Bg = clFuchsia;

TEST(KitBevel, DefaultsStorageAndSummary)
{
    TKitBevel b;
    EXPECT_EQ(b.StyleInner(), bvNone);
    EXPECT_EQ(b.StyleOuter(), bvNone);
    EXPECT_EQ(b.WidthInner(), 1);
    EXPECT_EQ(b.WidthOuter(), 1);
    EXPECT_EQ(b.BorderColor(), clBtnFace);
    EXPECT_EQ(b.LightColor(), clBtnHighlight);
    EXPECT_EQ(b.ShadowColor(), clBtnShadow);
    EXPECT_EQ(b.BorderSides(), KitAllFrameSides);
    EXPECT_EQ(b.EdgeStyle(), etEtched);
    EXPECT_EQ(b.StandardStyle(), lsSingleLowered);
    EXPECT_EQ(b.BevelExtend(), 0);
    EXPECT_FALSE(b.WindowedOwner());
    // The mode is always stored.
    EXPECT_EQ(StoredLines(&b), QStringList({"Mode = bmCustom"}));
    // The names are indexed by mode value, from bmCustom to bmWindows.
    const char *names[] = {"{Custom style}", "{Standard style}", "{Edged style}", "{Windows style}"};
    for (int m = bmCustom; m <= bmWindows; ++m) {
        b.SetMode(TKitBevelMode(m));
        EXPECT_EQ(b.Summary(), QString::fromLatin1(names[m]));
    }

    b.SetStyleInner(bvFrameRaised);
    b.SetStyleOuter(bvLowered);
    b.SetWidthInner(3);
    b.SetWidthOuter(0);
    b.SetBorderColor(clRed);
    b.SetBorderInnerWidth(2);
    b.SetBorderWidth(4);
    b.SetBorderSides(KitFrameSide(fsBottom) | KitFrameSide(fsTop));
    b.SetEdgeStyle(etBump);
    b.SetLightColor(clWhite);
    b.SetMode(bmEdge);
    b.SetShadowColor(clGray);
    b.SetStandardStyle(lsRaisedspb);
    EXPECT_EQ(StoredLines(&b),
              QStringList({"StyleInner = bvFrameRaised", "StyleOuter = bvLowered", "WidthInner = 3", "WidthOuter = 0",
                           "BorderColor = clRed", "BorderInnerWidth = 2", "BorderWidth = 4",
                           "BorderSides = [fsBottom, fsTop]", "EdgeStyle = etBump", "LightColor = clWhite",
                           "Mode = bmEdge", "ShadowColor = clGray", "StandardStyle = lsRaisedspb"}));
    TKitBevel c;
    // Stored in edge mode with bottom and top sides, the copy takes 2 for the edge plus 2 for
    // BorderInnerWidth.
    RoundTrip(&b, &c);
    EXPECT_EQ(StoredLines(&c), StoredLines(&b));
    EXPECT_EQ(c.BevelExtend(), 2 + 2);
}

TEST(KitBevel, ShadowStyleIsHeldByBoth)
{
    TKitBevel b;
    // The shadow style belongs to both rings: setting it on one sets it on the other too.
    b.SetStyleInner(bvShadow);
    EXPECT_EQ(b.StyleOuter(), bvShadow);
    // Leaving the shadow on one ring clears the other ring to bvNone.
    b.SetStyleOuter(bvLowered);
    EXPECT_EQ(b.StyleInner(), bvNone);
    b.SetStyleInner(bvRaised);
    b.SetStyleOuter(bvShadow);
    EXPECT_EQ(b.StyleInner(), bvShadow);
    b.SetStyleInner(bvNormal);
    EXPECT_EQ(b.StyleOuter(), bvNone);
    // Leaving a style that is not the shadow keeps the other.
    b.SetStyleOuter(bvRaised);
    // The outer ring was bvRaised, not the shadow, so changing the inner ring leaves it alone.
    b.SetStyleInner(bvLowered);
    EXPECT_EQ(b.StyleOuter(), bvRaised);
}

TEST(KitBevel, ChangesAndAssign)
{
    TKitBevel b;
    int n = 0;
    b.OnChange = [&](TKitPersistent *) { ++n; };
    // Setting a mode the bevel already has fires no OnChange.
    b.SetMode(bmCustom);
    b.SetColor(1, clBtnHighlight);
    // Colour index 7 does not exist: nothing changes and OnChange does not fire.
    b.SetColor(7, clRed);  // no such colour
    EXPECT_EQ(n, 0);
    // Outside standard mode the style is stored without an event. It shows once the mode changes.
    b.SetStandardStyle(lsRaised);  // not in standard mode: silent
    EXPECT_EQ(n, 0);
    b.SetMode(bmStandard);
    EXPECT_EQ(n, 1);
    // The lsRaised stored silently above is now in force, and its border is 2 pixels wide.
    EXPECT_EQ(b.BevelExtend(), 2);
    b.SetStandardStyle(lsSingle);
    EXPECT_EQ(n, 2);
    // lsSingle is one pixel wide.
    EXPECT_EQ(b.BevelExtend(), 1);

    TKitBevel c;
    c.SetMode(bmWindows);
    c.SetWindowedOwner(true);
    c.SetStyleInner(bvShadow);
    c.SetColor(2, clNavy);
    int m = 0;
    TKitBevel d;
    d.OnChange = [&](TKitPersistent *) { ++m; };
    // Assign copies every stored property and the windowed-owner flag, and fires OnChange once.
    d.Assign(&c);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(StoredLines(&d), StoredLines(&c));
    EXPECT_TRUE(d.WindowedOwner());
    // In Windows mode with a windowed owner the bevel takes no room.
    EXPECT_EQ(d.BevelExtend(), 0);
    TKitObject other;
    // Assigning from anything that is not a bevel throws EKitConvertError.
    EXPECT_THROW(d.Assign(&other), EKitConvertError);
}

TEST(KitBevel, ExtentsAndClientRects)
{
    struct Case {
        std::function<void(TKitBevel &)> setup;
        int extend, extendMax;
        TKitRect client;  // of (0, 0, 100, 50)
    };
    const Case cases[] = {
        {[](TKitBevel &b) { b.SetBorderWidth(0); }, 0, 0, KitRect(0, 0, 100, 50)},
        {[](TKitBevel &b) {
             // Outer ring 2 + border 3 + frame ring 2 (a frame ring of width 1 takes 2 pixels) +
             // inner border 1 = 8 on each side, so (8, 8, 92, 42).
             b.SetStyleOuter(bvRaised);
             b.SetWidthOuter(2);
             b.SetBorderWidth(3);
             b.SetStyleInner(bvFrameLowered);
             b.SetWidthInner(1);
             b.SetBorderInnerWidth(1);
         },
         2 + 3 + 2 + 1, 8, KitRect(8, 8, 92, 42)},
        {[](TKitBevel &b) {
             // Shadow: WidthInner 2 + BorderInnerWidth 1 = 3 on the top and left. The right and
             // bottom also take WidthOuter 3 for the shadow, so 100 − 6 = 94, 50 − 6 = 44, and
             // BevelExtendMax is 6.
             b.SetStyleInner(bvShadow);
             b.SetWidthInner(2);
             b.SetWidthOuter(3);
             b.SetBorderInnerWidth(1);
         },
         3, 6, KitRect(3, 3, 94, 44)},
        {[](TKitBevel &b) { b.SetMode(bmStandard); }, 1, 1, KitRect(1, 1, 99, 49)},
        {[](TKitBevel &b) {
             // Standard mode uses only the default one-pixel style plus the inner border, 1 + 1 =
             // 2. BorderWidth and StyleInner add nothing here.
             b.SetMode(bmStandard);
             b.SetBorderInnerWidth(1);
             b.SetBorderWidth(9);  // no effect in this mode
             b.SetStyleInner(bvRaised);
         },
         2, 2, KitRect(2, 2, 98, 48)},
        {[](TKitBevel &b) {
             // A standard style set before the mode change still counts after it. lsNone takes no
             // room.
             b.SetStandardStyle(lsNone);
             b.SetMode(bmStandard);
         },
         0, 0, KitRect(0, 0, 100, 50)},
        {[](TKitBevel &b) { b.SetMode(bmEdge); }, 2, 2, KitRect(2, 2, 98, 48)},
        {[](TKitBevel &b) {
             // With no sides in edge mode, only the inner border of 1 takes room.
             b.SetMode(bmEdge);
             b.SetBorderSides(0);
             b.SetBorderInnerWidth(1);
         },
         1, 1, KitRect(1, 1, 99, 49)},
        {[](TKitBevel &b) { b.SetMode(bmWindows); }, 2, 2, KitRect(2, 2, 98, 48)},
        {[](TKitBevel &b) {
             // With a windowed owner, Windows mode takes no room, even with an inner border of 3.
             b.SetMode(bmWindows);
             b.SetBorderInnerWidth(3);
             b.SetWindowedOwner(true);
         },
         0, 0, KitRect(0, 0, 100, 50)},
    };
    int i = 0;
    for (const Case &k : cases) {
        TKitBevel b;
        k.setup(b);
        SCOPED_TRACE(i++);
        // The trace index names the failing case.
        EXPECT_EQ(b.BevelExtend(), k.extend);
        EXPECT_EQ(b.BevelExtendMax(), k.extendMax);
        EXPECT_EQ(b.ClientRect(KitRect(0, 0, 100, 50)), k.client);
    }
}

QImage Painted(const TKitBevel &b, const TKitRect &r, bool transparent, TKitRect &inside, TKitColor brush = clLime)
{
    // The image reaches one pixel past the rectangle on the right and bottom, so anything painted
    // outside it would show as a non-fuchsia pixel.
    QImage img = Blank(r.Right + 2, r.Bottom + 2, Bg);
    TKitCanvas c(&img);
    c.Brush.Color = brush;
    inside = b.PaintBevel(c, r, transparent);
    // PaintBevel must hand the canvas back with its brush colour and with no clip left behind.
    EXPECT_EQ(c.Brush.Color, brush);
    EXPECT_FALSE(c.HasClip());
    // Flush before returning so the drawing has reached the image when the pixels are checked.
    c.Flush();
    return img;
}

TEST(KitBevel, NothingToDraw)
{
    TKitBevel b;
    b.SetStyleInner(bvNone);
    TKitRect inside;
    const QImage img = Painted(b, KitRect(1, 1, 20, 10), false, inside);
    EXPECT_EQ(inside, KitRect(1, 1, 20, 10));
    // Custom mode with both rings set to bvNone paints nothing, and the inside is the whole
    // rectangle.
    EXPECT_EQ(CountOf(img, Bg), img.width() * img.height());

    TKitBevel w;
    w.SetMode(bmWindows);
    w.SetBorderInnerWidth(2);
    // A windowed owner in Windows mode paints nothing, even with an inner border.
    w.SetWindowedOwner(true);
    const QImage none = Painted(w, KitRect(0, 0, 20, 10), false, inside);
    EXPECT_EQ(CountOf(none, Bg), none.width() * none.height());
}

TEST(KitBevel, StandardLineAndInnerBorder)
{
    TKitBevel b;
    b.SetMode(bmStandard);
    b.SetBorderInnerWidth(1);
    b.SetBorderColor(clRed);
    TKitRect inside;
    const QImage img = Painted(b, KitRect(0, 0, 12, 8), false, inside);
    // One sunken pixel from lsSingleLowered plus the one red pixel of the inner border: (0, 0, 12,
    // 8) becomes (2, 2, 10, 6).
    EXPECT_EQ(inside, KitRect(2, 2, 10, 6));
    EXPECT_TRUE(AllOf(img, 0, 0, 11, 1, Sh));  // sunken: shadow at top and left
    EXPECT_TRUE(AllOf(img, 0, 0, 1, 7, Sh));
    EXPECT_TRUE(AllOf(img, 0, 7, 12, 8, Hi));  // light at bottom and right
    EXPECT_TRUE(AllOf(img, 11, 0, 12, 8, Hi));
    EXPECT_TRUE(AllOf(img, 1, 1, 11, 2, clRed));
    EXPECT_TRUE(AllOf(img, 1, 6, 11, 7, clRed));
    EXPECT_TRUE(AllOf(img, 2, 2, 10, 6, Bg));
}

TEST(KitBevel, StandardBorderStyles)
{
    const struct {
        TKitBorderStyle style;
        TKitRect inside;  // of (0, 0, 20, 20)
        TKitColor topLeft, bottomRight;
    } cases[] = {
        {lsNone, KitRect(0, 0, 20, 20), Bg, Bg},
        {lsSingle, KitRect(1, 1, 20, 20), Dk, Dk},
        {lsLowered, KitRect(2, 2, 18, 18), Dk, Hi},
        {lsRaised, KitRect(2, 2, 18, 18), Hi, Dk},
        {lsRaisedspb, KitRect(1, 1, 18, 18), Hi, Dk},
        {lsLoweredspb, KitRect(2, 2, 19, 19), Sh, Hi},
        {lsRaisedExt, KitRect(2, 2, 18, 18), Hi, Dk},
        {lsLoweredExt, KitRect(2, 2, 18, 18), Sh, Hi},
        {lsFrameInset, KitRect(2, 2, 18, 18), Sh, Hi},
        {lsFrameOffset, KitRect(2, 2, 18, 18), Hi, Sh},
        {lsWindowBorder, KitRect(2, 2, 18, 18), Bg, Dk},
        {lsSingleRaised, KitRect(1, 1, 19, 19), Hi, Sh},
        {lsSingleLowered, KitRect(1, 1, 19, 19), Sh, Hi},
        {lsDoubleRaised, KitRect(2, 2, 18, 18), Hi, Sh},
        {lsDoubleLowered, KitRect(2, 2, 18, 18), Sh, Hi},
    };
    for (int s = lsNone; s <= lsDoubleLowered; ++s) {
        const bool single = s == lsSingle || s == lsSingleRaised || s == lsSingleLowered;
        // Only lsSingle, lsSingleRaised and lsSingleLowered are one pixel wide. lsNone is 0 and
        // every other style is 2.
        EXPECT_EQ(StandardBorderWidth(TKitBorderStyle(s)), s == lsNone ? 0 : single ? 1 : 2) << s;
    }
    for (const auto &k : cases) {
        QImage img = Blank(20, 20, Bg);
        TKitRect r = KitRect(0, 0, 20, 20);
        {
            TKitCanvas c(&img);
            // DrawStandardBorder shrinks r in place to the inside of the border.
            DrawStandardBorder(c, r, k.style, 0);
        }
        SCOPED_TRACE(int(k.style));
        EXPECT_EQ(r, k.inside);
        // For lsWindowBorder the top-left pixel stays fuchsia: that style leaves (0, 0) unpainted.
        // The spb styles shrink unevenly, as their inside rectangles show.
        EXPECT_EQ(At(img, 0, 0), k.topLeft);
        EXPECT_EQ(At(img, 19, 19), k.bottomRight);
        EXPECT_TRUE(AllOf(img, 2, 2, 18, 18, Bg));
    }
}

TEST(KitBevel, RingsOfWidthOne)
{
    // Lowered: dark top-left (including the bottom-left corner), light
    // bottom-right (including the top-right corner).
    for (TKitBevelStyle style : {bvLowered, bvRaised, bvNormal}) {
        QImage img = Blank(10, 6, Bg);
        TKitRect r = KitRect(0, 0, 10, 6);
        {
            TKitCanvas c(&img);
            // A drawn ring returns true and shrinks r by its width on every side.
            EXPECT_TRUE(DrawBevelRing(c, r, style, 1, clNavy, clYellow));
        }
        // A is the bottom-right colour and B the top-left colour. bvNormal paints both in black.
        const TKitColor A = style == bvLowered ? clYellow : style == bvRaised ? clNavy : clBlack;
        const TKitColor B = style == bvLowered ? clNavy : style == bvRaised ? clYellow : clBlack;
        SCOPED_TRACE(int(style));
        EXPECT_EQ(r, KitRect(1, 1, 9, 5));
        EXPECT_TRUE(AllOf(img, 0, 0, 9, 1, B));
        EXPECT_TRUE(AllOf(img, 0, 0, 1, 6, B));
        EXPECT_TRUE(AllOf(img, 9, 0, 10, 6, A));
        EXPECT_TRUE(AllOf(img, 1, 5, 10, 6, A));
        EXPECT_TRUE(AllOf(img, 1, 1, 9, 5, Bg));
    }
    QImage img = Blank(4, 4, Bg);
    TKitRect r = KitRect(0, 0, 4, 4);
    TKitCanvas c(&img);
    // bvNone, bvShadow and width 0 draw nothing, return false and leave r as it was.
    EXPECT_FALSE(DrawBevelRing(c, r, bvNone, 1, clNavy, clYellow));
    EXPECT_FALSE(DrawBevelRing(c, r, bvShadow, 1, clNavy, clYellow));
    EXPECT_FALSE(DrawBevelRing(c, r, bvRaised, 0, clNavy, clYellow));
    EXPECT_EQ(r, KitRect(0, 0, 4, 4));
}

TEST(KitBevel, WideAndFrameRings)
{
    // Width 3 raised on (0, 0, 20, 12): b = 11, inner (3, 3, 17, 8).
    QImage img = Blank(20, 12, Bg);
    TKitRect r = KitRect(0, 0, 20, 12);
    {
        TKitCanvas c(&img);
        DrawBevelRing(c, r, bvRaised, 3, clNavy, clYellow);
    }
    // A width of 3 moves every side in by 3.
    EXPECT_EQ(r, KitRect(3, 3, 17, 9));
    EXPECT_TRUE(AllOf(img, 3, 0, 16, 3, clYellow));   // top band
    EXPECT_TRUE(AllOf(img, 0, 3, 3, 8, clYellow));    // left band
    EXPECT_TRUE(AllOf(img, 17, 3, 20, 8, clNavy));    // right band
    EXPECT_TRUE(AllOf(img, 4, 8, 16, 12, clNavy));    // bottom band, from I.bottom down
    EXPECT_TRUE(AllOf(img, 3, 3, 17, 8, Bg));

    // A frame ring of width 1 takes 2 pixels: light and dark interleaved.
    img = Blank(10, 8, Bg);
    r = KitRect(0, 0, 10, 8);
    {
        TKitCanvas c(&img);
        DrawBevelRing(c, r, bvFrameLowered, 1, clNavy, clYellow);
    }
    // A frame ring of width 1 shrinks r by 2 on each side.
    EXPECT_EQ(r, KitRect(2, 2, 8, 6));
    EXPECT_EQ(At(img, 0, 0), clNavy);     // B frame (0, 0)-(9, 7)
    EXPECT_EQ(At(img, 1, 1), clYellow);   // A frame (1, 1)-(10, 8)
    EXPECT_EQ(At(img, 9, 7), clYellow);
    EXPECT_EQ(At(img, 8, 1), clNavy);     // B's right side over A's top
    EXPECT_EQ(At(img, 8, 0), clNavy);
    // (9, 0) lies beyond both frames' top rows: B's ends at x = 8 and A's starts at y = 1.
    EXPECT_EQ(At(img, 9, 0), Bg);
    EXPECT_TRUE(AllOf(img, 2, 2, 8, 6, Bg));
}

TEST(KitBevel, ShadowStyle)
{
    TKitBevel b;
    b.SetStyleInner(bvShadow);
    b.SetWidthInner(1);
    b.SetWidthOuter(3);
    b.SetBorderColor(clRed);
    b.SetLightColor(clBlue);
    b.SetShadowColor(clBlack);
    // BevelExtend leaves out the shadow's width of 3, which appears only in BevelExtendMax.
    EXPECT_EQ(b.BevelExtendMax(), b.BevelExtend() + 3);
    TKitRect inside;
    QImage img = Painted(b, KitRect(0, 0, 20, 12), false, inside);
    // The light ring of width 1 takes a pixel on each side. The 3-pixel shadow adds to the right
    // and bottom: (1, 1, 20 − 4, 12 − 4).
    EXPECT_EQ(inside, KitRect(1, 1, 16, 8));
    // The shadow is offset by 3. It starts at y = 3 on the right and x = 3 at the bottom.
    EXPECT_TRUE(AllOf(img, 17, 3, 20, 12, clBlack));
    EXPECT_TRUE(AllOf(img, 3, 9, 20, 12, clBlack));
    // The corners the offset shadow uncovers are filled with the border colour.
    EXPECT_TRUE(AllOf(img, 17, 0, 20, 3, clRed));
    EXPECT_TRUE(AllOf(img, 0, 9, 3, 12, clRed));
    EXPECT_TRUE(AllOf(img, 0, 0, 17, 1, clBlue));
    EXPECT_TRUE(AllOf(img, 16, 0, 17, 9, clBlue));
    EXPECT_TRUE(AllOf(img, 1, 1, 16, 8, Bg));
    // Transparent: the corners stay.
    img = Painted(b, KitRect(0, 0, 20, 12), true, inside);
    // When transparent, the uncovered corner keeps the background, while the inside rectangle
    // stays the same.
    EXPECT_TRUE(AllOf(img, 17, 0, 20, 3, Bg));
    EXPECT_EQ(inside, KitRect(1, 1, 16, 8));
}

TEST(KitBevel, CustomRingsWithBorders)
{
    TKitBevel b;
    b.SetStyleOuter(bvRaised);
    b.SetBorderWidth(2);
    b.SetStyleInner(bvLowered);
    b.SetBorderInnerWidth(1);
    b.SetBorderColor(clRed);
    TKitRect inside;
    QImage img = Painted(b, KitRect(0, 0, 20, 12), false, inside);
    // 1 raised + 2 border + 1 lowered + 1 inner border = 5 on each side: (5, 5, 15, 7) of (0, 0,
    // 20, 12).
    EXPECT_EQ(inside, KitRect(5, 5, 15, 7));
    EXPECT_EQ(At(img, 0, 0), Hi);  // outer raised: light top-left
    EXPECT_EQ(At(img, 19, 11), Sh);
    EXPECT_TRUE(AllOf(img, 1, 1, 19, 3, clRed));  // BorderWidth 2
    EXPECT_EQ(At(img, 3, 3), Sh);  // inner lowered: dark top-left
    EXPECT_EQ(At(img, 16, 8), Hi);
    EXPECT_TRUE(AllOf(img, 4, 4, 16, 5, clRed));  // BorderInnerWidth 1
    EXPECT_TRUE(AllOf(img, 5, 5, 15, 7, Bg));
    // Transparent: the borders only take room.
    img = Painted(b, KitRect(0, 0, 20, 12), true, inside);
    EXPECT_EQ(inside, KitRect(5, 5, 15, 7));
    // When transparent, the borders are not painted, though the inside is the same.
    EXPECT_EQ(CountOf(img, clRed), 0);
}

TEST(KitBevel, EdgeModeOnSomeSides)
{
    TKitBevel b;
    b.SetMode(bmEdge);
    b.SetBorderSides(KitFrameSide(fsBottom));
    TKitRect inside;
    QImage img = Painted(b, KitRect(0, 0, 20, 10), false, inside);
    // Only the bottom side has an edge, so only the bottom moves in, by 2.
    EXPECT_EQ(inside, KitRect(0, 0, 20, 8));
    // Etched bottom: outer ring light, inner ring shadow (bottom-right
    // colours of sunken outer and raised inner).
    EXPECT_TRUE(AllOf(img, 2, 9, 18, 10, Hi));
    EXPECT_TRUE(AllOf(img, 2, 8, 18, 9, Sh));
    // The other sides get a 2-pixel band of the canvas brush.
    EXPECT_TRUE(AllOf(img, 0, 0, 20, 2, clLime));
    EXPECT_TRUE(AllOf(img, 0, 0, 2, 8, clLime));
    EXPECT_TRUE(AllOf(img, 18, 0, 20, 8, clLime));
    EXPECT_TRUE(AllOf(img, 2, 2, 18, 8, Bg));
    // Transparent: no band.
    img = Painted(b, KitRect(0, 0, 20, 10), true, inside);
    // When transparent, no brush band is painted, and the inside is unchanged.
    EXPECT_EQ(CountOf(img, clLime), 0);
    EXPECT_EQ(inside, KitRect(0, 0, 20, 8));

    // The band stays inside the caller's clip, which the bevel leaves as it
    // was.
    {
        QImage clipped = Blank(20, 10, Bg);
        TKitCanvas c(&clipped);
        c.Brush.Color = clLime;
        c.SetClipRect(KitRect(0, 0, 10, 10));
        b.PaintBevel(c, KitRect(0, 0, 20, 10), false);
        // The caller's clip is still (0, 0, 10, 10) after painting, and nothing was drawn to the
        // right of x = 10.
        EXPECT_EQ(c.ClipRegion(), QRegion(0, 0, 10, 10));
        c.Flush();
        EXPECT_TRUE(AllOf(clipped, 10, 0, 20, 10, Bg));
        EXPECT_TRUE(AllOf(clipped, 0, 0, 10, 2, clLime));
    }

    // All sides, sunken: two rings all round.
    b.SetBorderSides(KitAllFrameSides);
    b.SetEdgeStyle(etSunken);
    img = Painted(b, KitRect(0, 0, 20, 10), false, inside);
    // Both rings run all round, so every side moves in by 2.
    EXPECT_EQ(inside, KitRect(2, 2, 18, 8));
    EXPECT_EQ(At(img, 0, 0), Sh);
    EXPECT_EQ(At(img, 1, 1), Dk);
    // Sunken: shadow over dark shadow at the top-left, and the 3D light colour on the inner ring's
    // bottom-right.
    EXPECT_EQ(At(img, 18, 8), Li);
    EXPECT_EQ(CountOf(img, clLime), 0);
}

TEST(KitBevel, WindowsMode)
{
    TKitBevel b;
    b.SetMode(bmWindows);
    TKitRect inside;
    const QImage img = Painted(b, KitRect(0, 0, 20, 10), false, inside);
    EXPECT_EQ(inside, KitRect(2, 2, 18, 8));
    // Windows mode paints a sunken frame: shadow outside and dark shadow inside at the top-left,
    // highlight at the outer bottom-right.
    EXPECT_EQ(At(img, 0, 0), Sh);
    EXPECT_EQ(At(img, 1, 1), Dk);
    EXPECT_EQ(At(img, 19, 9), Hi);
}

} // namespace
