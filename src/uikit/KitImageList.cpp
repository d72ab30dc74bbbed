/*
 * Stores image-list items, each a horizontal strip bitmap of equal-size images with an optional
 * 1-bit mask in the same layout. The list-level picture and drawing calls look up the item at L
 * and answer through it. Each entry records an image's x offset, set to I × Width wherever entries
 * are built. capacity_ counts the strip columns in use. Appending, loading and assigning all grow
 * or replace strip and mask together and rebuild the entries; changing Width or Height drops every
 * image. Items are saved as a payload (size, settings, count, strip, mask) and can also be read
 * from a bare "Bitmap" property.
 */
#include "uikit/KitImageList.h"

#include "uikit/KitBitmapDraw.h"
#include "uikit/KitErrors.h"
#include "uikit/KitSections.h"

#include <QBuffer>


// The alpha channel is dropped; only red, green and blue make up the colour.
TKitColor KitColorOfPixel(QRgb Pixel) { return KitRGB(qRed(Pixel), qGreen(Pixel), qBlue(Pixel)); }

namespace {

// A 0×0 1-bit bitmap stands for "no mask" while an item is not masked.
TKitBitmap emptyMask() { return TKitBitmap(0, 0, TKitPixelFormat::pf1bit); }

// The first width columns of bitmap.
TKitBitmap leftPart(const TKitBitmap &bitmap, int width)
{
    // Used when loading and saving, so only count × Width columns are kept or written.
    TKitBitmap part = bitmap;
    if (part.width() != width)
        part.setSize(width, part.height());
    return part;
}

} // namespace

// ---------------------------------------------------------------------------
// TKitCustomImageList

KIT_IMPLEMENT_CLASS(TKitCustomImageList)

void TKitCustomImageList::DeclareProperties(TKitClassBuilder<TKitCustomImageList> &c)
{
    c.Enum("DefaultPixelFormat", &TKitCustomImageList::DefaultPixelFormat,
           &TKitCustomImageList::SetDefaultPixelFormat, {"spfDefault", "spfMono", "spf4bit", "spf8bit"})
        .Default(spfDefault);
}

TKitCustomImageList::TKitCustomImageList(QObject *Owner, const TKitClass &ItemClass, TKitContainerKind Kind)
    : TKitCustomContainer(Owner, ItemClass, Kind)
{
}

void TKitCustomImageList::AssignSettings(const TKitCustomContainer &Source)
{
    TKitCustomContainer::AssignSettings(Source);
    // The pixel format is copied only from another image list; any other container contributes
    // just the base settings.
    if (const auto *other = dynamic_cast<const TKitCustomImageList *>(&Source))
        SetDefaultPixelFormat(other->defaultPixelFormat_);
}

// ---------------------------------------------------------------------------
// TKitImageListItem

KIT_IMPLEMENT_CLASS(TKitImageListItem)

void TKitImageListItem::DeclareProperties(TKitClassBuilder<TKitImageListItem> &c)
{
    // These defaults match the member initialisers in the header.
    c.Integer("AllocBy", &TKitImageListItem::AllocBy, &TKitImageListItem::SetAllocBy).Default(4);
    c.String("Description", &TKitImageListItem::Description, &TKitImageListItem::SetDescription);
    c.Boolean("Masked", &TKitImageListItem::Masked, &TKitImageListItem::SetMasked).Default(false);
    c.Integer("Height", &TKitImageListItem::Height, &TKitImageListItem::SetHeight).Default(16);
    c.Integer("Width", &TKitImageListItem::Width, &TKitImageListItem::SetWidth).Default(16);
}

TKitImageListItem::TKitImageListItem(QObject *Owner) : TKitListItem(Owner), mask_(emptyMask()) {}

TKitImageListItem::~TKitImageListItem() = default;

void TKitImageListItem::SetWidth(int Value)
{
    // Values below 1 and unchanged values are ignored. Any real change clears the strip, because
    // the images were cut at the old size; for example, Width 16 → 32 with 3 images leaves 0
    // images.
    if (Value < 1 || Value == width_)
        return;
    width_ = Value;
    clearStrip();
    Change();
}

void TKitImageListItem::SetHeight(int Value)
{
    if (Value < 1 || Value == height_)
        return;
    height_ = Value;
    clearStrip();
    Change();
}

void TKitImageListItem::SetMasked(bool Value)
{
    if (Value == masked_)
        return;
    masked_ = Value;
    // The new mask spans the whole current strip. The entries are rebuilt, which keeps each X but
    // resets each entry's Flags to 0.
    if (masked_)
        mask_ = TKitBitmap(strip_.width(), height_, TKitPixelFormat::pf1bit);
    else
        mask_ = emptyMask();
    rebuildEntries(ImageCount());
    Change();
}

void TKitImageListItem::rebuildEntries(int count)
{
    // Entries are replaced, not appended. Example: count 3 with Width 16 gives X = 0, 16, 32.
    entries_.assign(size_t(count), Entry());
    for (int i = 0; i < count; ++i)
        entries_[size_t(i)].X = quint16(i * width_);
}

void TKitImageListItem::clearStrip()
{
    // The strip keeps Height but has no columns and the default depth; the next append gives it
    // the depth of the incoming images.
    strip_ = TKitBitmap(0, height_);
    mask_ = emptyMask();
    capacity_ = 0;
    entries_.clear();
}

TKitRect TKitImageListItem::ImageRect(int I) const
{
    if (!ImageValid(I))
        return TKitRect();
    const int x = entries_[size_t(I)].X;
    return KitRect(x, 0, x + width_, height_);
}

TKitColor TKitImageListItem::TransparentColor(int I) const
{
    return Pixel(I, QPoint(0, height_ - 1));
}

TKitColor TKitImageListItem::Pixel(int I, const QPoint &P) const
{
    if (!ImageValid(I) || P.x() < 0 || P.y() < 0 || P.x() >= width_ || P.y() >= height_)
        return clWhite;
    const int x = entries_[size_t(I)].X + P.x();
    // Guards against entries that point past the strip's actual size.
    if (x >= strip_.width() || P.y() >= strip_.height())
        return clWhite;
    return KitColorOfPixel(strip_.pixel(x, P.y()));
}

void TKitImageListItem::CopyImage(int I, TKitBitmap &Target) const
{
    if (!ImageValid(I))
        return;
    TKitBitmap image(width_, height_, strip_.pixelFormat());
    // The strip's colour table goes along, so indexed pixels keep their colours in the copy.
    image.setColorTable(strip_.colorTable());
    KitCopyBitmapArea(strip_, entries_[size_t(I)].X, 0, width_, height_, image, 0, 0);
    Target = std::move(image);
}

QImage TKitImageListItem::Image(int I) const
{
    TKitBitmap image;
    CopyImage(I, image);
    return image.isEmpty() ? QImage() : image.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage TKitImageListItem::ImageMask(int I) const
{
    if (!masked_ || !ImageValid(I))
        return QImage();
    TKitBitmap mask(width_, height_, TKitPixelFormat::pf1bit);
    KitCopyBitmapArea(mask_, entries_[size_t(I)].X, 0, width_, height_, mask, 0, 0);
    return mask.toImage().convertToFormat(QImage::Format_RGB32);
}

void TKitImageListItem::append(const TKitBitmap &images, const TKitBitmap *imagesMask, int count)
{
    if (count <= 0)
        return;
    // Example: Width 16 and capacity 32736 (2046 images) plus 3 images is 32784, above 32768. The
    // throw happens before anything is changed, and the sum is taken in 64 bits so it cannot
    // overflow.
    const int added = count * width_;
    if (qint64(capacity_) + added > KitMaxStripWidth)
        throw EKitInvalidGraphic(QStringLiteral("Zu viele Bilder"));
    if (capacity_ == 0) {
        // An empty strip takes the depth of the images it receives.
        strip_ = TKitBitmap(0, 0, images.pixelFormat());
        strip_.setColorTable(images.colorTable());
    }
    const int first = ImageCount();
    // The strip grows first, then the new images are copied in at column capacity_, just after the
    // images already there.
    strip_.setSize(capacity_ + added, height_);
    KitCopyBitmapArea(images, 0, 0, added, height_, strip_, capacity_, 0);
    if (masked_) {
        // The mask grows whenever the item is masked. Without a source mask, the added columns are
        // left as setSize makes them.
        mask_.setSize(capacity_ + added, height_);
        if (imagesMask)
            KitCopyBitmapArea(*imagesMask, 0, 0, added, height_, mask_, capacity_, 0);
    }
    for (int i = 0; i < count; ++i)
        entries_.push_back({quint16((first + i) * width_), 0});
    // The single Change() comes after all parts are updated.
    capacity_ += added;
    Change();
}

void TKitImageListItem::AppendImages(const TKitImageListItem &Other)
{
    if (Other.width_ != width_ || Other.height_ != height_)
        throw EKitInvalidGraphic(QStringLiteral("Ungültige Grafikgröße"));
    // Appending to itself copies strip and mask first, because append resizes strip_ while reading
    // from the source. ImageCount() is read before any growth, so 3 images become 6.
    if (&Other == this) {
        const TKitBitmap strip = strip_;
        const TKitBitmap mask = mask_;
        append(strip, masked_ ? &mask : nullptr, ImageCount());
        return;
    }
    append(Other.strip_, Other.masked_ ? &Other.mask_ : nullptr, Other.ImageCount());
}

void TKitImageListItem::AddImages(const TKitBitmap &Images, const TKitBitmap *ImagesMask)
{
    // Example with Width 16: a 48×16 bitmap adds 3 images; 50×16 or a mask narrower than 48
    // throws. width_ is at least 1, so the modulo never divides by zero.
    if (Images.height() != height_ || Images.width() % width_ != 0
        || (ImagesMask && (ImagesMask->height() != height_ || ImagesMask->width() < Images.width())))
        throw EKitInvalidGraphic(QStringLiteral("Ungültige Grafikgröße"));
    append(Images, ImagesMask, Images.width() / width_);
}

void TKitImageListItem::Clear()
{
    clearStrip();
}

quint8 TKitImageListItem::Flags() const
{
    // The item's save pixel format is folded into the stream flags written with the item.
    return TKitListItem::Flags() | SavePixelFormatFlags(pixelFormat_);
}

void TKitImageListItem::loadStrip(QIODevice &Stream)
{
    // Clearing first means a read error leaves the item empty rather than half loaded.
    clearStrip();
    const qint32 count = ReadStreamInteger(Stream);
    if (count < 0)
        throw EKitReadError();
    // A zero count has no sections after it, matching saveStrip.
    if (count == 0)
        return;
    TKitBitmap strip;
    ReadStreamGraphic(Stream, strip, Compressed());
    TKitBitmap mask = emptyMask();
    if (masked_) {
        ReadStreamGraphic(Stream, mask, Compressed());
        // The mask is forced to 1 bit whatever depth its section was read in.
        mask.setPixelFormat(TKitPixelFormat::pf1bit);
    }
    // The strip must hold every image it claims, within the widest strip.
    const qint64 used = qint64(count) * width_;
    if (used > KitMaxStripWidth || strip.height() != height_ || strip.width() < used
        || (masked_ && (mask.height() != height_ || mask.width() < used)))
        throw EKitReadError();
    strip_ = leftPart(strip, int(used));
    mask_ = masked_ ? leftPart(mask, int(used)) : emptyMask();
    capacity_ = int(used);
    rebuildEntries(count);
}

void TKitImageListItem::saveStrip(QIODevice &Stream)
{
    const int count = ImageCount();
    WriteStreamInteger(Stream, count);
    if (count == 0)
        return;
    // Only the used columns are written: the strip in the item's save pixel format, the mask as
    // monochrome.
    WriteStreamBitmap(Stream, leftPart(strip_, count * width_), Compressed(), pixelFormat_);
    if (masked_)
        WriteStreamBitmap(Stream, leftPart(mask_, count * width_), Compressed(), spfMono);
}

void TKitImageListItem::LoadPayload(QIODevice &Stream, quint8 Flags)
{
    // Reads in SavePayload's order. The size setters ignore values below 1 and clear the strip.
    // masked_ is set directly, without SetMasked, because loadStrip builds the mask itself.
    SetSavePixelFormat(SavePixelFormatOfFlags(Flags));
    const qint32 height = ReadStreamInteger(Stream);
    const qint32 width = ReadStreamInteger(Stream);
    const qint32 allocBy = ReadStreamInteger(Stream);
    const bool masked = ReadStreamBoolean(Stream);
    SetHeight(height);
    SetWidth(width);
    SetAllocBy(allocBy);
    masked_ = masked;
    loadStrip(Stream);
}

void TKitImageListItem::SavePayload(QIODevice &Stream)
{
    WriteStreamInteger(Stream, height_);
    WriteStreamInteger(Stream, width_);
    WriteStreamInteger(Stream, allocBy_);
    WriteStreamBoolean(Stream, masked_);
    saveStrip(Stream);
}

void TKitImageListItem::Assign(const TKitPersistent *Source)
{
    AssignItem<TKitImageListItem>(Source, [this](const TKitImageListItem &other) {
        // The size and mask settings come first, so the size check in AppendImages passes and the
        // mask exists before the images are copied.
        SetAllocBy(other.allocBy_);
        SetWidth(other.width_);
        SetHeight(other.height_);
        SetMasked(other.masked_);
        SetSavePixelFormat(other.pixelFormat_);
        clearStrip();
        AppendImages(other);
    });
}

void TKitImageListItem::DefineProperties(TKitFiler &Filer)
{
    TKitListItem::DefineProperties(Filer);
    // This property only has a reader (the writer is nullptr). The strip is loaded inside
    // WithinUpdate.
    Filer.DefineBinaryProperty(
        QStringLiteral("Bitmap"), [this](QIODevice &in) { WithinUpdate([&] { loadStrip(in); }, true); },
        nullptr, false);
}

// ---------------------------------------------------------------------------
// TKitImageList

KIT_IMPLEMENT_CLASS(TKitImageList)

TKitImageList::TKitImageList(QObject *Owner)
    : TKitCustomImageList(Owner, TKitImageListItem::StaticKitClass(), ckImageList)
{
    KitRegisterClass(StaticKitClass());
}

TKitBitmap *TKitImageList::ImageBitmap(int L) const
{
    TKitImageListItem *item = ImageItem(L);
    return item ? item->StripBitmap() : nullptr;
}

TKitRect TKitImageList::ImageRect(int L, int I) const
{
    const TKitImageListItem *item = ImageItem(L);
    return item ? item->ImageRect(I) : TKitRect();
}

int TKitImageList::ImageDimension(int L, int Which) const
{
    const TKitImageListItem *item = ImageItem(L);
    if (!item)
        return 0;
    // Which 0 gives the width; any other value gives the height.
    return Which == 0 ? item->Width() : item->Height();
}

int TKitImageList::ImageCount(int L) const
{
    const TKitImageListItem *item = ImageItem(L);
    // -1 marks a missing item.
    return item ? item->ImageCount() : -1;
}

bool TKitImageList::ImageValid(int L, int I) const
{
    const TKitImageListItem *item = ImageItem(L);
    return item && item->ImageValid(I);
}

void TKitImageList::CopyImage(int L, int I, TKitBitmap *Target) const
{
    const TKitImageListItem *item = ImageItem(L);
    if (item && Target)
        item->CopyImage(I, *Target);
}

bool TKitImageList::ImageMasked(int L) const
{
    const TKitImageListItem *item = ImageItem(L);
    return item && item->Masked();
}

TKitColor TKitImageList::ImageTransparentColor(int L, int I) const
{
    const TKitImageListItem *item = ImageItem(L);
    return item ? item->TransparentColor(I) : clWhite;
}

TKitColor TKitImageList::ImagePixel(int L, int I, const QPoint &P) const
{
    const TKitImageListItem *item = ImageItem(L);
    return item ? item->Pixel(I, P) : clWhite;
}

void TKitImageList::DrawImage(TKitCanvas &Canvas, int L, int I, int X, int Y) const
{
    const TKitImageListItem *item = ImageItem(L);
    if (!item || !item->ImageValid(I))
        return;
    const TKitRect source = KitRect(0, 0, item->Width(), item->Height());
    const TKitRect target = KitRect(X, Y, X + item->Width(), Y + item->Height());
    const TKitCanvasSaver saver(Canvas);
    if (item->Masked()) {
        // AND with the mask keeps the canvas where the mask is white and blacks it where it is
        // black. OR-ing the image then leaves the canvas alone where the image is black. The saver
        // restores the copy mode afterwards.
        Canvas.CopyMode = cmSrcAnd;
        Canvas.CopyRect(target, item->ImageMask(I), source);
        Canvas.CopyMode = cmSrcPaint;
    } else {
        Canvas.CopyMode = cmSrcCopy;
    }
    Canvas.CopyRect(target, item->Image(I), source);
}

void TKitImageList::DrawImageRect(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint16 Flags,
                                  TKitRect &Placed) const
{
    Placed = TKitRect();
    const TKitImageListItem *item = ImageItem(L);
    if (!item || !item->ImageValid(I))
        return;
    const QImage mask = item->ImageMask(I);
    // A masked image is drawn through its mask with clNone. An unmasked one passes its bottom-left
    // pixel as the transparent colour.
    const TKitColor color = item->Masked() ? clNone : item->TransparentColor(I);
    DrawBitmapFlags(Canvas, Dest, item->Image(I), KitRect(0, 0, item->Width(), item->Height()),
                    item->Masked() ? quint16(Flags | dfMask) : Flags, color, HKitPalette(),
                    mask.isNull() ? nullptr : &mask, Placed);
}

void TKitImageList::DrawImageClipped(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint32 Origin,
                                     TKitColor, quint16 Flags) const
{
    const TKitCanvasSaver saver(Canvas);
    // Origin carries x in the low and y in the high 16 bits, each taken as signed: 0xFFFE0005
    // moves the clip by (5, -2). The new clip is intersected with any existing clip, and the saver
    // restores the old one afterwards.
    const QRect clip = Dest.ToQRect().translated(qint16(Origin & 0xFFFF), qint16(Origin >> 16));
    Canvas.SetClipRegion(Canvas.HasClip() ? Canvas.ClipRegion().intersected(clip) : QRegion(clip));
    if (!KitPaletteAllowed())
        Flags &= ~dfPalette;
    TKitRect placed;
    // dfClip is cleared because the clip region already does the clipping.
    DrawImageRect(Canvas, L, I, Dest, quint16(Flags & ~dfClip), placed);
}
