/*
 * Checks MulDiv and KitRound against tables of inputs and expected results. MulDiv scales an int
 * by a fraction and rounds halves away from zero, and it returns -1 when the denominator is zero
 * or the result does not fit an int. KitRound rounds halves to the even neighbour, saturates to
 * the qint64 limits and maps NaN to 0.
 */
#include "uikit/KitNumerics.h"

#include <gtest/gtest.h>

#include <limits>

// The sign of the result follows the signs of all three arguments, and a half always moves away
// from zero: 1 * 5 / 2 = 2.5 gives 3, and -1 * 3 / 2 = -1.5 gives -2.
TEST(KitNumerics, MulDivRoundsHalvesAwayFromZero)
{
    struct Case
    {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {10, 3, 2, 15},       // exact
        {1, 3, 2, 2},         // 1.5
        {-1, 3, 2, -2},       // -1.5
        {1, -3, 2, -2},       // -1.5
        {1, 3, -2, -2},       // -1.5 with a negative divisor
        {-1, -3, -2, -2},     // -1.5, all three negative
        {1, 5, 2, 3},         // 2.5 goes up, not to the even 2
        {5, 1, 3, 2},         // 1.67
        {4, 1, 3, 1},         // 1.33
        {-5, 1, 3, -2},       // -1.67
        {1, 1, -2, -1},       // -0.5
        {2, 1, 5, 0},         // 0.4
        {3, 1, 5, 1},         // 0.6
        {0, 7, 9, 0},
        // The product needs 64 bits.
        {100000, 100000, 1000, 10000000},
        {std::numeric_limits<int>::max(), 2, 2, std::numeric_limits<int>::max()},
        // Gradient bands: MulDiv(i, width, count).
        {1, 10, 3, 3},
        {2, 10, 3, 7},
        {3, 10, 3, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(KitNumerics, MulDivFailsWithMinusOne)
{
    EXPECT_EQ(MulDiv(5, 7, 0), -1);
    EXPECT_EQ(MulDiv(0, 0, 0), -1);
    // max * 4 / 2 is twice the int maximum, so it cannot be returned and gives -1.
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::max(), 4, 2), -1);
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::min(), 4, 2), -1);
    // min * -1 = 2^31 is one past the int maximum, so it also gives -1.
    EXPECT_EQ(MulDiv(std::numeric_limits<int>::min(), -1, 1), -1);
}

TEST(KitNumerics, RoundTakesHalvesToTheEvenNeighbour)
{
    struct Case
    {
        double value;
        qint64 expected;
    };
    const Case cases[] = {
        {0.5, 0},     {1.5, 2},    {2.5, 2},    {3.5, 4},     {-0.5, 0},   {-1.5, -2},
        {-2.5, -2},   {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7},   {-7.0, -7},
        {76.5, 76},   {127.5, 128}, {-127.5, -128}, {1e12 + 0.5, 1000000000000},
        // The products the grey tables are built from.
        {255 * 0.3, 76}, {255 * 0.59, 150}, {255 * 0.11, 28},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KitRound(c.value), c.expected) << c.value;
}

TEST(KitNumerics, RoundSaturatesWhereNoIntegerFits)
{
    // Values far outside the qint64 range clamp to its end instead of overflowing.
    EXPECT_EQ(KitRound(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(KitRound(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(KitRound(std::numeric_limits<double>::quiet_NaN()), 0);
}
