// The kit's list streams on any bytes: image, bitmap, wave and string
// lists read from a container stream or a container file.  What a list
// holds after reading (also after a read error) is written and read back
// unchanged, and every picture it holds can be drawn.
#include "FuzzSupport.h"

#include "uikit/KitBitmapDraw.h"
#include "uikit/KitBitmapList.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitContainers.h"
#include "uikit/KitErrors.h"
#include "uikit/KitImageList.h"
#include "uikit/KitStringList.h"
#include "uikit/KitWaveList.h"

#include <QBuffer>
#include <QImage>

#include <memory>

namespace {
// Kinds other than the three named lists get a string list, so every value of data[0] & 3 gives a
// list.
std::unique_ptr<TKitCustomContainer> makeList(int kind)
{
    switch (kind) {
    case ckImageList:
        return std::make_unique<TKitImageList>();
    case ckBitmapList:
        return std::make_unique<TKitBitmapList>();
    case ckWaveList:
        return std::make_unique<TKitWaveList>();
    default:
        return std::make_unique<TKitStringList>();
    }
}

// The offsets flag is passed through so writing uses the same layout the reading side expects.
QByteArray writeItems(TKitCustomContainer &list, bool offsets)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    list.WriteItems(b, offsets);
    return bytes;
}

// The list index runs from -1 to Count() inclusive and the image index takes -1, 0, 1, count - 1
// and count, so positions one below and one above the valid range are probed for every call.
void drawPictures(const TKitCustomImageList &list)
{
    QImage target(24, 24, QImage::Format_RGB32);
    target.fill(Qt::white);
    TKitCanvas canvas(&target);
    for (int l = -1; l <= list.Count(); ++l) {
        // The count is clamped at zero since an out-of-range list index may report a negative
        // image count.
        const int count = std::max(list.ImageCount(l), 0);
        for (int i : {-1, 0, 1, count - 1, count}) {
            list.ImageValid(l, i);
            list.ImageRect(l, i);
            list.ImageTransparentColor(l, i);
            list.ImagePixel(l, i, QPoint(0, 0));
            // The far-corner probe uses the size of image 0 of list l whatever i is, so it may
            // fall outside image i.
            list.ImagePixel(l, i, QPoint(list.ImageDimension(l, 0) - 1, list.ImageDimension(l, 1) - 1));
            TKitBitmap copy;
            list.CopyImage(l, i, &copy);
            // Pictures too big to draw quickly are only measured.
            if (qint64(list.ImageDimension(l, 0)) * list.ImageDimension(l, 1) > 1 << 16)
                continue;
            list.DrawImage(canvas, l, i, 2, 3);
            TKitRect placed;
            // Three flag mixes cover stretched with a transparent colour, tiled, and centred with
            // a mask.
            for (quint16 flags : {quint16(dfStretch | dfTransparentColor), quint16(dfTile), quint16(dfCenter | dfMask)})
                list.DrawImageRect(canvas, l, i, TKitRect{1, 1, 20, 17}, flags, placed);
            list.DrawImageClipped(canvas, l, i, TKitRect{0, 0, 10, 10}, 0x00030002u, clRed, dfStretch);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte controls the run: bits 0-1 the list kind, bit 2 the offsets layout, bit 3
    // file or stream. Example: 0x0D gives kind 1, offsets on, read as a file.
    const int kind = data[0] & 3;
    const bool offsets = data[0] & 4;
    const bool asFile = data[0] & 8;
    QByteArray bytes = FuzzBytes(data + 1, size - 1);

    std::unique_ptr<TKitCustomContainer> list = makeList(kind);
    if (asFile) {
        // A container file: signature, count, offsets, items; each item
        // loaded on its own by its offset.
        const QString path = FuzzFile(QStringLiteral("liste.kit"), bytes);
        try {
            qint32 count = 0;
            QList<qint32> table;
            const int fileKind = ReadContainerFileHeader(path, count, &table);
            // The header must report one of the known kinds or ckUnknown, and an unknown file must
            // claim no items.
            FUZZ_CHECK(fileKind >= 0 && fileKind <= ckUnknown);
            if (fileKind == ckUnknown)
                FUZZ_CHECK(count == 0);
            // At most 64 items are loaded, so a huge count in the header does not make the run
            // slow.
            for (int i = 0; i < std::min(count, 64); ++i) {
                std::unique_ptr<TKitListItem> item(static_cast<TKitListItem *>(list->ItemClass().Create()));
                try {
                    // Each item is loaded twice, by the file's kind with its offset table and by
                    // the list's own kind without one; errors are swallowed and the item is added
                    // anyway, so partly loaded items must also survive the write-back below.
                    LoadItemFromContainerFile(path, fileKind, &table, item.get(), i);
                    LoadItemFromContainerFile(path, list->Kind(), nullptr, item.get(), i);
                } catch (const EKitError &) {
                }
                list->Add(item.release());
            }
        } catch (const EKitError &) {
        }
    } else {
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        try {
            // A read error leaves whatever was read so far in the list, and that content still
            // goes through the write-back check.
            list->ReadItems(stream, offsets);
        } catch (const EKitError &) {
        }
    }

    // Only image lists are drawn; the dynamic_cast yields null for the others.
    if (auto *images = dynamic_cast<TKitCustomImageList *>(list.get()))
        drawPictures(*images);
    if (auto *waves = dynamic_cast<TKitWaveList *>(list.get())) {
        for (int i = 0; i < waves->Count(); ++i) {
            TKitWaveInfo info;
            try {
                // Each wave's data goes through the header check; a kit error there is allowed.
                CheckWaveHeader(waves->WaveItem(i)->Wave()->Data(), info);
            } catch (const EKitError &) {
            }
        }
    }

    // What was read is written and read back the same.
    const QByteArray once = writeItems(*list, offsets);
    std::unique_ptr<TKitCustomContainer> again = makeList(kind);
    QByteArray copy = once;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    // No try here: bytes the list wrote itself must read back without error, be fully consumed,
    // give the same count and write out identically.
    again->ReadItems(in, offsets);
    FUZZ_CHECK(in.atEnd());
    FUZZ_CHECK(again->Count() == list->Count());
    FUZZ_CHECK(writeItems(*again, offsets) == once);
    return 0;
}
