/*
 * Tests check the rectangle and number helpers: the bounding box of a rotated rectangle, scaling
 * one rectangle to fit another, growing and measuring rectangles, midpoints and list minima and
 * maxima. They also check the folder lookups for the program, Windows and system prefixes. Each
 * table row gives an input and the expected result, and failures print the resulting edges.
 */
#include "uikit/KitGeometry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(KitGeometry, RotatedRectExtent)
{
    // An odd size such as 101 × 21 uses the same halves, 50 and 10, as 100 × 20.
    const struct {
        TKitRect in;
        int angle;
        TKitRect out;
    } cases[] = {
        {KitRect(0, 0, 100, 20), 90, KitRect(0, 0, 20, 100)},
        {KitRect(10, 10, 110, 30), 0, KitRect(10, 10, 110, 30)},   // unmoved
        {KitRect(5, 7, 106, 28), 90, KitRect(0, 0, 20, 100)},       // odd sizes use the halves
        {KitRect(10, 10, 110, 30), 180, KitRect(0, 0, 100, 20)},
        {KitRect(0, 0, 100, 20), -90, KitRect(0, 0, 20, 100)},
        // hw 50, hh 10 at 45 degrees: a = round(28.28) = 28, b = round(42.43) = 42,
        // d = 28, e = 42: abscissas cx -28, -42, +42, +28; ordinates likewise.
        {KitRect(0, 0, 100, 20), 45, KitRect(0, 0, 84, 84)},
    };
    // In these cases a non-zero angle puts the extent's top-left at (0, 0), while angle 0 leaves
    // the rectangle where it was.
    for (const auto &c : cases) {
        TKitRect r = c.in;
        RotatedRectExtent(r, c.angle);
        EXPECT_EQ(r, c.out) << c.angle << " " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST(KitGeometry, ScaleRectToFit)
{
    // The source keeps its aspect ratio and is anchored at dest's top-left, so 200 × 100 in 50 ×
    // 50 gives 50 × 25. A small source grows, a fractional size is truncated, and an empty source
    // collapses to dest's corner.
    const struct {
        TKitRect src, dest, out;
    } cases[] = {
        {KitRect(0, 0, 200, 100), KitRect(10, 10, 60, 60), KitRect(10, 10, 60, 35)},
        {KitRect(0, 0, 100, 200), KitRect(0, 0, 50, 50), KitRect(0, 0, 25, 50)},
        {KitRect(0, 0, 3, 3), KitRect(0, 0, 10, 10), KitRect(0, 0, 10, 10)},    // grows
        {KitRect(0, 0, 3, 8), KitRect(5, 5, 15, 15), KitRect(5, 5, 8, 15)},     // 3.75 truncated
        {KitRect(0, 0, 0, 10), KitRect(4, 6, 50, 50), KitRect(4, 6, 4, 6)},     // empty source
    };
    for (const auto &c : cases) {
        TKitRect r;
        ScaleRectToFit(c.src, c.dest, r);
        EXPECT_EQ(r, c.out) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST(KitGeometry, SmallRectRoutines)
{
    TKitRect r = KitRect(1, 2, 11, 22);
    // GrowRect moves only the right and bottom edges: 11 + 5 = 16 and 22 - 2 = 20.
    GrowRect(r, 5, -2);
    EXPECT_EQ(r, KitRect(1, 2, 16, 20));
    int w = 0, h = 0;
    RectSize(r, w, h);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 18);
    EXPECT_EQ(TKitRect::FromQRect(r.ToQRect()), r);
}

TEST(KitGeometry, NumericHelpers)
{
    const struct {
        int a, b, mid;
    } mids[] = {{-3, 0, -1}, {3, 0, 1}, {-4, 1, -1}, {2147483647, 2147483647, 2147483647}, {7, 8, 7}};
    for (const auto &m : mids)
        EXPECT_EQ(MidValue(m.a, m.b), m.mid) << m.a << " " << m.b;
    EXPECT_EQ(MaxIntOf({3, 9, -2, 9}), 9);
    EXPECT_EQ(MinIntOf({3, 9, -2, 9}), -2);
    EXPECT_DOUBLE_EQ(MinFloatOf({1.5, -0.25, 8}), -0.25);
    // An empty list gives 0.
    EXPECT_EQ(MaxIntOf({}), 0);
}

TEST(KitGeometry, PrefixedFolders)
{
    const QString program = QCoreApplication::applicationDirPath();
    // AppDirectory ends in a slash. GetPrefixedDir adds one only when its second argument is true.
    EXPECT_EQ(AppDirectory(), program + QLatin1Char('/'));
    EXPECT_EQ(GetPrefixedDir(ppProgram, false), program);
    EXPECT_EQ(GetPrefixedDir(ppProgram, true), program + QLatin1Char('/'));
    EXPECT_EQ(GetPrefixedDir(ppWindows, true), WindowsDirectory() + QLatin1Char('/'));
    EXPECT_EQ(GetPrefixedDir(ppSystem, false), SystemDirectory());
    // ppFixed and the out-of-range prefix 9 give an empty string, with or without the slash.
    EXPECT_EQ(GetPrefixedDir(ppFixed, true), QString());
    EXPECT_EQ(GetPrefixedDir(ppFixed, false), QString());
    EXPECT_EQ(GetPrefixedDir(TKitPathPrefix(9), true), QString());
}

} // namespace
