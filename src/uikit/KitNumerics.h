#pragma once
// Integer arithmetic with the rounding rules the kit's drawing code was
// designed around.

#include <QtGlobal>

// number × numerator / denominator with a 64-bit intermediate product; the
// quotient is taken to the nearest integer, halves away from zero.  A zero
// denominator or a result outside 32 bits gives -1.
int MulDiv(int number, int numerator, int denominator);

// Nearest integer with halves taken to the even neighbour (2.5 → 2,
// 3.5 → 4, -2.5 → -2), whatever the floating-point environment says.
// Values beyond 64 bits saturate; NaN gives 0.
qint64 KitRound(double value);
