/*
 * Applies a set of effects to a bitmap: flip flags, grey scale, invert, optional monochrome,
 * brightness and an owned alpha-blend object. The effects run in that fixed order on a copy
 * converted to 24 bits, followed by a blend with a painted fill when alpha is active. Every change
 * to a flag, to the brightness or through ChangeHandler marks the cached result invalid. With
 * Buffered set, Apply and ApplyRect copy a still-valid cached bitmap into the target and stop;
 * otherwise they process the bitmap and store the result as the new cache. Assign copies every
 * setting through the setters, so the cache rules also hold when copying.
 */
#include "uikit/KitBitmapEffect.h"

#include "uikit/KitCanvas.h"

#include <QStringList>

KIT_IMPLEMENT_CLASS(TKitBitmapEffectObject)

void TKitBitmapEffectObject::DeclareProperties(TKitClassBuilder<TKitBitmapEffectObject> &c)
{
    c.Object("AlphaBlend", &TKitBitmapEffectObject::AlphaBlend);
    c.Boolean("FlipVertical", &TKitBitmapEffectObject::FlipVertical, &TKitBitmapEffectObject::SetFlipVertical)
        .Default(false);
    c.Boolean("FlipHorizontal", &TKitBitmapEffectObject::FlipHorizontal, &TKitBitmapEffectObject::SetFlipHorizontal)
        .Default(false);
    c.Boolean("GrayScale", &TKitBitmapEffectObject::GrayScale, &TKitBitmapEffectObject::SetGrayScale).Default(false);
    c.Boolean("Invert", &TKitBitmapEffectObject::Invert, &TKitBitmapEffectObject::SetInvert).Default(false);
    c.Boolean("Buffered", &TKitBitmapEffectObject::Buffered, &TKitBitmapEffectObject::SetBuffered).Default(false);
    c.Integer("Brightness", &TKitBitmapEffectObject::Brightness, &TKitBitmapEffectObject::SetBrightness).Default(0);
}

TKitBitmapEffectObject::TKitBitmapEffectObject() : alpha_(std::make_unique<TKitAlphaObject>())
{
    alpha_->OnChange = ChangeHandlerEvent();
}

// OnChange is cleared in the body, before the owned alpha object is destroyed along with the
// members.
TKitBitmapEffectObject::~TKitBitmapEffectObject() { alpha_->OnChange = nullptr; }

void TKitBitmapEffectObject::SetFlag(int Index, bool Value)
{
    // An index outside flags_ or an unchanged value returns without any change notification.
    if (Index < 0 || Index >= int(flags_.size()) || flags_[size_t(Index)] == Value)
        return;
    flags_[size_t(Index)] = Value;
    // Turning Buffered on allocates an empty buffer and turning it off frees it; either way the
    // cache is invalid.
    if (Index == efBuffered) {
        bufferValid_ = false;
        if (Value)
            buffer_ = std::make_unique<TKitBitmap>();
        else
            buffer_.reset();
    }
    ChangeHandler(this);
}

void TKitBitmapEffectObject::SetBrightness(TKitBrightness Value)
{
    if (brightness_ == Value)
        return;
    brightness_ = Value;
    ChangeHandler(this);
}

void TKitBitmapEffectObject::ChangeHandler(TKitPersistent *Sender)
{
    TKitObject::ChangeHandler(Sender);
    // Each change, including the ones SetFlag and SetBrightness report, invalidates the cached
    // result.
    bufferValid_ = false;
}

bool TKitBitmapEffectObject::processes(bool withMonochrome) const
{
    // ApplyRect passes false, so there the Monochrome flag neither triggers processing nor is
    // applied.
    return FlipVertical() || FlipHorizontal() || GrayScale() || Invert() || (withMonochrome && Monochrome())
           || brightness_ != 0 || alpha_->Active();
}

void TKitBitmapEffectObject::effects(TKitBitmap &Bitmap, const QRect &Area, bool withMonochrome)
{
    const QPoint at = Area.topLeft();
    // Each effect writes back into the same bitmap at Area's top-left, so later effects see the
    // earlier ones' output.
    if (FlipVertical())
        MirrorHorizontal(Bitmap, Area, Bitmap, at);
    if (FlipHorizontal())
        MirrorVertical(Bitmap, Area, Bitmap, at);
    if (GrayScale())
        GreyBitmap(Bitmap, Area, Bitmap, at);
    if (Invert())
        InvertBitmap(Bitmap, Area, Bitmap, at);
    if (withMonochrome && Monochrome()) {
        const QList<QRgb> blackWhite = TKitBitmap::standardColorTable(TKitPixelFormat::pf1bit);
        // Area is cut to the bitmap so every pixel and setPixel call stays in range.
        const QRect inside = Area & QRect(0, 0, Bitmap.width(), Bitmap.height());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                Bitmap.setPixel(x, y, blackWhite[TKitBitmap::nearestColorIndex(blackWhite, Bitmap.pixel(x, y))]);
    }
    if (brightness_ != 0)
        BrightenBitmap(Bitmap, Area, Bitmap, brightness_, at);
}

void TKitBitmapEffectObject::blend(TKitBitmap &Bitmap, const QRect &Area, int FillWidth, int FillHeight)
{
    TKitBitmap fill(FillWidth, FillHeight, TKitPixelFormat::pf24bit);
    // The fill starts white before the fill object paints it, and it is then blended into Area at
    // alpha's strength.
    fill.fill(qRgb(255, 255, 255));
    {
        TKitCanvas canvas(fill);
        alpha_->FillObject()->FillCanvas(canvas, KitRect(0, 0, FillWidth, FillHeight), clWhite);
    }
    BlendBitmaps(fill, Bitmap, Area, Area.topLeft(), alpha_->Strength(), Bitmap, Area.topLeft());
}

bool TKitBitmapEffectObject::useBuffer(TKitBitmap &Bitmap)
{
    // The cache is used only when buffering is on, the cache is valid and a buffer exists.
    if (!Buffered() || !bufferValid_ || !buffer_)
        return false;
    KitCopyBitmapArea(*buffer_, 0, 0, buffer_->width(), buffer_->height(), Bitmap, 0, 0);
    return true;
}

void TKitBitmapEffectObject::keepInBuffer(const TKitBitmap &Bitmap)
{
    // Only the first result after an invalidation is stored; later calls keep it.
    if (!Buffered() || bufferValid_ || !buffer_)
        return;
    *buffer_ = Bitmap;
    bufferValid_ = true;
}

void TKitBitmapEffectObject::Apply(TKitBitmap &Bitmap)
{
    if (useBuffer(Bitmap))
        return;
    if (processes(true) && !Bitmap.isEmpty()) {
        // The effects run on 24 bits, whatever format the bitmap had.
        Bitmap.setPixelFormat(TKitPixelFormat::pf24bit);
        const QRect all(0, 0, Bitmap.width(), Bitmap.height());
        effects(Bitmap, all, true);
        if (alpha_->Active())
            blend(Bitmap, all, Bitmap.width(), Bitmap.height());
    }
    keepInBuffer(Bitmap);
}

void TKitBitmapEffectObject::ApplyRect(const TKitBitmap &Source, const TKitRect &SourceRect,
                                       const TKitRect &DestRect, TKitBitmap &Dest)
{
    // SourceRect is copied to Dest's origin first, even when the cache is then used.
    KitCopyBitmapArea(Source, SourceRect.Left, SourceRect.Top, SourceRect.Width(), SourceRect.Height(), Dest, 0, 0);
    // A size change resets and invalidates the buffer, so a cache of another size is never copied.
    if (buffer_ && (buffer_->width() != Dest.width() || buffer_->height() != Dest.height())) {
        *buffer_ = TKitBitmap(Dest.width(), Dest.height(), Dest.pixelFormat());
        bufferValid_ = false;
    }
    if (useBuffer(Dest))
        return;
    if (processes(false) && !Dest.isEmpty()) {
        Dest.setPixelFormat(TKitPixelFormat::pf24bit);
        const QRect area = DestRect.ToQRect();
        effects(Dest, area, false);
        if (alpha_->Active())
            blend(Dest, area, SourceRect.Width() + 2, SourceRect.Height() + 2);
    }
    keepInBuffer(Dest);
}

QString TKitBitmapEffectObject::Summary() const
{
    QStringList active;
    if (alpha_->Active())
        active << QStringLiteral("alpha");
    if (FlipVertical())
        active << QStringLiteral("FV");
    if (FlipHorizontal())
        active << QStringLiteral("FH");
    if (GrayScale())
        active << QStringLiteral("GS");
    if (Invert())
        active << QStringLiteral("INV");
    if (brightness_ != 0)
        active << QStringLiteral("B");
    if (active.isEmpty())
        return QStringLiteral("{Disabled}");
    // For example, FlipVertical with a brightness of 10 gives "{FV,B}"; Monochrome is never
    // listed.
    return QLatin1Char('{') + active.join(QLatin1Char(',')) + QLatin1Char('}');
}

void TKitBitmapEffectObject::Assign(const TKitPersistent *Source)
{
    const auto *other = dynamic_cast<const TKitBitmapEffectObject *>(Source);
    if (!other) {
        // A source of any other type goes to the base class's Assign.
        TKitObject::Assign(Source);
        return;
    }
    if (other == this)
        return;
    BeginUpdate();
    alpha_->Assign(other->alpha_.get());
    // The flags go through SetFlag, so Buffered allocates or frees the buffer here just as it does
    // for any other caller.
    for (int i = efFlipVertical; i <= efBuffered; ++i)
        SetFlag(i, other->flags_[size_t(i)]);
    SetBrightness(other->brightness_);
    EndUpdate(true);
}
