#pragma once
// The game's 15-bit colours: red in bits 10-14, green in bits 5-9, blue in
// bits 0-4; bit 15 carries nothing.

#include <QRgb>
#include <cstdint>

// The 24-bit colour value of a 15-bit colour: red in the low byte, green in
// the middle byte, blue in the high byte, each channel in the top five bits
// of its byte (the low three bits stay 0).
uint32_t Color15To24(uint16_t c);

// An opaque Qt colour from a 24-bit colour value as Color15To24 gives it.
QRgb RgbOf24(uint32_t c24);
