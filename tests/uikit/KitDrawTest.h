#pragma once
// Helpers for the drawing tests: the text form of a settings object's
// stored properties, and pixel access on QImages.

#include "uikit/KitCanvas.h"
#include "uikit/KitColors.h"
#include "uikit/KitObject.h"
#include "uikit/KitStreaming.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace KitDrawTest {

// The stored property lines of Object ("Style = tdSunken", ...), as the
// text form prints them, without the object's header and end lines.
inline QStringList StoredLines(TKitPersistent *Object)
{
    TKitStreamObject o;
    o.Name = QStringLiteral("X");
    o.ClassName = Object->ClassName();
    o.Properties = KitWriteProperties(Object);
    QStringList lines = KitObjectToText(o).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeFirst();
    lines.removeLast();
    for (QString &l : lines)
        l = l.trimmed();
    return lines;
}

// Prints Source's stored properties, parses the text and reads it into
// Target: the text-form round trip.
inline void RoundTrip(TKitPersistent *Source, TKitPersistent *Target)
{
    TKitStreamObject o;
    o.Name = QStringLiteral("X");
    o.ClassName = Source->ClassName();
    o.Properties = KitWriteProperties(Source);
    KitReadProperties(Target, KitParseObjectText(KitObjectToText(o)).Properties);
}

// One line of Text as QPainter::drawText draws it in Font (a canvas's
// effective font) at the place DrawText gives it in Rect by the alignment
// Flags, clipped to Rect: what the canvas's own text is compared with.
inline void DrawTextAsQPainterDoes(QPaintDevice *Device, const QFont &Font, const QString &Text, const TKitRect &Rect,
                                   quint32 Flags, const QColor &Color)
{
    QPainter p(Device);
    const QFontMetrics fm(Font, Device);
    const int w = fm.horizontalAdvance(Text);
    int x = Rect.Left, y = Rect.Top;
    if (Flags & DT_CENTER)
        x += (Rect.Width() - w) / 2;
    else if (Flags & DT_RIGHT)
        x = Rect.Right - w;
    if (Flags & DT_VCENTER)
        y += (Rect.Height() - fm.height()) / 2;
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(Rect.ToQRect());
    p.setFont(Font);
    p.setPen(Color);
    p.drawText(x, y + fm.ascent(), Text);
}

// The kit colour of a pixel.
inline TKitColor At(const QImage &image, int x, int y) { return KitColorFromQColor(image.pixelColor(x, y)); }

// A 24-bit-like opaque image filled with one colour.
inline QImage Blank(int w, int h, TKitColor fill = clWhite)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(KitColorToQColor(fill));
    return image;
}

// Every pixel of Rect (right and bottom exclusive) has colour C.
inline bool AllOf(const QImage &image, int l, int t, int r, int b, TKitColor c)
{
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (At(image, x, y) != KitColorToRGB(c))
                return false;
    return true;
}

// The number of pixels of colour C.
inline int CountOf(const QImage &image, TKitColor c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == KitColorToRGB(c);
    return n;
}

} // namespace KitDrawTest
