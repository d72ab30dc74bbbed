/*
 * Tests cover the shape fill and its fill-object subclass: defaults, summary words, stored
 * properties and round trips, which setters notify the owner, and what Assign copies. They also
 * check how FillCanvas paints each style, and the free helpers DrawBitmapFlags, DrawBitmapClipped,
 * DrawBitmap, FillGradient, SizeAndFillBitmap, GrabScreen and KitImageTransparentColor. Each
 * drawing goes into a QImage from Blank through a TKitCanvas, and the results are read back as
 * pixel colours and counts with At, CountOf and AllOf. The canvas is either scoped or flushed
 * before pixels are read, so its drawing has reached the image.
 */
#include "KitDrawTest.h"

#include "uikit/KitBitmapDraw.h"
#include "uikit/KitErrors.h"
#include "uikit/KitFillObject.h"
#include "uikit/KitNumerics.h"

#include <gtest/gtest.h>

using namespace KitDrawTest;

namespace {

// A w × h bitmap in one colour with a marker pixel at its top-left.
TKitBitmap Tile(int w, int h, TKitColor color, TKitColor marker)
{
    // The marker pixel at (0, 0) shows where each drawn copy of the tile starts and how far it was
    // scaled.
    TKitBitmap b(w, h, TKitPixelFormat::pf24bit);
    b.fill(KitColorToQColor(color).rgb());
    b.setPixel(0, 0, KitColorToQColor(marker).rgb());
    return b;
}

TEST(KitFill, DefaultsSummariesAndStorage)
{
    TKitShapeFill shape;
    EXPECT_EQ(shape.Style(), sfBrush);
    EXPECT_EQ(shape.TileMode(), tmTile);
    EXPECT_TRUE(shape.Bitmap()->Empty());
    EXPECT_TRUE(StoredLines(&shape).isEmpty());

    TKitFillObject fill;
    EXPECT_EQ(fill.Style(), sfNone);
    EXPECT_EQ(fill.Alignment(), agTopLeft);
    EXPECT_EQ(fill.OffsetX(), 0);
    // A fill object starts with foFillInner and foGrUseBitmap set, and its defaults store nothing.
    EXPECT_EQ(fill.Options(), KitFillOption(foFillInner) | KitFillOption(foGrUseBitmap));
    EXPECT_EQ(fill.Brush()->Color(), clWhite);
    EXPECT_EQ(fill.Brush()->Style(), bsSolid);
    EXPECT_TRUE(StoredLines(&fill).isEmpty());

    // The words are indexed by style value, so their order must follow the styles from sfNone to
    // sfGradient.
    const char *words[] = {"{Disabled}", "{BitmapBrush}", "{Brush}", "{Bitmap}", "{BitmapList}", "{Gradient}"};
    for (int s = sfNone; s <= sfGradient; ++s) {
        fill.SetStyle(TKitFillStyle(s));
        EXPECT_EQ(fill.Summary(), QString::fromLatin1(words[s]));
    }

    fill.SetStyle(sfBitmap);
    fill.SetTileMode(tmNone);
    fill.SetAlignment(agBottomRight);
    fill.SetOffsetX(-3);
    fill.SetOffsetY(4);
    fill.Brush()->SetStyle(bsCross);
    fill.Gradient()->SetStyle(gstSquare);
    fill.SetOptions(KitFillOption(foQuickDraw));
    fill.SetBitmap(Tile(3, 2, clRed, clBlue));
    const QStringList lines = StoredLines(&fill);
    // The eight properties set away from their defaults each take one line, except Bitmap.Data,
    // which spans four. So the other properties start at index 4, in the order the fill writes
    // them.
    ASSERT_EQ(lines.size(), 8 + 4);  // Data spans four lines
    EXPECT_TRUE(lines[0].startsWith("Bitmap.Data = {"));
    EXPECT_EQ(lines.mid(4), QStringList({"Gradient.Style = gstSquare", "Style = sfBitmap", "TileMode = tmNone",
                                         "Alignment = agBottomRight", "OffsetX = -3", "OffsetY = 4",
                                         "Brush.Style = bsCross", "Options = [foQuickDraw]"}));
    TKitFillObject copy;
    // The copy reads back what the fill wrote, so both its stored lines and its bitmap pixels
    // match.
    RoundTrip(&fill, &copy);
    EXPECT_EQ(StoredLines(&copy), lines);
    EXPECT_EQ(copy.Bitmap()->Bitmap(), fill.Bitmap()->Bitmap());
}

TEST(KitFill, ChangesReachTheOwner)
{
    TKitFillObject fill;
    int n = 0;
    fill.OnChange = [&](TKitPersistent *s) {
        EXPECT_EQ(s, &fill);
        ++n;
    };
    // The placement counts only for an unscaled bitmap.
    fill.SetAlignment(agCenter);
    // Under sfNone the placement setters store their values but send no notice.
    fill.SetOffsetX(5);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(fill.Alignment(), agCenter);
    fill.SetStyle(sfBitmap);  // 1
    fill.SetAlignment(agTopRight);  // still tmTile: silent
    EXPECT_EQ(n, 1);
    fill.SetTileMode(tmNone);  // 2
    fill.SetAlignment(agBottomLeft);  // 3
    fill.SetOffsetY(2);  // 4
    // Setting the same offset again sends no notice, so the count stays at 4.
    fill.SetOffsetY(2);
    EXPECT_EQ(n, 4);
    // Sub-objects report through the fill; the list bitmap does not.
    fill.Brush()->SetColor(clRed);
    fill.Gradient()->SetColorCount(3);
    fill.SetBitmap(Tile(2, 2, clRed, clRed));
    // Setting an equal bitmap again sends no notice, so the brush, the gradient and the first
    // bitmap bring the count to 7.
    fill.SetBitmap(Tile(2, 2, clRed, clRed));
    EXPECT_EQ(n, 7);
    // Neither the list bitmap nor options set to their current value adds a notice.
    fill.SetListBitmap(Tile(2, 2, clRed, clRed));
    fill.SetOptions(fill.Options());
    EXPECT_EQ(n, 7);
}

TEST(KitFill, AssignCopiesAllButThePlacementInOneChange)
{
    TKitFillObject a;
    a.SetStyle(sfBitmapList);
    a.SetTileMode(tmNone);
    a.SetAlignment(agCenter);
    a.SetOffsetX(7);
    a.SetOffsetY(-1);
    a.SetListBitmap(Tile(4, 4, clLime, clRed));
    a.SetBitmap(Tile(1, 1, clBlue, clBlue));
    a.Gradient()->SetEndColor(clWhite);
    a.Brush()->SetColor(clNavy);
    // Options 0 clears both default options, foFillInner and foGrUseBitmap.
    a.SetOptions(0);

    TKitFillObject b;
    b.SetOffsetY(3);
    int n = 0;
    b.OnChange = [&](TKitPersistent *) { ++n; };
    // Assign sends one notice for the whole copy, not one per property.
    b.Assign(&a);
    EXPECT_EQ(n, 1);
    // Alignment, OffsetX and OffsetY are not copied.
    EXPECT_EQ(b.Alignment(), agTopLeft);
    EXPECT_EQ(b.OffsetX(), 0);
    EXPECT_EQ(b.OffsetY(), 3);
    // Once the placement is copied by hand, b stores exactly what a does.
    b.SetAlignment(agCenter);
    b.SetOffsetX(7);
    b.SetOffsetY(-1);
    EXPECT_EQ(StoredLines(&b), StoredLines(&a));
    EXPECT_EQ(b.ListBitmap(), a.ListBitmap());
    EXPECT_EQ(b.Gradient()->Colors(), a.Gradient()->Colors());

    // A plain shape fill takes the shared part; a fill object takes a shape
    // fill's part and keeps its own placement.
    TKitShapeFill s;
    // From a fill object, a plain shape fill copies only what both types share.
    s.Assign(&a);
    EXPECT_EQ(s.Style(), sfBitmapList);
    EXPECT_EQ(s.Bitmap()->Bitmap(), a.Bitmap()->Bitmap());
    s.SetStyle(sfGradient);
    b.Assign(&s);
    EXPECT_EQ(b.Style(), sfGradient);
    EXPECT_EQ(b.OffsetX(), 7);
    EXPECT_EQ(b.Alignment(), agCenter);
    TKitGradient g;
    // A gradient is not a fill, so assigning it raises EKitConvertError.
    EXPECT_THROW(s.Assign(&g), EKitConvertError);
}

TEST(KitFill, BitmapPlacementByTileMode)
{
    // The area spans 10..35 on both axes, which is 625 pixels.
    const TKitRect area = KitRect(10, 10, 35, 35);  // 25 × 25 inside a larger image
    const TKitBitmap tile = Tile(10, 10, clBlue, clRed);
    struct Case {
        TKitTileMode mode;
        TKitAlignment align;
        int dx, dy;
        bool filled;  // the area first filled with the colour
    };
    const Case cases[] = {
        {tmNone, agTopLeft, 0, 0, true},
        {tmNone, agCenter, 5, 0, true},
        {tmNone, agBottomRight, 0, 0, true},
        {tmCenter, agTopLeft, 0, 0, true},
    };
    for (const Case &k : cases) {
        TKitFillObject fill;
        fill.SetStyle(sfBitmap);
        fill.SetTileMode(k.mode);
        fill.SetAlignment(k.align);
        fill.SetOffsetX(k.dx);
        fill.SetBitmap(tile);
        QImage img = Blank(50, 50);
        {
            TKitCanvas c(&img);
            // FillCanvas returns true when it paints the bitmap.
            EXPECT_TRUE(fill.FillCanvas(c, area, clYellow));
        }
        // The expected place is the 10 × 10 tile aligned in the area and then shifted by the
        // offsets. tmCenter centres the tile whatever the alignment.
        const TKitRect at = (AlignRect(k.mode == tmCenter ? agCenter : k.align, KitRect(0, 0, 10, 10), area));
        const TKitRect bmp = KitRect(at.Left + k.dx, at.Top + k.dy, at.Right + k.dx, at.Bottom + k.dy);
        SCOPED_TRACE(int(k.align) * 10 + k.dx);
        EXPECT_EQ(At(img, bmp.Left, bmp.Top), clRed);
        // One marker and 99 blue pixels mean exactly one uncut copy. The other 525 pixels of the
        // area get the given colour, yellow.
        EXPECT_EQ(CountOf(img, clRed), 1);
        EXPECT_EQ(CountOf(img, clBlue), 99);
        EXPECT_EQ(CountOf(img, clYellow), 25 * 25 - 100);
        // The image stays white above the area and to its right.
        EXPECT_TRUE(AllOf(img, 0, 0, 50, 10, clWhite));
        EXPECT_TRUE(AllOf(img, 35, 0, 50, 50, clWhite));
    }
}

TEST(KitFill, TilesAndStretchStayInsideTheRectangle)
{
    // 10 × 10 tiles over 25 × 25: markers at 0, 10, 20 from the top-left,
    // cut at the rectangle's edges, nothing beyond it.
    TKitFillObject fill;
    fill.SetStyle(sfBitmap);
    fill.SetBitmap(Tile(10, 10, clBlue, clRed));
    QImage img = Blank(60, 60);
    {
        TKitCanvas c(&img);
        fill.FillCanvas(c, KitRect(5, 5, 30, 30), clYellow);
    }
    // Copies start at the area's top-left every 10 pixels. The third row and column are cut to 5
    // pixels at the area's edge.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(At(img, 5 + 10 * col, 5 + 10 * r), clRed);
    EXPECT_EQ(CountOf(img, clRed), 9);
    // The tiles cover the whole area, so none of the yellow background is left.
    EXPECT_EQ(CountOf(img, clBlue), 25 * 25 - 9);
    EXPECT_TRUE(AllOf(img, 30, 0, 60, 60, clWhite));
    EXPECT_TRUE(AllOf(img, 0, 30, 60, 60, clWhite));

    // Stretching the 10 × 10 tile over 40 × 20 scales it by 4 and 2, so the marker becomes 8 red
    // pixels.
    fill.SetTileMode(tmStretch);
    img = Blank(60, 60);
    {
        TKitCanvas c(&img);
        fill.FillCanvas(c, KitRect(0, 0, 40, 20), clYellow);
    }
    EXPECT_TRUE(AllOf(img, 0, 0, 4, 2, clRed));  // the marker pixel, 4 × 2 times as large
    EXPECT_EQ(CountOf(img, clRed), 8);
    EXPECT_EQ(CountOf(img, clBlue), 40 * 20 - 8);
}

TEST(KitFill, EmptyBitmapBrushAndNone)
{
    TKitFillObject fill;
    fill.SetStyle(sfBitmap);
    QImage img = Blank(10, 10);
    TKitCanvas c(&img);
    // An empty bitmap draws nothing, and FillCanvas returns false. Because foFillInner is set, the
    // area still gets the given colour.
    EXPECT_FALSE(fill.FillCanvas(c, KitRect(0, 0, 5, 5), clRed));
    // Flush pushes pending drawing into the image before its pixels are counted.
    c.Flush();
    EXPECT_EQ(CountOf(img, clRed), 25);
    // Without foFillInner nothing at all.
    fill.SetOptions(0);
    EXPECT_FALSE(fill.FillCanvas(c, KitRect(5, 5, 10, 10), clRed));
    c.Flush();
    // The count is still the 25 pixels from the first fill.
    EXPECT_EQ(CountOf(img, clRed), 25);

    fill.SetStyle(sfNone);
    // sfNone also reports that nothing was painted.
    EXPECT_FALSE(fill.FillCanvas(c, KitRect(0, 0, 10, 10), clRed));

    // A hatch brush shows the given colour in its gaps; the canvas's own
    // brush is back afterwards.
    fill.SetStyle(sfBrush);
    fill.Brush()->SetStyle(bsHorizontal);
    fill.Brush()->SetColor(clBlack);
    img = Blank(16, 16);
    TKitCanvas h(&img);
    // Giving the canvas its own brush colour lets the test check that FillCanvas restores it.
    h.Brush.Color = clAqua;
    EXPECT_TRUE(fill.FillCanvas(h, KitRect(0, 0, 16, 16), clLime));
    h.Flush();
    EXPECT_EQ(h.Brush.Color, clAqua);
    EXPECT_GT(CountOf(img, clBlack), 0);
    // Every pixel is either the hatch's black or the lime shown in its gaps.
    EXPECT_EQ(CountOf(img, clBlack) + CountOf(img, clLime), 256);

    // A pattern bitmap repeats from the device's origin.
    fill.SetStyle(sfBrushBitmap);
    fill.SetBitmap(Tile(4, 4, clBlue, clRed));
    img = Blank(16, 16);
    TKitCanvas p(&img);
    EXPECT_TRUE(fill.FillCanvas(p, KitRect(2, 2, 14, 14), clLime));
    p.Flush();
    // The 4 × 4 pattern lines up with the image origin, not with the area's corner at (2, 2).
    // Markers land at 4, 8 and 12 on each axis inside 2..13, nine in all.
    EXPECT_EQ(At(img, 4, 4), clRed);
    EXPECT_EQ(At(img, 8, 12), clRed);
    EXPECT_EQ(CountOf(img, clRed), 9);
    EXPECT_TRUE(AllOf(img, 0, 0, 16, 2, clWhite));
}

TEST(KitFill, DrawBitmapFlagsPlacements)
{
    const QImage src = Blank(20, 10, clBlue);
    struct Case {
        quint16 flags;
        TKitRect placed;
    };
    const TKitRect dest = KitRect(5, 5, 45, 45);  // 40 × 40
    // Without flags the 20 × 10 source keeps its size at the top-left. dfCenter moves it by (40 -
    // 20) / 2 = 10 and (40 - 10) / 2 = 15. dfKeepWidth scales to width 40, so the height is 20.
    // dfKeepHeight scales to height 40, so the width is 80 and the right edge reaches 85. dfFit
    // keeps the aspect ratio inside dest. dfTile reports the whole dest.
    const Case cases[] = {
        {0, KitRect(5, 5, 25, 15)},
        {dfCenter, KitRect(15, 20, 35, 30)},
        {dfStretch, dest},
        {dfStretch | dfKeepWidth, KitRect(5, 5, 45, 25)},   // 40 / 20 × 10
        {dfStretch | dfKeepHeight, KitRect(5, 5, 85, 45)},  // 40 / 10 × 20, cut at the edge
        {dfStretch | dfFit, KitRect(5, 5, 45, 25)},
        {dfTile, dest},
    };
    for (const Case &k : cases) {
        QImage img = Blank(90, 50);
        TKitRect placed;
        {
            TKitCanvas c(&img);
            DrawBitmapFlags(c, dest, src, KitRect(0, 0, 20, 10), k.flags, clNone, nullptr, nullptr, placed);
        }
        SCOPED_TRACE(k.flags);
        EXPECT_EQ(placed, k.placed);
        // Drawing is cut at dest, so only the overlap is blue. For dfKeepHeight that is 40 × 40 of
        // the 80 × 40 placed.
        const TKitRect inside = KitRect(std::max(placed.Left, dest.Left), std::max(placed.Top, dest.Top),
                                        std::min(placed.Right, dest.Right), std::min(placed.Bottom, dest.Bottom));
        EXPECT_TRUE(AllOf(img, inside.Left, inside.Top, inside.Right, inside.Bottom, clBlue));
        EXPECT_EQ(CountOf(img, clBlue), inside.Width() * inside.Height());
    }
}

TEST(KitFill, TransparentDrawing)
{
    // Left half red (the key, also the bottom-left pixel), right half green.
    QImage src = Blank(4, 2, clRed);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            src.setPixelColor(x, y, Qt::green);
    const struct {
        quint16 flags;
        TKitColor color;
        TKitColor left;  // what the left half shows
    } cases[] = {
        {dfTransparentColor, clRed, clSilver},
        {dfBrushCopy, clYellow, clYellow},
        {dfTransparentColor, clBlue, clRed},  // no blue pixel: all drawn
    };
    // With dfTransparentColor and red as the key, silver shows through the left half. dfBrushCopy
    // paints the key-coloured pixels in the brush colour. A key that no source pixel has draws
    // everything.
    for (const auto &k : cases) {
        QImage img = Blank(4, 2, clSilver);
        TKitRect placed;
        {
            TKitCanvas c(&img);
            DrawBitmapFlags(c, KitRect(0, 0, 4, 2), src, KitRect(0, 0, 4, 2), k.flags, k.color, nullptr, nullptr,
                            placed);
            // After the call the canvas is left at cmSrcCopy with a white brush.
            EXPECT_EQ(c.CopyMode, cmSrcCopy);
            EXPECT_EQ(c.Brush.Color, clWhite);
        }
        SCOPED_TRACE(k.flags);
        EXPECT_TRUE(AllOf(img, 0, 0, 2, 2, k.left));
        // The source's Qt::green reads back as clLime in every case.
        EXPECT_TRUE(AllOf(img, 2, 0, 4, 2, clLime));
    }

    // A given mask (white = transparent) over an image that is black where
    // it is transparent.
    QImage image = Blank(2, 1, clBlack), mask = Blank(2, 1, clWhite), img = Blank(2, 1, clSilver);
    image.setPixelColor(0, 0, Qt::red);
    mask.setPixelColor(0, 0, Qt::black);
    TKitRect placed;
    {
        TKitCanvas c(&img);
        DrawBitmapFlags(c, KitRect(0, 0, 2, 1), image, KitRect(0, 0, 2, 1), dfMask, clNone, nullptr, &mask, placed);
    }
    // A black mask pixel lets the image's red through. A white one leaves the silver background.
    EXPECT_EQ(At(img, 0, 0), clRed);
    EXPECT_EQ(At(img, 1, 0), clSilver);
}

TEST(KitFill, ClippedDrawingKeepsTheCallersClip)
{
    QImage img = Blank(20, 10);
    TKitCanvas c(&img);
    // The caller's clip allows only columns 0..11.
    c.SetClipRect(KitRect(0, 0, 12, 10));
    // The blue bitmap at 8..18 is cut at the clip to 4 columns × 10 rows, which is 40 pixels.
    DrawBitmapClipped(c, KitRect(8, 0, 18, 10), Blank(10, 10, clBlue), 0, clNone, 0);
    // The destination's own clip is moved by the packed origin (2, 1).
    DrawBitmapClipped(c, KitRect(0, 0, 4, 4), Blank(10, 10, clRed), 0x00010002u, clNone, 0);
    // After both calls the caller's clip region is exactly what it set.
    EXPECT_EQ(c.ClipRegion(), QRegion(0, 0, 12, 10));
    c.Flush();
    EXPECT_EQ(CountOf(img, clBlue), 4 * 10);
    // The red destination is 4 × 4, but its clip starts at (2, 1), so only 2 × 3 red pixels
    // remain.
    EXPECT_TRUE(AllOf(img, 2, 1, 4, 4, clRed));
    EXPECT_EQ(CountOf(img, clRed), 2 * 3);
    TKitRect placed{1, 2, 3, 4};
    // An empty bitmap draws nothing and resets placed to an empty rectangle.
    DrawBitmap(c, KitRect(0, 0, 5, 5), TKitBitmap(), placed, clNone, 0);
    EXPECT_EQ(placed, TKitRect());
}

// The colour index each pixel of the gradient shows.
QList<int> Bands(const QImage &img, const QList<TKitColor> &colors, int y)
{
    // indexOf gives -1 for a pixel that matches none of the colours.
    QList<int> out;
    for (int x = 0; x < img.width(); ++x)
        out.append(int(colors.indexOf(At(img, x, y))));
    return out;
}

TEST(KitFill, GradientBandsFollowMulDiv)
{
    const QList<TKitColor> two = {clRed, clBlue};
    QImage img = Blank(5, 3);
    {
        TKitCanvas c(&img);
        FillGradient(c, KitRect(0, 0, 5, 3), gstHorizontal, 0, 0, nullptr, two);
    }
    // MulDiv(1, 5, 2) = 3 (halves away from zero): bands of 3 and 2 pixels.
    EXPECT_EQ(Bands(img, two, 2), QList<int>({0, 0, 0, 1, 1}));

    QList<TKitColor> ramp;
    // A 16-step ramp from black to white, cleared before it is built.
    BuildGradientColors(clBlack, clWhite, 16, true, &ramp);
    // Drawing directly and through dfBuffer must give the same bands.
    for (quint16 flags : {quint16(0), dfBuffer}) {
        QImage v = Blank(4, 70, clFuchsia);
        {
            TKitCanvas c(&v);
            FillGradient(c, KitRect(1, 3, 3, 53), gstVertical, 0, flags, nullptr, ramp);
        }
        for (int i = 0; i < 16; ++i) {
            // Band i covers rows from 3 + MulDiv(i, 50, 16) up to, but not including, 3 + MulDiv(i
            // + 1, 50, 16). Band 0 is rows 3..5, since MulDiv(1, 50, 16) is 3.
            const int top = 3 + MulDiv(i, 50, 16), bottom = 3 + MulDiv(i + 1, 50, 16);
            EXPECT_TRUE(AllOf(v, 1, top, 3, bottom, ramp[i])) << i;
        }
        // Only the 2 × 50 rectangle is painted, so the other 180 pixels keep the fuchsia.
        EXPECT_EQ(CountOf(v, clFuchsia), 4 * 70 - 2 * 50);
    }
}

TEST(KitFill, GradientShapes)
{
    const QList<TKitColor> colors = {clRed, clLime, clBlue, clYellow};  // N = 4
    const int W = 40, H = 20;
    struct Probe {
        int x, y, index;
    };
    // sx = MulDiv(i + 1, 40, 4) = 10 (i + 1), sy = 5 (i + 1); a rectangle
    // with a clear pen covers up to its right and bottom minus one.
    const struct {
        TKitGradientStyle style;
        QList<Probe> probes;
    } cases[] = {
        {gstTopLeft, {{0, 0, 0}, {9, 4, 0}, {10, 4, 1}, {9, 5, 1}, {39, 19, 3}, {29, 14, 2}, {30, 14, 3}}},
        {gstTopRight, {{39, 0, 0}, {30, 4, 0}, {29, 4, 1}, {0, 19, 3}}},
        {gstBottomLeft, {{0, 19, 0}, {9, 15, 0}, {9, 14, 1}, {39, 0, 3}}},
        {gstBottomRight, {{39, 19, 0}, {30, 15, 0}, {29, 15, 1}, {0, 0, 3}}},
        // Centre (20, 10); i = 0: hx = 5, hy = 2: (15, 8)-(26, 13) less one.
        {gstSquare, {{20, 10, 0}, {15, 8, 0}, {25, 12, 0}, {14, 8, 1}, {26, 12, 1}, {0, 0, 3}}},
        {gstElliptic, {{20, 10, 0}, {0, 0, 3}, {39, 19, 3}}},
        {gstTopLeftDiagonal, {{0, 0, 0}, {39, 19, 3}}},
        {gstTopRightDiagonal, {{39, 0, 0}, {0, 19, 3}}},
    };
    for (const auto &k : cases) {
        // Each shape is checked both drawn directly and through dfBuffer.
        for (quint16 flags : {quint16(0), dfBuffer}) {
            QImage img = Blank(W + 20, H + 20, clFuchsia);
            {
                TKitCanvas c(&img);
                FillGradient(c, KitRect(10, 10, 10 + W, 10 + H), k.style, 0, flags, nullptr, colors);
            }
            SCOPED_TRACE(int(k.style) * 10 + flags);
            for (const Probe &p : k.probes)
                EXPECT_EQ(At(img, 10 + p.x, 10 + p.y), colors[p.index]) << p.x << "," << p.y;
            // Only the rectangle is painted, all of it.
            EXPECT_EQ(CountOf(img, clFuchsia), (W + 20) * (H + 20) - W * H);
        }
    }
}

TEST(KitFill, GradientFillObject)
{
    TKitFillObject fill;
    fill.SetStyle(sfGradient);
    fill.Gradient()->SetStyle(gstHorizontal);
    fill.Gradient()->SetColorCount(2);
    // clBtnFace is a system colour, and the painted pixel shows its KitGetSysColor value.
    fill.Gradient()->SetColor(clBtnFace);
    fill.Gradient()->SetEndColor(clWhite);
    fill.Gradient()->SetPaletteRealize(true);
    QImage img = Blank(4, 2);
    TKitCanvas c(&img);
    EXPECT_TRUE(fill.FillCanvas(c, KitRect(0, 0, 4, 2), clRed));
    c.Flush();
    // Two colours over 4 pixels split into halves of 2 pixels.
    EXPECT_EQ(At(img, 1, 1), KitGetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(img, 2, 1), clWhite);

    fill.Gradient()->SetTwoColors(false);  // an empty ramp paints nothing
    EXPECT_FALSE(fill.FillCanvas(c, KitRect(0, 0, 4, 2), clRed));
}

TEST(KitFill, BitmapHelpers)
{
    TKitBitmap b;
    // The bitmap takes the rectangle's size, 5 × 2, and is filled with the colour.
    SizeAndFillBitmap(b, KitRect(3, 3, 8, 5), clBtnFace);
    EXPECT_EQ(b.width(), 5);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.pixel(4, 1), KitColorToQColor(clBtnFace).rgb());
    SizeAndFillBitmap(b, KitRect(0, 0, 0, 9), clRed);  // an empty rectangle changes nothing
    EXPECT_EQ(b.width(), 5);
    // GrabScreen gives the bitmap the rectangle's size, 6 × 3.
    GrabScreen(b, KitRect(0, 0, 6, 3));
    EXPECT_EQ(b.width(), 6);
    EXPECT_EQ(b.height(), 3);
    // For an image of one colour, the transparent colour is that colour.
    EXPECT_EQ(KitImageTransparentColor(Blank(2, 2, clTeal)), clTeal);
}

} // namespace
