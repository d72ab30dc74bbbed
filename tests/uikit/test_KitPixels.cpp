/*
 * Checks the rectangle-based pixel operations on TKitBitmap: grey, invert, brighten, blend and the
 * two mirrors. Each test fills small bitmaps with one known colour, or uses numbered(), where each
 * pixel's colour encodes its own position so that origin() can say where a moved pixel came from.
 * The operations take a source rectangle and a target point and may work in place. The tests also
 * check that the operations clip to both bitmaps, leave empty rectangles alone, and refuse a wrong
 * pixel format by throwing before they write anything.
 */
#include "uikit/KitBitmap.h"
#include "uikit/KitPixels.h"

#include <gtest/gtest.h>

namespace {

// Builds a QRect from its left, top, right and bottom edges, with right and bottom exclusive;
// ltrb(3, 0, 1, 4) thus gives a width of -2, which the empty-rectangle test relies on.
QRect ltrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

TKitBitmap filled(int width, int height, QRgb color)
{
    TKitBitmap bitmap(width, height);
    bitmap.fill(color);
    return bitmap;
}

// Every pixel a different colour, so moved pixels can be traced.
TKitBitmap numbered(int width, int height)
{
    TKitBitmap bitmap(width, height);
    // Red holds x and green holds y, so positions up to 255 stay distinct; blue mixes both, and
    // origin() must repeat exactly the same formula.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 255));
    return bitmap;
}

// Recomputes the colour numbered() gives pixel (x, y); if the two formulas ever differ, every
// mirror and blend check fails.
QRgb origin(int x, int y)
{
    return qRgb(x, y, (x * 7 + y * 13) & 255);
}

} // namespace

TEST(KitPixels, GreyValues)
{
    struct Case
    {
        QRgb in;
        int grey;
    };
    // The expected values fit each channel being weighted and rounded on its own, halves to even,
    // before the three are summed: white gives 76 + 150 + 28 = 254, not 255.
    const Case cases[] = {
        {qRgb(255, 255, 255), 254},
        {qRgb(255, 0, 0), 76}, // 76.5 to the even neighbour
        {qRgb(0, 255, 0), 150},
        {qRgb(0, 0, 255), 28},
        {qRgb(0, 0, 0), 0},
        {qRgb(10, 20, 30), 18}, // 3 + 12 + 3
        {qRgb(5, 0, 0), 2},     // 1.5 to 2
        {qRgb(15, 0, 0), 4},    // 4.5 to 4
    };
    for (const Case &c : cases) {
        TKitBitmap bitmap = filled(2, 1, c.in);
        // Greys in place over both pixels of the row, and both are checked, so the whole row must
        // be converted.
        GreyBitmap(bitmap, ltrb(0, 0, 2, 1), bitmap, QPoint(0, 0));
        EXPECT_EQ(bitmap.pixel(0, 0), qRgb(c.grey, c.grey, c.grey)) << std::hex << c.in;
        EXPECT_EQ(bitmap.pixel(1, 0), qRgb(c.grey, c.grey, c.grey));
    }
}

TEST(KitPixels, InvertAndBrightenTables)
{
    struct Case
    {
        const char *what;
        QRgb in;
        int amount; // 1000: invert
        QRgb out;
    };
    // Brightening adds the amount to each channel and clips to 0..255: 250 + 10 becomes 255, 3 -
    // 10 becomes 0, and ±255 saturates any input.
    const Case cases[] = {
        {"invert", qRgb(0, 100, 255), 1000, qRgb(255, 155, 0)},
        {"darkest", qRgb(1, 128, 255), -255, qRgb(0, 0, 0)},
        {"brightest", qRgb(0, 128, 254), 255, qRgb(255, 255, 255)},
        {"copy", qRgb(3, 128, 250), 0, qRgb(3, 128, 250)},
        {"up, clipped", qRgb(3, 128, 250), 10, qRgb(13, 138, 255)},
        {"down, clipped", qRgb(3, 128, 250), -10, qRgb(0, 118, 240)},
    };
    for (const Case &c : cases) {
        const TKitBitmap source = filled(3, 2, c.in);
        TKitBitmap target = filled(3, 2, qRgb(9, 9, 9));
        // The value 1000 selects InvertBitmap and any other amount goes to BrightenBitmap; the
        // target starts as (9, 9, 9), so an untouched pixel would show.
        if (c.amount == 1000)
            InvertBitmap(source, ltrb(0, 0, 3, 2), target, QPoint(0, 0));
        else
            BrightenBitmap(source, ltrb(0, 0, 3, 2), target, TKitBrightness(c.amount), QPoint(0, 0));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(target.pixel(x, y), c.out) << c.what;
    }
}

TEST(KitPixels, BlendTables)
{
    struct Case
    {
        QRgb first;
        QRgb second;
        float factor;
        QRgb out;
    };
    // The expectations fit second + round((first - second) × factor) with halves rounded to even:
    // at 0.5, 0 + 127.5 gives 128, but 255 - 127.5 gives 255 - 128 = 127, so swapping the inputs
    // changes the result.
    const Case cases[] = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0), 0.5f, qRgb(128, 128, 128)},
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 0.5f, qRgb(127, 127, 127)},
        {qRgb(10, 200, 77), qRgb(90, 3, 250), 1.0f, qRgb(10, 200, 77)},
        {qRgb(10, 200, 77), qRgb(90, 3, 250), 0.0f, qRgb(90, 3, 250)},
        {qRgb(100, 0, 20), qRgb(0, 100, 30), 0.25f, qRgb(25, 75, 28)}, // -2.5 to -2
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 0.6f, qRgb(102, 102, 102)},
    };
    for (const Case &c : cases) {
        const TKitBitmap first = filled(2, 2, c.first);
        const TKitBitmap second = filled(2, 2, c.second);
        TKitBitmap target = filled(2, 2, qRgb(1, 2, 3));
        // Checking pixel (1, 1) alone is enough because both sources are uniform.
        BlendBitmaps(first, second, ltrb(0, 0, 2, 2), QPoint(0, 0), c.factor, target, QPoint(0, 0));
        EXPECT_EQ(target.pixel(1, 1), c.out) << c.factor;
    }
}

TEST(KitPixels, BlendReadsEachBitmapFromItsOwnPoint)
{
    const TKitBitmap first = numbered(6, 6);
    TKitBitmap second = filled(6, 6, qRgb(0, 0, 0));
    second.setPixel(4, 5, qRgb(200, 200, 200));
    TKitBitmap target = filled(6, 6, qRgb(7, 7, 7));
    // The rectangle (1,1)-(3,3) of first, second from (3,4), target at (0,2).
    BlendBitmaps(first, second, ltrb(1, 1, 3, 3), QPoint(0, 2), 1.0f, target, QPoint(3, 4));
    // With factor 1 only first counts: offset (0, 0) reads first at (1, 1) and writes target (0,
    // 2), offset (1, 1) reads (2, 2) and writes (1, 3); target (2, 2) lies outside the 2 × 2 area
    // and keeps its 7s.
    EXPECT_EQ(target.pixel(0, 2), origin(1, 1));
    EXPECT_EQ(target.pixel(1, 3), origin(2, 2));
    EXPECT_EQ(target.pixel(2, 2), qRgb(7, 7, 7));
    // Factor 0 takes only second: offset (1, 1) reads second at (3, 4) + (1, 1) = (4, 5), the one
    // bright pixel, while offset (0, 0) reads black; so the last point places the second bitmap
    // and the fourth argument places the target.
    BlendBitmaps(first, second, ltrb(1, 1, 3, 3), QPoint(0, 2), 0.0f, target, QPoint(3, 4));
    EXPECT_EQ(target.pixel(1, 3), qRgb(200, 200, 200));
    EXPECT_EQ(target.pixel(0, 2), qRgb(0, 0, 0));
}

TEST(KitPixels, MirrorVerticalExchangesRowsFromTheOutsideIn)
{
    // Row counts from 1 to 5 cover a single row, even counts, and odd counts whose middle row must
    // stay where it is.
    for (int rows : {1, 2, 3, 4, 5}) {
        TKitBitmap bitmap = numbered(3, rows);
        // In place, row y ends up with what row rows - 1 - y held; with 3 rows, rows 0 and 2 swap
        // and row 1 stays.
        MirrorVertical(bitmap, ltrb(0, 0, 3, rows), bitmap, QPoint(0, 0));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap.pixel(x, y), origin(x, rows - 1 - y)) << rows << " rows";
    }
}

TEST(KitPixels, MirrorHorizontalExchangesColumnsFromTheOutsideIn)
{
    // Column counts 1 and 7 cover a lone column and an odd middle column left in place.
    for (int columns : {1, 2, 3, 4, 7}) {
        TKitBitmap bitmap = numbered(columns, 2);
        MirrorHorizontal(bitmap, ltrb(0, 0, columns, 2), bitmap, QPoint(0, 0));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < columns; ++x)
                EXPECT_EQ(bitmap.pixel(x, y), origin(columns - 1 - x, y)) << columns << " columns";
    }
}

TEST(KitPixels, MirrorsIntoAnotherBitmapCopyTheMiddleToo)
{
    const TKitBitmap source = numbered(5, 5);
    TKitBitmap target = filled(8, 8, qRgb(1, 1, 1));
    // Rows 1..3 and columns 1..3 land at (4, 2).
    MirrorVertical(source, ltrb(1, 1, 4, 4), target, QPoint(4, 2));
    // Into a separate bitmap the middle row must be copied too, since it is not there yet: target
    // row 2 + dy gets source row 3 - dy, so source row 2 lands on target row 3.
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_EQ(target.pixel(4 + dx, 2 + dy), origin(1 + dx, 3 - dy));
    // Column 3 lies left of the target point and row 5 lies below the three written rows, so both
    // keep the fill colour.
    EXPECT_EQ(target.pixel(3, 2), qRgb(1, 1, 1));
    EXPECT_EQ(target.pixel(4, 5), qRgb(1, 1, 1));

    target = filled(8, 8, qRgb(1, 1, 1));
    MirrorHorizontal(source, ltrb(1, 1, 4, 4), target, QPoint(4, 2));
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            EXPECT_EQ(target.pixel(4 + dx, 2 + dy), origin(3 - dx, 1 + dy));
    // Column 7 is the first one past the three written columns 4, 5 and 6.
    EXPECT_EQ(target.pixel(7, 2), qRgb(1, 1, 1));
}

TEST(KitPixels, MirrorsTakeRowsOfAnyLength)
{
    // Rows wider than 32768 bytes.
    const int width = 12000;
    // At 12000 pixels a row takes more than 32768 bytes at either 3 or 4 bytes a pixel; rows 0 and
    // 2 get blue 1 and blue 3 so that the swap can be seen.
    TKitBitmap bitmap(width, 3);
    for (int x = 0; x < width; ++x) {
        bitmap.setPixel(x, 0, qRgb(x & 255, x >> 8, 1));
        bitmap.setPixel(x, 2, qRgb(x & 255, x >> 8, 3));
    }
    MirrorVertical(bitmap, ltrb(0, 0, width, 3), bitmap, QPoint(0, 0));
    EXPECT_EQ(bitmap.pixel(width - 1, 0), qRgb((width - 1) & 255, (width - 1) >> 8, 3));
    EXPECT_EQ(bitmap.pixel(width - 1, 2), qRgb((width - 1) & 255, (width - 1) >> 8, 1));
    // The horizontal mirror acts on the rows already flipped, so the last pixel of the old row 2
    // lands at (0, 0) and the first pixel of the old row 0 lands at (width - 1, 2).
    MirrorHorizontal(bitmap, ltrb(0, 0, width, 3), bitmap, QPoint(0, 0));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb((width - 1) & 255, (width - 1) >> 8, 3));
    EXPECT_EQ(bitmap.pixel(width - 1, 2), qRgb(0, 0, 1));
}

TEST(KitPixels, EmptyRectanglesChangeNothing)
{
    const TKitBitmap before = numbered(4, 4);
    // Two rectangles have zero width or height and two have negative ones, with right left of left
    // or bottom above top; none of the six calls may change a pixel.
    for (const QRect &rect : {ltrb(2, 0, 2, 4), ltrb(3, 0, 1, 4), ltrb(0, 2, 4, 2), ltrb(0, 3, 4, 1)}) {
        TKitBitmap bitmap = before;
        GreyBitmap(bitmap, rect, bitmap, QPoint(0, 0));
        InvertBitmap(bitmap, rect, bitmap, QPoint(0, 0));
        BrightenBitmap(bitmap, rect, bitmap, 100, QPoint(0, 0));
        MirrorVertical(bitmap, rect, bitmap, QPoint(0, 0));
        MirrorHorizontal(bitmap, rect, bitmap, QPoint(0, 0));
        BlendBitmaps(bitmap, before, rect, QPoint(0, 0), 0.5f, bitmap, QPoint(0, 0));
        EXPECT_TRUE(bitmap == before);
    }
}

TEST(KitPixels, OnlyTheRectangleIsTouched)
{
    TKitBitmap bitmap = filled(5, 4, qRgb(10, 10, 10));
    // Inverts rectangle (1,1)-(3,3) onto the same point, so only the four pixels inside turn from
    // 10 to 245.
    InvertBitmap(bitmap, ltrb(1, 1, 3, 3), bitmap, QPoint(1, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(bitmap.pixel(x, y), inside ? qRgb(245, 245, 245) : qRgb(10, 10, 10)) << x << "," << y;
        }
}

TEST(KitPixels, AreasBeyondTheBitmapsAreLeftOut)
{
    // A rectangle hanging over the source and a target point near the
    // target's edge: only pixels both hold are written.
    const TKitBitmap source = numbered(4, 4);
    TKitBitmap target = filled(3, 3, qRgb(0, 0, 0));
    InvertBitmap(source, ltrb(-1, 2, 3, 6), target, QPoint(1, 0));
    // Source (0,2) lands at (2,0); (0,3) at (2,1); column -1 and rows 4, 5
    // do not exist; columns 1, 2 land beyond the target.
    EXPECT_EQ(target.pixel(2, 0), qRgb(255, 253, 255 - ((0 * 7 + 2 * 13) & 255)));
    EXPECT_EQ(target.pixel(2, 1), qRgb(255, 252, 255 - ((0 * 7 + 3 * 13) & 255)));
    EXPECT_EQ(target.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(0, 0, 0));

    TKitBitmap small = numbered(3, 3);
    // These calls overhang their bitmaps on several sides at once, with negative rectangle edges,
    // a target point that pushes writes past the edge, and a rectangle beyond both sources; the
    // test only requires that they finish without an exception.
    MirrorVertical(small, ltrb(0, 0, 3, 3), small, QPoint(1, 1));
    MirrorHorizontal(small, ltrb(0, -2, 3, 3), small, QPoint(-1, 1));
    BlendBitmaps(small, source, ltrb(0, 0, 9, 9), QPoint(2, 2), 0.5f, small, QPoint(3, 3));
    SUCCEED();
}

TEST(KitPixels, OtherPixelFormatsAreRefusedBeforeAnyPixelChanges)
{
    const TKitBitmap wide = filled(2, 2, qRgb(9, 9, 9));
    // deep is pf32bit, a format the operations refuse, while wide comes from filled() in the
    // bitmap's default format.
    const TKitBitmap deep = TKitBitmap(2, 2, TKitPixelFormat::pf32bit);
    TKitBitmap target = filled(2, 2, qRgb(5, 5, 5));
    const QRect all = ltrb(0, 0, 2, 2);
    // Runs a call and returns the text of the EKitWrongPixelFormat it throws, or an empty string
    // when it throws none, so each check can see which bitmap was named.
    const auto message = [](auto &&call) {
        try {
            call();
        } catch (const EKitWrongPixelFormat &e) {
            return e.Message();
        }
        return QString();
    };
    // The first source, the second source and the target are each named by role in the message,
    // and the checks expect them to be tested in that order.
    EXPECT_EQ(message([&] { BlendBitmaps(deep, wide, all, {}, 0.5f, target, {}); }),
              QStringLiteral("Wrong PixelFormat in Source 1 bitmap!"));
    EXPECT_EQ(message([&] { BlendBitmaps(wide, deep, all, {}, 0.5f, target, {}); }),
              QStringLiteral("Wrong PixelFormat in Source 2 bitmap!"));
    TKitBitmap deepTarget = deep;
    EXPECT_EQ(message([&] { BlendBitmaps(wide, wide, all, {}, 0.5f, deepTarget, {}); }),
              QStringLiteral("Wrong PixelFormat in Target bitmap!"));
    EXPECT_EQ(message([&] { GreyBitmap(deep, all, target, {}); }),
              QStringLiteral("Wrong PixelFormat in Source bitmap!"));
    EXPECT_EQ(message([&] { MirrorVertical(wide, all, deepTarget, {}); }),
              QStringLiteral("Wrong PixelFormat in Target bitmap!"));
    // None of the refused calls may have written anything: target keeps its 5s and deepTarget
    // still equals deep.
    EXPECT_EQ(target.pixel(0, 0), qRgb(5, 5, 5));
    EXPECT_TRUE(deepTarget == deep);
    // For an accepted format CheckPixelFormat returns true instead of throwing.
    EXPECT_TRUE(CheckPixelFormat(wide, QStringLiteral("Source")));
}
