#pragma once
// A bitmap owned by a settings object: it tells its owner when it changes
// and is stored in a form as "<Name>.Data", the class library's bitmap
// data (a 32-bit byte count, then the .bmp file image).

#include "uikit/KitBitmap.h"
#include "uikit/KitObject.h"

class TKitStoredBitmap : public TKitObject
{
    KIT_CLASS(TKitStoredBitmap, TKitObject)
public:
    TKitStoredBitmap() = default;

    const TKitBitmap &Bitmap() const { return bitmap_; }
    // Replaces the bitmap; one change unless it is the same picture.
    void SetBitmap(const TKitBitmap &Value);
    bool Empty() const { return bitmap_.isEmpty(); }
    void Clear() { SetBitmap(TKitBitmap()); }
    // The bitmap as a 32-bit image for drawing (null when empty).
    QImage Image() const;

    void Assign(const TKitPersistent *Source) override;
    void DefineProperties(TKitFiler &Filer) override;

private:
    TKitBitmap bitmap_;
};
