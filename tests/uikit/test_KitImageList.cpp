/*
 * Tests TKitImageListItem, which keeps equally sized images side by side in one strip bitmap with
 * an optional 1-bit mask of the same size. It also covers the index-based accessors and the
 * drawing of TKitImageList and TKitBitmapList. AddImages and AppendImages refuse images of the
 * wrong size, or a strip wider than 32768 pixels, and leave the item unchanged when they do.
 * SaveToStream and LoadFromStream are checked for byte-exact round trips and for refusing counts
 * that the stored strip cannot hold. Drawing is checked pixel by pixel on a grey canvas, where
 * untouched pixels stay (50, 50, 50).
 */
#include "uikit/KitBitmapDraw.h"
#include "uikit/KitBitmapList.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitErrors.h"
#include "uikit/KitImageList.h"
#include "uikit/KitSections.h"
#include "uikit/KitStreaming.h"

#include "KitStreamTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <functional>

namespace {

using KitStreamTest::readBack;
using KitStreamTest::written;

// Takes the bytes by value so that the QBuffer wraps its own copy, then opens it read-only and
// hands it to the callback.
void readFrom(QByteArray bytes, const std::function<void(QIODevice &)> &read)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
}

// count images of w × h side by side; image i is filled with colour i,
// except its bottom-left pixel, which is (9, 9, i).
TKitBitmap strip(int count, int w, int h)
{
    // For example, strip(2, 4, 3) is 8 × 3, and image 1 spans x 4..7 with (9, 9, 1) at (4, 2) and
    // (1, 100, 200) elsewhere, so both the bottom-left pixel and the body identify each image.
    TKitBitmap b(count * w, h);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.setPixel(i * w + x, y, x == 0 && y == h - 1 ? qRgb(9, 9, i) : qRgb(i, 100, 200));
    return b;
}

TEST(KitImageList, ANewItemAndItsSizeSetters)
{
    TKitImageListItem item;
    EXPECT_EQ(item.Width(), 16);
    EXPECT_EQ(item.Height(), 16);
    EXPECT_EQ(item.AllocBy(), 4);
    EXPECT_FALSE(item.Masked());
    EXPECT_EQ(item.ImageCount(), 0);
    EXPECT_EQ(item.Capacity(), 0);
    EXPECT_TRUE(item.IsEmpty());

    item.AddImages(strip(3, 16, 16));
    int changes = 0;
    item.OnChange = [&](TKitPersistent *) { ++changes; };
    // Zero, negative and unchanged sizes are ignored: they fire no OnChange and keep the three
    // images.
    for (int ignored : {0, -5, 16}) {
        item.SetWidth(ignored);
        item.SetHeight(ignored);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(item.ImageCount(), 3);

    // A real size change throws the images away instead of re-cutting the strip, and reports one
    // change.
    item.SetWidth(8);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(item.ImageCount(), 0);
    EXPECT_EQ(item.Capacity(), 0);
    EXPECT_TRUE(item.Strip().isEmpty());
}

TEST(KitImageList, ImagesOfAStrip)
{
    TKitImageList list;
    TKitImageListItem *item = list.ImageItem(list.Add());
    item->SetWidth(4);
    item->SetHeight(3);
    item->AddImages(strip(2, 4, 3));
    item->AddImages(strip(1, 4, 3));
    EXPECT_EQ(item->ImageCount(), 3);
    // Here Capacity equals ImageCount times Width: 3 × 4 = 12.
    EXPECT_EQ(item->Capacity(), 12);

    EXPECT_EQ(list.ImageRect(0, 1), KitRect(4, 0, 8, 3));
    EXPECT_EQ(list.ImageRect(0, 2), KitRect(8, 0, 12, 3));
    EXPECT_EQ(list.ImageTransparentColor(0, 1), KitRGB(9, 9, 1));
    // The transparent colour is an image's bottom-left pixel; image 2 is image 0 of the second
    // strip, hence its last component is 0.
    EXPECT_EQ(list.ImageTransparentColor(0, 2), KitRGB(9, 9, 0));  // first image of the second strip
    // Point (3, 0) of image 1 is strip pixel (7, 0).
    EXPECT_EQ(list.ImagePixel(0, 1, QPoint(3, 0)), KitRGB(1, 100, 200));
    EXPECT_EQ(list.ImageDimension(0, 0), 4);
    EXPECT_EQ(list.ImageDimension(0, 1), 3);
    EXPECT_EQ(list.ImageCount(0), 3);
    EXPECT_TRUE(list.ImageValid(0, 2));
    EXPECT_FALSE(list.ImageValid(0, 3));
    EXPECT_FALSE(list.ImageMasked(0));
    EXPECT_EQ(list.ImageBitmap(0), item->StripBitmap());

    TKitBitmap copy;
    list.CopyImage(0, 1, &copy);
    EXPECT_EQ(copy.width(), 4);
    EXPECT_EQ(copy.height(), 3);
    EXPECT_EQ(copy.pixel(0, 2), qRgb(9, 9, 1));
    EXPECT_EQ(copy.pixel(3, 0), qRgb(1, 100, 200));
    list.CopyImage(0, 1, nullptr);

    // Outside the list, or outside an image.
    struct Case {
        int l, i;
        QPoint p;
    } outside[] = {{1, 0, {0, 0}}, {-1, 0, {0, 0}}, {0, 3, {0, 0}}, {0, 0, {4, 0}}, {0, 0, {0, -1}}};
    for (const Case &c : outside)
        EXPECT_EQ(list.ImagePixel(c.l, c.i, c.p), clWhite) << c.l << " " << c.i;
    // A missing list yields -1 images, zero size, clWhite, a null bitmap and an empty rectangle.
    EXPECT_EQ(list.ImageCount(1), -1);
    EXPECT_EQ(list.ImageDimension(1, 0), 0);
    EXPECT_EQ(list.ImageTransparentColor(1, 0), clWhite);
    EXPECT_EQ(list.ImageBitmap(1), nullptr);
    EXPECT_TRUE(list.ImageRect(1, 0).IsEmpty());
}

TEST(KitImageList, AppendingRefusesWrongSizesAndTooManyImages)
{
    TKitImageListItem item;
    item.AddImages(strip(2040, 16, 16));
    EXPECT_EQ(item.Capacity(), 32640);
    const TKitBitmap before = item.Strip();

    TKitImageListItem ten;
    ten.AddImages(strip(10, 16, 16));
    int changes = 0;
    item.OnChange = [&](TKitPersistent *) { ++changes; };
    try {
        item.AppendImages(ten);  // 2050 × 16 > 32768
        ADD_FAILURE() << "no exception";
    } catch (const EKitInvalidGraphic &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Zu viele Bilder"));
    }
    // The refused append leaves the count, the strip pixels and the change count as they were.
    EXPECT_EQ(item.ImageCount(), 2040);
    EXPECT_EQ(item.Strip(), before);
    EXPECT_EQ(changes, 0);
    TKitImageListItem eight;
    eight.AddImages(strip(8, 16, 16));
    item.AppendImages(eight);  // exactly 32768
    EXPECT_EQ(item.ImageCount(), 2048);
    EXPECT_EQ(changes, 1);

    TKitImageListItem other;
    other.SetWidth(8);
    other.AddImages(strip(1, 8, 16));
    TKitImageListItem small;
    small.AddImages(strip(1, 16, 16));
    try {
        // Appending images 8 pixels wide to an item whose images are 16 wide is refused.
        small.AppendImages(other);
        ADD_FAILURE() << "no exception";
    } catch (const EKitInvalidGraphic &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ungültige Grafikgröße"));
    }
    // A height of 15 and a width of 20, which is no multiple of 16, are both refused by AddImages.
    EXPECT_THROW(small.AddImages(strip(1, 16, 15)), EKitInvalidGraphic);
    EXPECT_THROW(small.AddImages(TKitBitmap(20, 16)), EKitInvalidGraphic);
    EXPECT_EQ(small.ImageCount(), 1);
    EXPECT_EQ(item.Strip().width(), 32768);
}

TEST(KitImageList, MasksFollowTheStrip)
{
    TKitImageListItem item;
    item.SetWidth(2);
    item.SetHeight(2);
    item.AddImages(strip(3, 2, 2));
    // Turning masking on for a filled strip creates a 1-bit mask the size of the whole strip, 6 ×
    // 2.
    item.SetMasked(true);
    EXPECT_EQ(item.Mask().width(), 6);
    EXPECT_EQ(item.Mask().height(), 2);
    EXPECT_EQ(item.Mask().pixelFormat(), TKitPixelFormat::pf1bit);
    EXPECT_EQ(item.ImageCount(), 3);
    EXPECT_EQ(item.ImageRect(2), KitRect(4, 0, 6, 2));

    // A masked strip takes the mask of a masked one it appends.
    TKitImageListItem masked;
    masked.SetWidth(2);
    masked.SetHeight(2);
    masked.SetMasked(true);
    TKitBitmap mask(2, 2, TKitPixelFormat::pf1bit);
    mask.setPixelIndex(1, 1, 1);
    // The appended image's mask pixel (1, 1) lands at (6 + 1, 1), behind the three 2-pixel images
    // already held.
    masked.AddImages(strip(1, 2, 2), &mask);
    item.AppendImages(masked);
    EXPECT_EQ(item.Mask().width(), 8);
    EXPECT_EQ(item.Mask().pixelIndex(7, 1), 1);
    EXPECT_EQ(item.Mask().pixelIndex(6, 1), 0);

    item.SetMasked(false);
    EXPECT_EQ(item.Mask().width(), 0);
    EXPECT_EQ(item.ImageCount(), 4);
}

TEST(KitImageList, StripsReadBackInEveryFormat)
{
    for (TKitSavePixelFormat format : {spfDefault, spfMono, spf4bit, spf8bit}) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(int(format) * 10 + compressed);
            TKitImageListItem item;
            item.SetWidth(5);
            item.SetHeight(4);
            item.SetMasked(true);
            item.SetSavePixelFormat(format);
            item.SetCompressed(compressed);
            TKitBitmap mask(10, 4, TKitPixelFormat::pf1bit);
            mask.setPixelIndex(9, 3, 1);
            item.AddImages(strip(2, 5, 4), &mask);
            const QByteArray bytes = written([&](QIODevice &s) { item.SaveToStream(s); });
            // The first saved byte is the flags: ifCompressed when compressing, combined with the
            // bits that SavePixelFormatFlags gives for the format.
            EXPECT_EQ(quint8(bytes[0]), (compressed ? ifCompressed : 0) | SavePixelFormatFlags(format));

            TKitImageListItem back;
            readFrom(bytes, [&](QIODevice &s) { back.LoadFromStream(s); });
            EXPECT_EQ(back.Width(), 5);
            EXPECT_EQ(back.Height(), 4);
            EXPECT_TRUE(back.Masked());
            EXPECT_EQ(back.SavePixelFormat(), format);
            EXPECT_EQ(back.ImageCount(), 2);
            EXPECT_EQ(back.Capacity(), 10);
            EXPECT_EQ(back.Mask().pixelIndex(9, 3), 1);
            EXPECT_EQ(back.Mask().pixelIndex(8, 3), 0);
            // Pixels are compared exactly only for spfDefault; the other formats are checked
            // through sizes, mask, counts and the byte-identical re-save.
            if (format == spfDefault) {
                EXPECT_EQ(back.Strip(), item.Strip());
            }
            // Saving what was loaded reproduces the bytes, so loading restores everything that
            // saving writes.
            EXPECT_EQ(written([&](QIODevice &s) { back.SaveToStream(s); }), bytes);
        }
    }
}

TEST(KitImageList, AStripThatCannotHoldItsImagesIsRefused)
{
    TKitImageListItem item;
    item.SetWidth(4);
    item.SetHeight(2);
    item.AddImages(strip(2, 4, 2));
    const QByteArray good = written([&](QIODevice &s) { item.SaveToStream(s); });
    // The count sits after the flags byte and four fields.
    const int countAt = 1 + 4 + 4 + 4 + 1;
    struct Case {
        const char *name;
        qint32 count;
    } cases[] = {{"one image too many", 3}, {"negative", -1}, {"huge", 0x7FFFFFFF}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        // Overwrites the count in place at offset 14, little-endian, while the strip stays 8
        // pixels wide, which is room for only two images of 4.
        qToLittleEndian<qint32>(c.count, bad.data() + countAt);
        TKitImageListItem back;
        // Each bad count is refused with EKitReadError, and the item is left with no images rather
        // than partly loaded.
        EXPECT_THROW(readFrom(bad, [&](QIODevice &s) { back.LoadFromStream(s); }), EKitReadError);
        EXPECT_EQ(back.ImageCount(), 0);
    }
}

TEST(KitImageList, AStripWiderThanItsImagesIsCutToThem)
{
    // One image claimed, two stored: images appended later must land where
    // their entries point, right after the first.
    const QByteArray bytes = written([&](QIODevice &s) {
        // Builds by hand the same layout as a saved item: flags 0, the integers 2, 2 and 4, a
        // boolean false and a count of 1, followed by a strip that holds two 2 × 2 images.
        WriteStreamByte(s, 0);
        for (qint32 v : {2, 2, 4})
            WriteStreamInteger(s, v);
        WriteStreamBoolean(s, false);
        WriteStreamInteger(s, 1);
        WriteStreamBitmap(s, strip(2, 2, 2), false, spfDefault);
    });
    TKitImageListItem item;
    readFrom(bytes, [&](QIODevice &s) { item.LoadFromStream(s); });
    // Only the claimed image is kept, so the 4-pixel strip is cut to 2 pixels and the capacity is
    // 2.
    EXPECT_EQ(item.ImageCount(), 1);
    EXPECT_EQ(item.Capacity(), 2);
    EXPECT_EQ(item.Strip().width(), 2);
    TKitBitmap next = strip(1, 2, 2);
    next.fill(qRgb(7, 7, 7));
    item.AddImages(next);
    // The appended grey image starts at x 2, right after the kept one.
    EXPECT_EQ(item.ImageRect(1), KitRect(2, 0, 4, 2));
    EXPECT_EQ(item.Pixel(1, QPoint(0, 0)), KitRGB(7, 7, 7));
}

TEST(KitImageList, TheOlderBareStripPropertyIsReadNotWritten)
{
    TKitImageListItem item;
    item.SetWidth(3);
    item.SetHeight(3);
    const QByteArray bare = written([&](QIODevice &s) {
        // The older value is only an image count followed by the strip bitmap.
        WriteStreamInteger(s, 2);
        WriteStreamBitmap(s, strip(2, 3, 3), false, spfDefault);
    });
    KitReadProperties(&item, {{QStringLiteral("Bitmap"), TKitStreamValue::FromBinary(bare)}});
    EXPECT_EQ(item.ImageCount(), 2);
    EXPECT_EQ(item.TransparentColor(1), KitRGB(9, 9, 1));
    // Reading accepts Bitmap, but no written property carries that name.
    for (const TKitStreamProperty &p : KitWriteProperties(&item))
        EXPECT_NE(p.Name, QStringLiteral("Bitmap"));
}

TEST(KitImageList, AssignCopiesSettingsAndImages)
{
    TKitImageListItem source;
    source.SetWidth(2);
    source.SetHeight(2);
    source.SetAllocBy(9);
    source.SetMasked(true);
    source.SetSavePixelFormat(spf8bit);
    source.AddImages(strip(3, 2, 2));
    TKitImageListItem copy;
    copy.AddImages(strip(1, 16, 16));
    int changes = 0;
    copy.OnChange = [&](TKitPersistent *) { ++changes; };
    // Assign replaces the copy's 16-pixel image and every setting and fires OnChange once; equal
    // saved bytes show that all saved settings and pixels came over.
    copy.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(written([&](QIODevice &s) { copy.SaveToStream(s); }),
              written([&](QIODevice &s) { source.SaveToStream(s); }));
    EXPECT_THROW(copy.Assign(static_cast<TKitPersistent *>(nullptr)), EKitConvertError);
}

TEST(KitImageList, BitmapListPictures)
{
    TKitBitmapList list;
    TKitBitmapListItem *item = list.BitmapItem(list.Add());
    list.Add();  // an empty bitmap
    TKitBitmap picture = strip(1, 6, 4);
    item->SetBitmap(picture);

    // Each bitmap list item holds one picture: a set bitmap counts 1, an empty one 0, and an index
    // past the list also 0, where TKitImageList gives -1.
    EXPECT_EQ(list.ImageCount(0), 1);
    EXPECT_EQ(list.ImageCount(1), 0);
    EXPECT_EQ(list.ImageCount(2), 0);
    EXPECT_TRUE(list.ImageValid(0, 7));
    EXPECT_FALSE(list.ImageValid(1, 0));
    EXPECT_EQ(list.ImageRect(0, 0), KitRect(0, 0, 6, 4));
    EXPECT_EQ(list.ImageDimension(0, 0), 6);
    EXPECT_EQ(list.ImageDimension(0, 1), 4);
    EXPECT_EQ(list.ImageDimension(2, 1), 0);
    EXPECT_EQ(list.ImageTransparentColor(0, 0), KitRGB(9, 9, 0));
    EXPECT_EQ(list.ImageTransparentColor(1, 0), clWhite);
    EXPECT_EQ(list.ImageTransparentColor(5, 0), clWhite);
    EXPECT_EQ(list.ImagePixel(0, 0, QPoint(5, 0)), KitRGB(0, 100, 200));
    EXPECT_EQ(list.ImagePixel(0, 0, QPoint(6, 0)), clWhite);
    EXPECT_FALSE(list.ImageMasked(0));
    TKitBitmap copy;
    list.CopyImage(0, 0, &copy);
    EXPECT_EQ(copy, picture);
}

// A grey 10 × 8 canvas image.
QImage greyImage()
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(qRgb(50, 50, 50));
    return image;
}

TEST(KitImageList, DrawingImagesOfAStrip)
{
    TKitImageList list;
    TKitImageListItem *item = list.ImageItem(list.Add());
    item->SetWidth(3);
    item->SetHeight(2);
    item->AddImages(strip(2, 3, 2));

    // Unmasked: the image's rectangle, opaque, at the point.
    QImage image = greyImage();
    {
        TKitCanvas canvas(&image);
        // Image 1 (3 × 2) drawn at (4, 5) covers x 4..6 and y 5..6, and its bottom-left (9, 9, 1)
        // lands at (4, 6), drawn as it is.
        list.DrawImage(canvas, 0, 1, 4, 5);
        list.DrawImage(canvas, 0, 2, 0, 0);  // no such image
        list.DrawImage(canvas, 1, 0, 0, 0);  // no such list
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 4 && x < 7 && y >= 5 && y < 7;
            const QRgb want = !inside ? qRgb(50, 50, 50) : x == 4 && y == 6 ? qRgb(9, 9, 1) : qRgb(1, 100, 200);
            EXPECT_EQ(image.pixel(x, y), want) << x << "," << y;
        }

    // Masked: where the mask is white the canvas stays (the strip is black
    // there, as a masked strip must be).
    TKitBitmap pictures = strip(2, 3, 2);
    // Strip x 5 is pixel (2, 0) of image 1, which is made black and masked.
    pictures.setPixel(3 + 2, 0, qRgb(0, 0, 0));
    TKitBitmap mask(6, 2, TKitPixelFormat::pf1bit);
    mask.setPixelIndex(3 + 2, 0, 1);
    TKitImageListItem *masked = list.ImageItem(list.Add());
    masked->SetWidth(3);
    masked->SetHeight(2);
    masked->SetMasked(true);
    masked->AddImages(pictures, &mask);
    image = greyImage();
    {
        TKitCanvas canvas(&image);
        list.DrawImage(canvas, 1, 1, 0, 0);
    }
    // Drawn at (0, 0), the masked pixel (2, 0) keeps the grey, (1, 0) shows colour 1, and the
    // bottom-left (9, 9, 1) is drawn because only the mask decides.
    EXPECT_EQ(image.pixel(2, 0), qRgb(50, 50, 50));
    EXPECT_EQ(image.pixel(1, 0), qRgb(1, 100, 200));
    EXPECT_EQ(image.pixel(0, 1), qRgb(9, 9, 1));

    // Into a rectangle: an unmasked image's bottom-left colour is its
    // transparent colour; a masked one uses its mask.
    image = greyImage();
    {
        TKitCanvas canvas(&image);
        TKitRect placed;
        // Stretching 3 × 2 into 6 × 4 doubles each pixel, so the bottom-left (9, 9, 0) covers x
        // 1..2 and y 3..4 and is skipped as transparent, while (3, 4) comes from source pixel (1,
        // 1).
        list.DrawImageRect(canvas, 0, 0, KitRect(1, 1, 7, 5), dfStretch | dfTransparentColor, placed);
        EXPECT_EQ(placed, KitRect(1, 1, 7, 5));
        // At equal size with no flags, the mask leaves (9, 0), which is source (2, 0), grey, and
        // (8, 0) gets source (1, 0).
        list.DrawImageRect(canvas, 1, 1, KitRect(7, 0, 10, 2), 0, placed);
    }
    EXPECT_EQ(image.pixel(1, 4), qRgb(50, 50, 50));  // stretched bottom-left pixel: transparent
    EXPECT_EQ(image.pixel(2, 4), qRgb(50, 50, 50));
    EXPECT_EQ(image.pixel(3, 4), qRgb(0, 100, 200));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 100, 200));
    EXPECT_EQ(image.pixel(9, 0), qRgb(50, 50, 50));
    EXPECT_EQ(image.pixel(8, 0), qRgb(1, 100, 200));

    // Clipped: tiles beyond the clip leave the canvas alone.
    image = greyImage();
    {
        TKitCanvas canvas(&image);
        // With clNone and no dfTransparentColor, the tile's bottom-left pixel at (3, 3) is drawn
        // opaque.
        list.DrawImageClipped(canvas, 0, 1, KitRect(0, 0, 10, 8), 0x00020003u, clNone, dfTile);
    }
    EXPECT_EQ(image.pixel(2, 1), qRgb(50, 50, 50));
    EXPECT_EQ(image.pixel(3, 2), qRgb(1, 100, 200));  // tile (3, 2) lies at x 3..5, y 2..3
    EXPECT_EQ(image.pixel(3, 3), qRgb(9, 9, 1));
}

TEST(KitImageList, DrawingBitmapListPictures)
{
    TKitBitmapList list;
    TKitBitmap b(2, 2);
    b.fill(qRgb(200, 0, 0));
    b.setPixel(0, 1, qRgb(0, 0, 9));  // its transparent colour
    list.BitmapItem(list.Add())->SetBitmap(b);

    QImage image = greyImage();
    {
        TKitCanvas canvas(&image);
        // At (8, 6) the 2 × 2 picture covers x 8..9 and y 6..7, and its bottom-left (0, 0, 9) at
        // (8, 7) stays opaque.
        list.DrawImage(canvas, 0, 0, 8, 6);
        TKitRect placed;
        // Stretched to 4 × 4, the transparent bottom-left becomes x 0..1 and y 2..3, which leaves
        // (0, 3) grey, while (3, 3) comes from source (1, 1).
        list.DrawImageRect(canvas, 0, 0, KitRect(0, 0, 4, 4), dfStretch | dfTransparentColor, placed);
        // The tiled draw stays within y 0..1, so (7, 2) below the rectangle keeps the grey.
        list.DrawImageClipped(canvas, 0, 0, KitRect(4, 0, 8, 2), 0, clNone, dfTile);
    }
    EXPECT_EQ(image.pixel(8, 7), qRgb(0, 0, 9));  // at a point: opaque
    EXPECT_EQ(image.pixel(9, 6), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(0, 3), qRgb(50, 50, 50));
    EXPECT_EQ(image.pixel(3, 3), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(7, 0), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(7, 2), qRgb(50, 50, 50));
}

} // namespace
