// The kit's .bmp reader on any bytes; a bitmap it reads can be used in
// every way (pixels, conversion, image, drawing) and stored and read again
// unchanged.
#include "FuzzSupport.h"

#include "uikit/KitBitmap.h"
#include "uikit/KitErrors.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TKitBitmap bmp;
    try {
        // A kit error while loading means the bytes were rejected, which is allowed; any other
        // failure ends the run as a crash.
        bmp.loadFromStream(stream);
    } catch (const EKitError &) {
        return 0;
    }
    // An empty bitmap stops here because the probes below use w - 1 and h - 1.
    if (bmp.isEmpty())
        return 0;
    // The pixel store must be exactly one line stride times the height.
    FUZZ_CHECK(bmp.byteCount() == qsizetype(bmp.bytesPerLine()) * bmp.height());
    // An indexed bitmap carries a full palette, e.g. 16 entries at 4 bits per pixel.
    if (bmp.isIndexed())
        FUZZ_CHECK(bmp.colorTable().size() == (1 << bmp.bitsPerPixel()));
    const int w = bmp.width(), h = bmp.height();
    // Nine probes: the corners, the edge midpoints and the centre.
    for (int y : {0, h / 2, h - 1})
        for (int x : {0, w / 2, w - 1}) {
            bmp.pixel(x, y);
            if (bmp.isIndexed())
                FUZZ_CHECK(bmp.pixelIndex(x, y) < (1 << bmp.bitsPerPixel()));
        }
    // Big pictures only as far as cheap.
    if (qint64(w) * h <= 1 << 16) {
        const QImage image = bmp.toImage();
        FUZZ_CHECK(image.width() == w && image.height() == h);
        for (TKitPixelFormat f : {TKitPixelFormat::pf1bit, TKitPixelFormat::pf4bit, TKitPixelFormat::pf8bit,
                                  TKitPixelFormat::pf24bit, TKitPixelFormat::pf32bit})
            FUZZ_CHECK(bmp.converted(f).width() == w);
        TKitBitmap copy = bmp;
        // The resize and view work on the copy, so bmp must still match the reloaded bitmap below.
        copy.setSize(w + 1, h / 2 + 1);
        copy.imageView();
    }

    QByteArray stored;
    QBuffer out(&stored);
    out.open(QIODevice::WriteOnly);
    bmp.saveToStream(out);
    // Saving to a stream must give the same bytes as bmpFile().
    FUZZ_CHECK(stored == bmp.bmpFile());
    QBuffer in(&stored);
    in.open(QIODevice::ReadOnly);
    TKitBitmap back;
    // No try here: a bitmap the kit wrote itself must load without throwing, equal the original
    // and use up every stored byte.
    back.loadFromStream(in);
    FUZZ_CHECK(back == bmp);
    FUZZ_CHECK(in.atEnd());
    return 0;
}
