/*
 * Tests check the gradient helpers and TKitGradient. BuildGradientColors mixes colour ramps and
 * CreateGradientPalette builds a palette from a ramp. For the object they check its defaults, its
 * ramp in two-colour and multi-colour mode, its change notices, summaries and stored properties,
 * and Assign. Colors() is the ramp derived from the current settings and rebuilt after changes.
 * Palette() is present only while PaletteRealize is on and the ramp has colours.
 */
#include "KitDrawTest.h"

#include "uikit/KitErrors.h"
#include "uikit/KitGradient.h"

#include <gtest/gtest.h>

using namespace KitDrawTest;

namespace {

TEST(KitGradient, BuildGradientColors)
{
    QList<TKitColor> l;
    BuildGradientColors(clBlack, clWhite, 3, true, &l);
    // The middle channel, 127.5, rounds up to 128.
    EXPECT_EQ(l, QList<TKitColor>({clBlack, KitRGB(128, 128, 128), clWhite}));
    // Without Clear the ramp continues: no start colour, nothing emptied.
    BuildGradientColors(clBlack, clWhite, 3, false, &l);
    EXPECT_EQ(l, QList<TKitColor>({clBlack, KitRGB(128, 128, 128), clWhite, KitRGB(128, 128, 128), clWhite}));
    // System colours are resolved before the channels are mixed.
    BuildGradientColors(clBtnFace, clBtnShadow, 2, true, &l);
    EXPECT_EQ(l, QList<TKitColor>({KitGetSysColor(COLOR_BTNFACE), KitGetSysColor(COLOR_BTNSHADOW)}));
    // Falling channels round like rising ones (halves away from zero).
    BuildGradientColors(KitRGB(255, 0, 10), KitRGB(0, 255, 11), 3, true, &l);
    // Red is 255 + round(-127.5) = 127, green is round(127.5) = 128 and blue is 10 + round(0.5) =
    // 11.
    EXPECT_EQ(l[1], KitRGB(127, 128, 11));
    // Edges: Count 0 and no list do nothing; Count 1 is the start colour.
    l = {clRed};
    BuildGradientColors(clBlack, clWhite, 0, true, &l);
    EXPECT_EQ(l, QList<TKitColor>({clRed}));
    BuildGradientColors(clBlack, clWhite, 1, false, &l);
    EXPECT_EQ(l, QList<TKitColor>({clRed}));
    BuildGradientColors(clBlue, clWhite, 1, true, &l);
    EXPECT_EQ(l, QList<TKitColor>({clBlue}));
    // A null list is ignored.
    BuildGradientColors(clBlack, clWhite, 3, true, nullptr);

    EXPECT_EQ(CreateGradientPalette(nullptr), nullptr);
    QList<TKitColor> empty;
    EXPECT_EQ(CreateGradientPalette(&empty), nullptr);
    const HKitPalette p = CreateGradientPalette(&l);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Version, 0x300);
    // At this point l is {clBlue}, so the palette holds one entry, pure blue.
    EXPECT_EQ(p->Entries, QList<QRgb>({qRgb(0, 0, 255)}));
}

TEST(KitGradient, DefaultsAndRamp)
{
    TKitGradient g;
    EXPECT_EQ(g.Color(), clBlue);
    EXPECT_EQ(g.ColorCount(), 16);
    EXPECT_EQ(g.Style(), gstVertical);
    EXPECT_EQ(g.EndColor(), clBlack);
    EXPECT_FALSE(g.PaletteRealize());
    EXPECT_TRUE(g.TwoColors());
    EXPECT_FALSE(g.Palette());
    // Default settings store no properties.
    EXPECT_TRUE(StoredLines(&g).isEmpty());
    ASSERT_EQ(g.Colors().size(), 16);
    EXPECT_EQ(g.Colors().first(), clBlue);
    EXPECT_EQ(g.Colors().last(), clBlack);
    EXPECT_EQ(g.Colors()[5], KitRGB(0, 0, 255 - 85));  // 255 - MulDiv(5, 255, 15)

    g.SetColor(clBtnHighlight);
    g.SetEndColor(clRed);
    // The ramp holds resolved colours, so clBtnHighlight shows as its system value, white here.
    EXPECT_EQ(g.Colors().first(), clWhite);
    EXPECT_EQ(g.Colors().last(), clRed);
    g.SetColorCount(2);
    EXPECT_EQ(g.Colors(), QList<TKitColor>({clWhite, clRed}));
}

TEST(KitGradient, MultiColourMode)
{
    TKitGradient g;
    g.SetTwoColors(false);
    // In multi-colour mode an empty list gives an empty ramp.
    EXPECT_TRUE(g.Colors().isEmpty());
    g.SetPaletteRealize(true);
    g.AddColor(clRed);
    // Fewer than two list colours: no ramp and no palette.
    EXPECT_TRUE(g.Colors().isEmpty());
    EXPECT_FALSE(g.Palette());
    g.SetColorList({clBlack, clWhite, clBlack, clWhite});
    // 16 div 4 = 4 per segment, the later two without their first colour.
    const TKitColor g1 = KitRGB(85, 85, 85), g2 = KitRGB(170, 170, 170);
    // The first segment gives black, 85, 170, white. Each of the two later segments drops its
    // starting colour, giving 4 + 3 + 3 = 10 colours.
    EXPECT_EQ(g.Colors(), QList<TKitColor>({clBlack, g1, g2, clWhite, g2, g1, clBlack, g1, g2, clWhite}));
    ASSERT_TRUE(g.Palette());
    // The palette has one entry per ramp colour.
    EXPECT_EQ(g.Palette()->Entries.size(), 10);
    g.SetPaletteRealize(false);
    // Switching PaletteRealize off drops the palette.
    EXPECT_FALSE(g.Palette());
    // Segments shorter than two colours leave one colour per first segment.
    g.SetColorCount(5);
    EXPECT_EQ(g.Colors(), QList<TKitColor>({clBlack}));
}

TEST(KitGradient, ChangesSummariesAndStorage)
{
    TKitGradient g;
    int n = 0;
    g.OnChange = [&](TKitPersistent *) { ++n; };
    // Vertical is already the style and the list is already empty, so neither call sends a notice.
    g.SetStyle(gstVertical);
    g.SetColorList({});
    EXPECT_EQ(n, 0);
    // This is the first real change, and it builds the palette.
    g.SetPaletteRealize(true);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(g.Palette());
    g.SetStyle(gstElliptic);  // every change rebuilds: the palette is there again
    EXPECT_TRUE(g.Palette());

    const char *words[] = {"horizontal",  "vertical",     "square",        "elliptic",      "top left",
                           "top right",   "bottom left",  "bottom right",  "top left diag", "top right diag"};
    for (int s = gstHorizontal; s <= gstTopRightDiagonal; ++s) {
        g.SetStyle(TKitGradientStyle(s));
        // The summary is the style word, the colour count and the mode.
        EXPECT_EQ(g.Summary(), QString::fromLatin1(words[s]) + ", Col: 16, 2 col mode");
    }
    g.SetTwoColors(false);
    g.SetColorCount(236);
    EXPECT_EQ(g.Summary(), QStringLiteral("top right diag, Col: 236, mult. col mode"));

    g.SetColorList({clRed, clBtnFace, KitRGB(1, 2, 3)});
    // Each list colour is stored as one signed integer, and the list is enclosed in parentheses.
    EXPECT_EQ(StoredLines(&g), QStringList({"ColorCount = 236", "Style = gstTopRightDiagonal",
                                            "PaletteRealize = True", "TwoColors = False", "ColorList = (",
                                            "255", "-16777201", "197121)"}));
    TKitGradient h;
    h.AddColor(clLime);  // reading appends to what is there
    int m = 0;
    h.OnChange = [&](TKitPersistent *) { ++m; };
    RoundTrip(&g, &h);
    // Reading appends the stored colours after h's own clLime.
    EXPECT_EQ(h.ColorList(), QList<TKitColor>({clLime, clRed, clBtnFace, KitRGB(1, 2, 3)}));
    // With four list colours and count 236, 236 div 4 = 59 per segment. The first segment keeps
    // all 59 and the two later ones keep 58 each, so 59 + 58 + 58 = 175.
    EXPECT_EQ(h.Colors().size(), 1 + 3 * 58);  // 236 div 4 = 59 per segment
    EXPECT_TRUE(h.Palette());
}

TEST(KitGradient, ABadColorListEndsTheUpdate)
{
    TKitGradient g;
    TKitStreamProperty p;
    p.Name = QStringLiteral("ColorList");
    p.Value = TKitStreamValue::FromList({TKitStreamValue::FromInteger(255), TKitStreamValue::FromString("x")});
    // A string inside the list raises EKitReadError. The object still leaves its update state, so
    // the next change sends a notice again.
    EXPECT_THROW(KitReadProperties(&g, {p}), EKitReadError);
    EXPECT_FALSE(g.Updating());
    int n = 0;
    g.OnChange = [&](TKitPersistent *) { ++n; };
    g.SetStyle(gstSquare);
    EXPECT_EQ(n, 1);
}

TEST(KitGradient, AssignCopiesListInOneChange)
{
    TKitGradient a, b;
    a.SetTwoColors(false);
    a.SetColorList({clRed, clBlue});
    a.SetColorCount(4);
    a.SetStyle(gstSquare);
    b.AddColor(clLime);
    int n = 0;
    b.OnChange = [&](TKitPersistent *) { ++n; };
    // Assign replaces b's list instead of appending to it, and sends one notice.
    b.Assign(&a);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b.ColorList(), a.ColorList());
    EXPECT_EQ(b.Colors(), a.Colors());
    // Two list colours with count 4 give 4 div 2 = 2 per segment over a single segment, so two
    // colours.
    EXPECT_EQ(b.Colors().size(), 2);
    EXPECT_EQ(StoredLines(&b), StoredLines(&a));
}

} // namespace
