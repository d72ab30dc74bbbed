#pragma once
// Pixel operations on 24-bit bitmaps, row by row on their scanlines.
//
// Each routine takes a source bitmap, a source rectangle (the pixels
// x … x + width - 1 of the rows y … y + height - 1; an empty rectangle
// changes nothing), a target bitmap and the target point where the
// rectangle's top-left pixel lands.  Source and target may be the same
// bitmap.  Pixels the rectangle names outside the source, and target pixels
// outside the target, are left out; nothing is read or written beyond a
// bitmap.  A bitmap that is not 24 bits raises EKitWrongPixelFormat before
// any pixel is touched.

#include "uikit/KitErrors.h"

#include <QPoint>
#include <QRect>
#include <QString>

class TKitBitmap;

// "Wrong PixelFormat in <name> bitmap!"
class EKitWrongPixelFormat : public EKitError
{
public:
    explicit EKitWrongPixelFormat(const QString &name);
};

// -255 … 255
using TKitBrightness = qint16;

// True for a 24-bit bitmap; otherwise raises EKitWrongPixelFormat naming
// the bitmap.
bool CheckPixelFormat(const TKitBitmap &bitmap, const QString &name);

// Grey value round(0.3·red) + round(0.59·green) + round(0.11·blue), each
// product taken to the nearest integer with halves to the even neighbour,
// into all three bytes.
void GreyBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                const QPoint &point);
// Top to bottom: the rectangle's first row lands on the target area's last.
void MirrorVertical(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                    const QPoint &point);
// Left to right: the rectangle's first column lands on the target area's last.
void MirrorHorizontal(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                      const QPoint &point);
// Every byte b becomes 255 - b.
void InvertBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                  const QPoint &point);
// Every byte b becomes b + amount, held within 0 … 255.
void BrightenBitmap(const TKitBitmap &source, const QRect &rect, TKitBitmap &target,
                    TKitBrightness amount, const QPoint &point);
// Every target byte becomes s2 + round((s1 - s2) · factor) (halves to the
// even neighbour, held within 0 … 255): factor 1 gives source1, 0 gives
// source2.  The rectangle lies in source1; source2 is read from
// source2Point and the target written from targetPoint.
void BlendBitmaps(const TKitBitmap &source1, const TKitBitmap &source2, const QRect &rect,
                  const QPoint &targetPoint, float factor, TKitBitmap &target,
                  const QPoint &source2Point);
