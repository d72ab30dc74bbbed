#include "uikit/KitBitmapList.h"

#include "uikit/KitBitmapDraw.h"
#include "uikit/KitSections.h"

// ---------------------------------------------------------------------------
// TKitBitmapListItem

KIT_IMPLEMENT_CLASS(TKitBitmapListItem)

void TKitBitmapListItem::DeclareProperties(TKitClassBuilder<TKitBitmapListItem> &c)
{
    c.Integer("Ident", &TKitBitmapListItem::Ident, &TKitBitmapListItem::SetIdent).NotStored();
    c.String("Description", &TKitBitmapListItem::Description, &TKitBitmapListItem::SetDescription).NotStored();
}

TKitBitmapListItem::TKitBitmapListItem(QObject *Owner) : TKitListItem(Owner) {}

TKitBitmapListItem::~TKitBitmapListItem() = default;

TKitColor TKitBitmapListItem::TransparentColor() const
{
    if (bitmap_.isEmpty())
        return clWhite;
    // The first pixel of the last row, so a 16x16 bitmap reads (0, 15).
    return KitColorOfPixel(bitmap_.pixel(0, bitmap_.height() - 1));
}

quint8 TKitBitmapListItem::Flags() const
{
    // The base flags and the save pixel format share one byte; ifPayload tells LoadPayload that a
    // bitmap section follows.
    quint8 flags = TKitListItem::Flags() | SavePixelFormatFlags(pixelFormat_);
    if (!bitmap_.isEmpty())
        flags |= ifPayload;
    return flags;
}

void TKitBitmapListItem::LoadPayload(QIODevice &Stream, quint8 Flags)
{
    // The format is taken from the flags before any bitmap is read; without ifPayload an empty
    // bitmap replaces the current one.
    SetSavePixelFormat(SavePixelFormatOfFlags(Flags));
    TKitBitmap bitmap;
    if (Flags & ifPayload)
        ReadStreamGraphic(Stream, bitmap, Compressed());
    SetBitmap(bitmap);
}

void TKitBitmapListItem::SavePayload(QIODevice &Stream)
{
    // Writes nothing for an empty bitmap, matching Flags, which then leaves ifPayload clear.
    if (!bitmap_.isEmpty())
        WriteStreamBitmap(Stream, bitmap_, Compressed(), pixelFormat_);
}

void TKitBitmapListItem::Assign(const TKitPersistent *Source)
{
    AssignItem<TKitBitmapListItem>(Source, [this](const TKitBitmapListItem &other) {
        // The format is set before the bitmap, as LoadPayload does.
        SetSavePixelFormat(other.pixelFormat_);
        SetBitmap(other.bitmap_);
    });
}

// ---------------------------------------------------------------------------
// TKitBitmapList

KIT_IMPLEMENT_CLASS(TKitBitmapList)

TKitBitmapList::TKitBitmapList(QObject *Owner)
    : TKitCustomImageList(Owner, TKitBitmapListItem::StaticKitClass(), ckBitmapList)
{
    KitRegisterClass(StaticKitClass());
}

TKitBitmap *TKitBitmapList::ImageBitmap(int L) const
{
    TKitBitmapListItem *item = BitmapItem(L);
    return item ? item->BitmapPtr() : nullptr;
}

TKitRect TKitBitmapList::ImageRect(int L, int) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    // Starts at the origin and covers the whole bitmap, so a 32x24 bitmap gives (0, 0, 32, 24).
    return item ? KitRect(0, 0, item->Bitmap().width(), item->Bitmap().height()) : TKitRect();
}

int TKitBitmapList::ImageDimension(int L, int Which) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    if (!item)
        return 0;
    // Which 0 asks for the width; any other value gives the height.
    return Which == 0 ? item->Bitmap().width() : item->Bitmap().height();
}

int TKitBitmapList::ImageCount(int L) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    // An item with an empty bitmap counts as no picture, so the count is only ever 0 or 1.
    return item && !item->IsEmpty() ? 1 : 0;
}

bool TKitBitmapList::ImageValid(int L, int) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    return item && !item->IsEmpty();
}

void TKitBitmapList::CopyImage(int L, int, TKitBitmap *Target) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    if (item && Target)
        *Target = item->Bitmap();
}

// No mask is kept; transparency comes from the item's bottom-left colour instead.
bool TKitBitmapList::ImageMasked(int) const { return false; }

TKitColor TKitBitmapList::ImageTransparentColor(int L, int) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    return item ? item->TransparentColor() : clWhite;
}

TKitColor TKitBitmapList::ImagePixel(int L, int, const QPoint &P) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    if (!item)
        return clWhite;
    const TKitBitmap &b = item->Bitmap();
    // A point outside the bitmap, such as x equal to the width, gives white, as a missing item
    // does.
    if (P.x() < 0 || P.y() < 0 || P.x() >= b.width() || P.y() >= b.height())
        return clWhite;
    return KitColorOfPixel(b.pixel(P.x(), P.y()));
}

void TKitBitmapList::DrawImage(TKitCanvas &Canvas, int L, int, int X, int Y) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    if (!item || item->IsEmpty())
        return;
    const TKitBitmap &b = item->Bitmap();
    TKitRect placed;
    DrawBitmap(Canvas, KitRect(X, Y, X + b.width(), Y + b.height()), b, placed, clNone, 0);
}

void TKitBitmapList::DrawImageRect(TKitCanvas &Canvas, int L, int, const TKitRect &Dest, quint16 Flags,
                                   TKitRect &Placed) const
{
    // Cleared first, so a missing or empty item reports an empty rectangle.
    Placed = TKitRect();
    const TKitBitmapListItem *item = BitmapItem(L);
    if (item && !item->IsEmpty())
        DrawBitmap(Canvas, Dest, item->Bitmap(), Placed, item->TransparentColor(), Flags);
}

void TKitBitmapList::DrawImageClipped(TKitCanvas &Canvas, int L, int, const TKitRect &Dest, quint32 Origin,
                                      TKitColor Color, quint16 Flags) const
{
    const TKitBitmapListItem *item = BitmapItem(L);
    // The clipped drawing works on a QImage converted from the bitmap.
    if (item && !item->IsEmpty())
        DrawBitmapClipped(Canvas, Dest, item->Bitmap().toImage(), Origin, Color, Flags);
}
