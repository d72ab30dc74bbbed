#pragma once
// The bitmap list: one bitmap per item.
//
// A bitmap item's payload in the item stream, present when the bitmap is
// not empty (flag ifPayload): the bitmap as a section, in its own form for
// spfDefault, else as a .bmp image of the save pixel format's colour count.

#include "uikit/KitImageList.h"

class TKitBitmapListItem : public TKitListItem
{
    Q_OBJECT
    KIT_CLASS(TKitBitmapListItem, TKitListItem)
public:
    explicit TKitBitmapListItem(QObject *Owner = nullptr);
    ~TKitBitmapListItem() override;

    // Description and Ident travel inside "Internal" only.
    static void DeclareProperties(TKitClassBuilder<TKitBitmapListItem> &c);

    const TKitBitmap &Bitmap() const { return bitmap_; }
    // The bitmap the list's pictures are drawn from and into.
    TKitBitmap *BitmapPtr() { return &bitmap_; }
    void SetBitmap(const TKitBitmap &Value) { SetAndChange(bitmap_, Value); }
    TKitSavePixelFormat SavePixelFormat() const { return pixelFormat_; }
    void SetSavePixelFormat(TKitSavePixelFormat Value) { SetAndChange(pixelFormat_, Value); }

    // The bitmap's bottom-left pixel; white for an empty bitmap.
    TKitColor TransparentColor() const;

    void Clear() override { SetBitmap(TKitBitmap()); }
    bool IsEmpty() const override { return bitmap_.isEmpty(); }
    quint8 Flags() const override;

    // From a bitmap item: header, save pixel format and bitmap.
    void Assign(const TKitPersistent *Source) override;

protected:
    // An item stream without payload leaves an empty bitmap.
    void LoadPayload(QIODevice &Stream, quint8 Flags) override;
    void SavePayload(QIODevice &Stream) override;

private:
    TKitBitmap bitmap_;
    TKitSavePixelFormat pixelFormat_ = spfDefault;
};

class TKitBitmapList : public TKitCustomImageList
{
    Q_OBJECT
    KIT_CLASS(TKitBitmapList, TKitCustomImageList)
public:
    explicit TKitBitmapList(QObject *Owner = nullptr);

    TKitBitmapListItem *BitmapItem(int L) const { return static_cast<TKitBitmapListItem *>(Item(L)); }

    // I is not used: every item is one picture.
    TKitBitmap *ImageBitmap(int L) const override;
    TKitRect ImageRect(int L, int I) const override;
    int ImageDimension(int L, int Which) const override;
    int ImageCount(int L) const override;
    bool ImageValid(int L, int I) const override;
    // Target becomes a copy of bitmap L.
    void CopyImage(int L, int I, TKitBitmap *Target) const override;
    bool ImageMasked(int L) const override;
    TKitColor ImageTransparentColor(int L, int I) const override;
    TKitColor ImagePixel(int L, int I, const QPoint &P) const override;
    // The whole bitmap at (X, Y), opaque.
    void DrawImage(TKitCanvas &Canvas, int L, int I, int X, int Y) const override;
    void DrawImageRect(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint16 Flags,
                       TKitRect &Placed) const override;
    void DrawImageClipped(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint32 Origin, TKitColor Color,
                          quint16 Flags) const override;
};
