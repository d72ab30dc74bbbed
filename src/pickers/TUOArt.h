#pragma once
// The art control: draws one art tile of the game from the game folder's
// "artidx.mul" and "art.mul".
//
// `ArtType` 0 is item art, the only kind it draws; `ArtIndex` is the item
// number.  The tile sits in the middle of the control, moved by `xOffset`
// and `yOffset`; a tile larger than the control is shrunk to fit.  Where the
// tile has no pixels the control is white.  `ArtColor` and `DrawFlags` are
// kept for callers but change nothing in the picture.

#include "pickers/ArtFiles.h"

#include <QWidget>

class QPainter;

class TUOArt : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int xOffset READ xOffset WRITE setXOffset)
    Q_PROPERTY(int yOffset READ yOffset WRITE setYOffset)
    Q_PROPERTY(int ArtType READ ArtType WRITE setArtType)
    Q_PROPERTY(int ArtIndex READ ArtIndex WRITE setArtIndex)
    Q_PROPERTY(int ArtColor READ ArtColor WRITE setArtColor)
    Q_PROPERTY(int DrawFlags READ DrawFlags WRITE setDrawFlags)
public:
    static constexpr int ItemArt = 0;

    // Opens the art files of the game folder; without them it draws only
    // its white background.
    explicit TUOArt(const QString &gameFolder, QWidget *parent = nullptr);

    int xOffset() const { return xOffset_; }
    int yOffset() const { return yOffset_; }
    int ArtType() const { return artType_; }
    int ArtIndex() const { return artIndex_; }
    int ArtColor() const { return artColor_; }
    int DrawFlags() const { return drawFlags_; }
    void setXOffset(int v);
    void setYOffset(int v);
    void setArtType(int v);
    void setArtIndex(int v);
    void setArtColor(int v) { artColor_ = v; }
    void setDrawFlags(int v) { drawFlags_ = v; }

    // True when the game folder's art files could be read.
    bool hasArt() const { return files_.isOpen(); }

    // Paints the control's picture, at its own size, with its top left
    // corner at (x, y) of the painter; the control need not be visible.
    void PaintTo(QPainter &p, int x, int y);

    // Where a tile of the given size lands inside a control of the given
    // size (shrunk when larger, centred, then moved by the offsets).
    static QRect tileRect(QSize tile, QSize control, int xOffset, int yOffset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ArtFiles files_;
    int xOffset_ = 0;
    int yOffset_ = 0;
    int artType_ = ItemArt;
    int artIndex_ = 0;
    int artColor_ = 0;
    int drawFlags_ = 0;
};

// True when an art control can draw anything: both art files of the game
// folder can be read.
bool ArtControlAvailable(const QString &gameFolder);
