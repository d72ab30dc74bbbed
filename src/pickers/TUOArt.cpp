/*
 * Draws one item tile from art files opened once when the control is made, centred and shrunk to
 * fit. Each setter that changes the picture repaints.
 */
#include "pickers/TUOArt.h"

#include <QPainter>

TUOArt::TUOArt(const QString &gameFolder, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UOArt"));
    setAccessibleName(QStringLiteral("Item-Grafik"));
    // The result is not checked here; hasArt reports it.
    files_.open(gameFolder);
}

void TUOArt::setXOffset(int v)
{
    xOffset_ = v;
    update();
}

void TUOArt::setYOffset(int v)
{
    yOffset_ = v;
    update();
}

void TUOArt::setArtType(int v)
{
    artType_ = v;
    update();
}

void TUOArt::setArtIndex(int v)
{
    artIndex_ = v;
    update();
}

QRect TUOArt::tileRect(QSize tile, QSize control, int xOffset, int yOffset)
{
    QSize shown = tile;
    if (shown.width() > control.width() || shown.height() > control.height())
        shown = tile.scaled(control, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((control.width() - shown.width()) / 2 + xOffset,
                        (control.height() - shown.height()) / 2 + yOffset),
                 shown);
}

void TUOArt::PaintTo(QPainter &p, int x, int y)
{
    const QRect area(QPoint(x, y), size());
    p.save();
    // The clip keeps an offset tile inside the control's own area.
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    const QImage tile = artType_ == ItemArt ? files_.itemTile(artIndex_) : QImage();
    if (!tile.isNull()) {
        const QRect r = tileRect(tile.size(), size(), xOffset_, yOffset_).translated(x, y);
        // Smoothing is used only when the tile is scaled.
        p.setRenderHint(QPainter::SmoothPixmapTransform, r.size() != tile.size());
        p.drawImage(r, tile);
    }
    p.restore();
}

void TUOArt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintTo(p, 0, 0);
}

bool ArtControlAvailable(const QString &gameFolder)
{
    ArtFiles files;
    return files.open(gameFolder);
}
