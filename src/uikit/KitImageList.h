#pragma once
// Image lists: the lists controls draw pictures from.
//
// TKitCustomImageList is what a control links to: a bitmap list (one
// picture per item) or an image list (per item a strip of equal-size images
// side by side, with an optional monochrome mask).  A control addresses a
// picture by list index L (the item) and image index I (the image in the
// item's strip; a bitmap list has one image per item).
//
// An image item's payload in the item stream: Height, Width, AllocBy
// (4 bytes each), Masked (1 byte), the image count (4 bytes), then, when
// there are images, the strip as a bitmap section (its save pixel format's
// colour count) and, when masked, the mask as a 2-colour bitmap section.

#include "uikit/KitBitmap.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitColors.h"
#include "uikit/KitContainers.h"
#include "uikit/KitGeometry.h"

#include <QPoint>

#include <vector>

// The widest strip an image item holds, in pixels.
constexpr int KitMaxStripWidth = 32768;

// The kit colour of a bitmap pixel.
TKitColor KitColorOfPixel(QRgb Pixel);

class TKitCustomImageList : public TKitCustomContainer
{
    Q_OBJECT
    KIT_CLASS(TKitCustomImageList, TKitCustomContainer)
public:
    TKitCustomImageList(QObject *Owner, const TKitClass &ItemClass, TKitContainerKind Kind);

    static void DeclareProperties(TKitClassBuilder<TKitCustomImageList> &c);

    // Stored in the form and copied by assignment; each item carries its
    // own save pixel format.
    TKitSavePixelFormat DefaultPixelFormat() const { return defaultPixelFormat_; }
    void SetDefaultPixelFormat(TKitSavePixelFormat Value) { SetAndChange(defaultPixelFormat_, Value); }

    // The picture operations.  An L outside the list gives the value named.
    // The bitmap the pictures of L are drawn from (the strip or the
    // bitmap); nullptr.
    virtual TKitBitmap *ImageBitmap(int L) const = 0;
    // The area of image I in that bitmap; empty.
    virtual TKitRect ImageRect(int L, int I) const = 0;
    // Which 0: width, 1: height of the images of L; 0.
    virtual int ImageDimension(int L, int Which) const = 0;
    // Images of L; image list -1, bitmap list 0.
    virtual int ImageCount(int L) const = 0;
    virtual bool ImageValid(int L, int I) const = 0;
    // Image I of L into Target (nothing for nullptr or an invalid image).
    virtual void CopyImage(int L, int I, TKitBitmap *Target) const = 0;
    // Whether L has a mask; false.
    virtual bool ImageMasked(int L) const = 0;
    // The colour drawn transparent; white.
    virtual TKitColor ImageTransparentColor(int L, int I) const = 0;
    // The pixel at P of image I of L; white (also for a P outside it).
    virtual TKitColor ImagePixel(int L, int I, const QPoint &P) const = 0;

    // Drawing (nothing for an invalid picture).
    // Image I of L at (X, Y) in its own size; a masked image shows the
    // canvas where its mask is white.
    virtual void DrawImage(TKitCanvas &Canvas, int L, int I, int X, int Y) const = 0;
    // Image I of L placed in Dest by the drawing flags of DrawBitmapFlags
    // (KitBitmapDraw.h).  An image list passes a masked image's mask with
    // dfMask, else the image's bottom-left pixel as the colour for
    // dfTransparentColor; a bitmap list passes the bitmap's transparent
    // colour.  Placed receives the covered rectangle.
    virtual void DrawImageRect(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint16 Flags,
                               TKitRect &Placed) const = 0;
    // The same, clipped to Dest moved by Origin (x in the low, y in the
    // high 16 bits); a bitmap list draws with the caller's Color, an image
    // list as DrawImageRect.
    virtual void DrawImageClipped(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint32 Origin,
                                  TKitColor Color, quint16 Flags) const = 0;

protected:
    void AssignSettings(const TKitCustomContainer &Source) override;

private:
    TKitSavePixelFormat defaultPixelFormat_ = spfDefault;
};

// ---------------------------------------------------------------------------

class TKitImageListItem : public TKitListItem
{
    Q_OBJECT
    KIT_CLASS(TKitImageListItem, TKitListItem)
public:
    // No images, Width and Height 16, AllocBy 4, not masked.
    explicit TKitImageListItem(QObject *Owner = nullptr);
    ~TKitImageListItem() override;

    static void DeclareProperties(TKitClassBuilder<TKitImageListItem> &c);

    // Stored, not used otherwise.
    qint32 AllocBy() const { return allocBy_; }
    void SetAllocBy(qint32 Value) { SetAndChange(allocBy_, Value); }
    // A new size (below 1 is ignored) drops every image.
    int Width() const { return width_; }
    void SetWidth(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    // Switching on gives every image an all-opaque mask; off drops the
    // mask.  The images stay.
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    TKitSavePixelFormat SavePixelFormat() const { return pixelFormat_; }
    void SetSavePixelFormat(TKitSavePixelFormat Value) { SetAndChange(pixelFormat_, Value); }

    int ImageCount() const { return int(entries_.size()); }
    // The strip: every image side by side, Height high.  A masked image's
    // transparent area is black in it.
    const TKitBitmap &Strip() const { return strip_; }
    TKitBitmap *StripBitmap() { return &strip_; }
    // 1 bit, the strip's layout: white is transparent, black opaque.
    const TKitBitmap &Mask() const { return mask_; }
    // Strip pixels in use (ImageCount × Width).
    int Capacity() const { return capacity_; }

    // (x, 0, x + Width, Height) of image I (x = I × Width); empty for an
    // image that does not exist.
    TKitRect ImageRect(int I) const;
    bool ImageValid(int I) const { return I >= 0 && I < ImageCount(); }
    // The image's bottom-left pixel; white for no image.
    TKitColor TransparentColor(int I) const;
    // White for no image or a point outside it.
    TKitColor Pixel(int I, const QPoint &P) const;
    // Image I as a bitmap of Width × Height in the strip's depth.
    void CopyImage(int I, TKitBitmap &Target) const;
    // Image I, and its mask (white where transparent; null when not
    // masked), as images of Width × Height for drawing.
    QImage Image(int I) const;
    QImage ImageMask(int I) const;

    // Appends the images of Other, which must have the same Width and
    // Height (else EKitInvalidGraphic "Ungültige Grafikgröße"); more than
    // KitMaxStripWidth pixels raise EKitInvalidGraphic "Zu viele Bilder".
    // The mask is copied when both are masked.  One change; on an error
    // nothing changes.
    void AppendImages(const TKitImageListItem &Other);
    // The same for a bare strip of Height rows holding whole images (and
    // its mask, used when this item is masked).
    void AddImages(const TKitBitmap &Images, const TKitBitmap *ImagesMask = nullptr);

    void Clear() override;
    bool IsEmpty() const override { return ImageCount() == 0; }
    quint8 Flags() const override;

    // From an image item: header, settings, then its images.
    void Assign(const TKitPersistent *Source) override;
    // Also reads the older bare strip property "Bitmap" (never written).
    void DefineProperties(TKitFiler &Filer) override;

protected:
    void LoadPayload(QIODevice &Stream, quint8 Flags) override;
    void SavePayload(QIODevice &Stream) override;

private:
    struct Entry {
        quint16 X = 0;
        quint8 Flags = 0;
    };
    void clearStrip();
    void rebuildEntries(int count);
    void loadStrip(QIODevice &Stream);
    void saveStrip(QIODevice &Stream);
    void append(const TKitBitmap &images, const TKitBitmap *imagesMask, int count);

    qint32 allocBy_ = 4;
    int width_ = 16;
    int height_ = 16;
    bool masked_ = false;
    TKitSavePixelFormat pixelFormat_ = spfDefault;
    TKitBitmap strip_;
    TKitBitmap mask_;
    std::vector<Entry> entries_;
    int capacity_ = 0;
};

class TKitImageList : public TKitCustomImageList
{
    Q_OBJECT
    KIT_CLASS(TKitImageList, TKitCustomImageList)
public:
    explicit TKitImageList(QObject *Owner = nullptr);

    TKitImageListItem *ImageItem(int L) const { return static_cast<TKitImageListItem *>(Item(L)); }

    TKitBitmap *ImageBitmap(int L) const override;
    TKitRect ImageRect(int L, int I) const override;
    int ImageDimension(int L, int Which) const override;
    int ImageCount(int L) const override;
    bool ImageValid(int L, int I) const override;
    void CopyImage(int L, int I, TKitBitmap *Target) const override;
    bool ImageMasked(int L) const override;
    TKitColor ImageTransparentColor(int L, int I) const override;
    TKitColor ImagePixel(int L, int I, const QPoint &P) const override;
    void DrawImage(TKitCanvas &Canvas, int L, int I, int X, int Y) const override;
    void DrawImageRect(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint16 Flags,
                       TKitRect &Placed) const override;
    void DrawImageClipped(TKitCanvas &Canvas, int L, int I, const TKitRect &Dest, quint32 Origin, TKitColor Color,
                          quint16 Flags) const override;
};
