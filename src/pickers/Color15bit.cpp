/*
 * Converts 15-bit game colours into 24-bit values and Qt colours.
 */
#include "pickers/Color15bit.h"

uint32_t Color15To24(uint16_t c)
{
    const uint32_t red = (c >> 10) & 31u;
    const uint32_t green = (c >> 5) & 31u;
    const uint32_t blue = c & 31u;
    // Example: 0x7FFF gives 0xF8F8F8, since 31 << 3 is 248.
    return (red << 3) | (green << 11) | (blue << 19);
}

QRgb RgbOf24(uint32_t c24)
{
    return qRgb(int(c24 & 0xFF), int((c24 >> 8) & 0xFF), int((c24 >> 16) & 0xFF));
}
