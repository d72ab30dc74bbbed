#pragma once
// The bitmap-effect settings every windowed kit control and the scrolling
// text own: effects applied to the control's off-screen picture (mirrors,
// grey, inversion, brightness, monochrome) and an alpha-blended fill, with
// an optional buffer that keeps the processed picture until a setting
// changes.  Everything is off by default: the picture passes unchanged.

#include "uikit/KitAlphaBlend.h"
#include "uikit/KitBitmap.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitObject.h"
#include "uikit/KitPixels.h"

#include <array>
#include <memory>

class TKitBitmapEffectObject : public TKitObject
{
    KIT_CLASS(TKitBitmapEffectObject, TKitObject)
public:
    TKitBitmapEffectObject();
    ~TKitBitmapEffectObject() override;

    static void DeclareProperties(TKitClassBuilder<TKitBitmapEffectObject> &c);

    // Owned; its changes are this object's.
    TKitAlphaObject *AlphaBlend() const { return alpha_.get(); }
    void SetAlphaBlend(const TKitAlphaObject *Value) { alpha_->Assign(Value); }

    // The flags, by index: 0 FlipVertical (mirrors left to right),
    // 1 FlipHorizontal (top to bottom), 2 GrayScale, 3 Invert, 4 Buffered,
    // 5 Monochrome.
    enum Flag { efFlipVertical, efFlipHorizontal, efGrayScale, efInvert, efBuffered, efMonochrome };
    bool FlagValue(int Index) const { return Index >= 0 && Index < 6 && flags_[size_t(Index)]; }
    // A new value is a change; Buffered also drops the buffer's content
    // and makes (on) or frees (off) the buffer.
    void SetFlag(int Index, bool Value);
    bool FlipVertical() const { return flags_[efFlipVertical]; }
    void SetFlipVertical(bool v) { SetFlag(efFlipVertical, v); }
    bool FlipHorizontal() const { return flags_[efFlipHorizontal]; }
    void SetFlipHorizontal(bool v) { SetFlag(efFlipHorizontal, v); }
    bool GrayScale() const { return flags_[efGrayScale]; }
    void SetGrayScale(bool v) { SetFlag(efGrayScale, v); }
    bool Invert() const { return flags_[efInvert]; }
    void SetInvert(bool v) { SetFlag(efInvert, v); }
    bool Buffered() const { return flags_[efBuffered]; }
    void SetBuffered(bool v) { SetFlag(efBuffered, v); }
    bool Monochrome() const { return flags_[efMonochrome]; }
    void SetMonochrome(bool v) { SetFlag(efMonochrome, v); }
    TKitBrightness Brightness() const { return brightness_; }
    void SetBrightness(TKitBrightness Value);

    // Whether the buffer holds the last processed picture.
    bool BufferValid() const { return bufferValid_; }
    // The buffer (nullptr while not Buffered).
    const TKitBitmap *Buffer() const { return buffer_.get(); }
    // The controls call this when their picture changes.
    void InvalidateBuffer() { bufferValid_ = false; }

    // The inherited notice; then the buffer's content is stale.
    void ChangeHandler(TKitPersistent *Sender) override;

    // Processes Bitmap in place: the buffered result when it is valid,
    // else the set effects in order (mirrors, grey, invert, monochrome,
    // brightness), then the blend; a processed picture has 24 bits.  With
    // everything off the picture is left as it is.
    void Apply(TKitBitmap &Bitmap);
    // Copies SourceRect of Source to Dest at (0, 0) and processes DestRect
    // of Dest the same way (without monochrome).
    void ApplyRect(const TKitBitmap &Source, const TKitRect &SourceRect, const TKitRect &DestRect, TKitBitmap &Dest);

    // "{Disabled}", or the active effects joined by "," from "alpha",
    // "FV", "FH", "GS", "INV", "B" in braces.
    QString Summary() const override;
    // From an effect object: the alpha settings, the published flags (the
    // buffer setting through its writer) and the brightness, one change.
    void Assign(const TKitPersistent *Source) override;

private:
    bool processes(bool withMonochrome) const;
    void effects(TKitBitmap &Bitmap, const QRect &Area, bool withMonochrome);
    void blend(TKitBitmap &Bitmap, const QRect &Area, int FillWidth, int FillHeight);
    bool useBuffer(TKitBitmap &Bitmap);
    void keepInBuffer(const TKitBitmap &Bitmap);

    std::unique_ptr<TKitAlphaObject> alpha_;
    std::array<bool, 6> flags_{};
    TKitBrightness brightness_ = 0;
    bool bufferValid_ = false;
    std::unique_ptr<TKitBitmap> buffer_;
};
