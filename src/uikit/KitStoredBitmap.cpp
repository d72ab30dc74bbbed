/*
 * Keeps a TKitBitmap and reports each actual replacement through Change(). It streams the bitmap
 * as a binary property named Data: a little-endian 32-bit length followed by the bitmap's .bmp
 * file bytes. Assign copies from another stored bitmap through SetBitmap, so the same change rule
 * applies, and hands any other source to the base class.
 */
#include "uikit/KitStoredBitmap.h"

#include "uikit/KitErrors.h"

#include <QBuffer>
#include <QtEndian>

KIT_IMPLEMENT_CLASS(TKitStoredBitmap)

void TKitStoredBitmap::SetBitmap(const TKitBitmap &Value)
{
    if (bitmap_ == Value)
        return;
    bitmap_ = Value;
    Change();
}

QImage TKitStoredBitmap::Image() const
{
    if (bitmap_.isEmpty())
        return {};
    return bitmap_.toImage().convertToFormat(QImage::Format_RGB32);
}

void TKitStoredBitmap::Assign(const TKitPersistent *Source)
{
    if (auto *s = dynamic_cast<const TKitStoredBitmap *>(Source)) {
        SetBitmap(s->bitmap_);
        return;
    }
    TKitObject::Assign(Source);
}

void TKitStoredBitmap::DefineProperties(TKitFiler &Filer)
{
    TKitObject::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](QIODevice &in) {
            uchar size[4];
            if (in.read(reinterpret_cast<char *>(size), 4) != 4)
                throw EKitReadError();
            // The size prefix is little-endian, so a 1078-byte file is preceded by 36 04 00 00. A
            // short read of either the prefix or the data throws EKitReadError.
            const quint32 count = qFromLittleEndian<quint32>(size);
            QByteArray bytes = in.read(count);
            if (quint32(bytes.size()) != count)
                throw EKitReadError();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            TKitBitmap b;
            b.loadFromStream(buffer);
            SetBitmap(b);
        },
        [this](QIODevice &out) {
            const QByteArray file = bitmap_.bmpFile();
            uchar size[4];
            qToLittleEndian<quint32>(quint32(file.size()), size);
            out.write(reinterpret_cast<const char *>(size), 4);
            out.write(file);
        },
        !bitmap_.isEmpty());
}
