/*
 * MulDiv scales through a 64-bit product with halves rounded away from zero, and KitRound rounds
 * doubles by hand with halves going to the even neighbour.
 */
#include "uikit/KitNumerics.h"

#include <cmath>
#include <limits>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    qint64 product = qint64(number) * numerator;
    qint64 divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    // The product of two 32-bit values and its half-divisor correction
    // stay inside 64 bits.
    const qint64 half = divisor / 2;
    // Adding half the divisor before the truncating division rounds halves outward: 5 × 1 / 2
    // gives (5 + 1) / 2 = 3, and -7 / 2 gives (-7 - 1) / 2 = -4.
    const qint64 result = product < 0 ? (product - half) / divisor : (product + half) / divisor;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}

qint64 KitRound(double value)
{
    // Values no integer can hold saturate; NaN counts as 0.
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    const double below = std::floor(value);
    const double fraction = value - below;
    double result = below;
    // A half rounds up only from an odd floor: 2.5 stays 2, 3.5 goes to 4, and -2.5 (floor -3,
    // odd) goes to -2.
    if (fraction > 0.5)
        result = below + 1;
    else if (fraction == 0.5 && std::fmod(below, 2.0) != 0)
        result = below + 1;
    return qint64(result);
}
