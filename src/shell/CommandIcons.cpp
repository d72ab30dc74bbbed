/*
 * Supplies the icons of the commands. CommandIcon resolves a name: an empty name gives no icon,
 * three names map to the style's standard pixmaps, and any other name gives the theme's icon of
 * that name, with the drawn one as fallback. The drawn icons come from the drawnIcons table. Each
 * draw function paints on the 16 x 16 canvas, and render scales it to every pixmap size.
 * DrawnCommandIconNames lists that table's names.
 */
#include "shell/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

// Every drawing works on a 16 x 16 canvas; the painter is scaled to the
// size asked for.
const QColor ink(0x3c, 0x3c, 0x3c);
const QColor paper(0xff, 0xff, 0xff);
const QColor textLine(0x8a, 0x8a, 0x8a);
const QColor blue(0x34, 0x65, 0xa4);
const QColor folderBack(0xc4, 0x8a, 0x1e);
const QColor folderFront(0xf2, 0xc1, 0x4e);
const QColor green(0x3e, 0x8e, 0x12);
const QColor red(0xcc, 0x22, 0x22);
const QColor board(0xb0, 0x74, 0x2c);
const QColor metal(0xa0, 0xa0, 0xa0);

// Round joins and caps keep the short strokes of a 16-unit drawing from ending square; the default
// is the ink colour, one unit wide.
QPen outline(const QColor &c = ink, qreal width = 1.0)
{
    QPen p(c, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A sheet of paper with a folded corner.
void sheet(QPainter &p, const QRectF &r)
{
    // The cut corner is 30% of the width: for drawNew's sheet (2.5, 0.5, 11 wide) fold is 3.3, so
    // the top edge stops at x 10.2 and the right edge starts at y 3.8.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(outline());
    p.setBrush(paper);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    // The crease drawn over the filled sheet: down from where the top edge stops, then across to
    // the right edge, marking off the folded triangle.
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

// Grey lines of text, `count` of them from `top` down, two units apart.
void textLines(QPainter &p, qreal left, qreal right, qreal top, int count)
{
    p.setPen(outline(textLine));
    // Lines with an odd index end two units short. drawCheck's four lines from y 5 end at 10, 8,
    // 10, 8.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + 2 * i), QPointF(i % 2 ? right - 2 : right, top + 2 * i));
}

// A small window with a blue title bar.
void window(QPainter &p, const QRectF &r)
{
    p.setPen(outline());
    p.setBrush(paper);
    p.drawRect(r);
    // The title bar is filled without a pen, 2.5 units high; the outline is drawn again afterwards
    // so the bar does not cover the frame's top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 2.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(outline());
    p.drawRect(r);
}

// A curved arrow pointing left (undo); redo draws it mirrored.
void turnArrow(QPainter &p)
{
    QPainterPath body;
    body.moveTo(5.5, 6);
    body.cubicTo(11.5, 5.5, 14.5, 8.5, 12, 13.5);
    p.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.setPen(outline(blue));
    p.setBrush(blue);
    // The head's tip at (1, 6) points left; its base at x 6.5 spans y 1.5 to 10.5, where the curve
    // starts.
    p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6.5, 1.5), QPointF(6.5, 10.5)}));
}

void drawNew(QPainter &p)
{
    sheet(p, QRectF(2.5, 0.5, 11, 15));
}

void drawOpen(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(folderBack);
    p.drawPolygon(QPolygonF({QPointF(0.5, 2.5), QPointF(5.5, 2.5), QPointF(7, 4), QPointF(14.5, 4), QPointF(14.5, 13.5),
                             QPointF(0.5, 13.5)}));
    p.setBrush(folderFront);
    p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(15.5, 7), QPointF(13.5, 13.5), QPointF(0.5, 13.5)}));
}

void drawSave(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(paper);
    p.drawRect(QRectF(4, 1.5, 8, 5.5));
    p.setBrush(metal);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(6, 10.5, 1.8, 3));
}

void drawCheck(QPainter &p)
{
    sheet(p, QRectF(1.5, 0.5, 10.5, 14));
    textLines(p, 3.5, 10, 5, 4);
    // The tick is drawn twice: first a white stroke 4 wide cuts a gap through the sheet and text
    // lines, then the green 2.2-wide stroke goes on top.
    p.setPen(QPen(paper, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF tick({QPointF(7.5, 10.5), QPointF(10, 13.5), QPointF(15, 6.5)});
    p.drawPolyline(tick);
    p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

void drawIndent(QPainter &p)
{
    p.setPen(outline(ink, 1.4));
    p.drawLine(QPointF(1, 2), QPointF(15, 2));
    p.drawLine(QPointF(7, 6), QPointF(15, 6));
    p.drawLine(QPointF(7, 10), QPointF(15, 10));
    p.drawLine(QPointF(1, 14), QPointF(15, 14));
    p.setPen(outline(blue));
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(1.5, 5), QPointF(5, 8), QPointF(1.5, 11)}));
}

void drawCut(QPainter &p)
{
    p.setPen(outline(ink, 1.4));
    p.drawLine(QPointF(5.2, 10.2), QPointF(11, 0.8));
    p.drawLine(QPointF(10.8, 10.2), QPointF(5, 0.8));
    p.setPen(outline(red, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4, 12.5), 2.4, 2.4);
    p.drawEllipse(QPointF(12, 12.5), 2.4, 2.4);
}

void drawCopy(QPainter &p)
{
    sheet(p, QRectF(0.5, 0.5, 9, 11));
    sheet(p, QRectF(5.5, 4.5, 9.5, 11));
    textLines(p, 7, 13, 9, 3);
}

void drawPaste(QPainter &p)
{
    p.setPen(outline());
    p.setBrush(board);
    p.drawRoundedRect(QRectF(1.5, 2, 10.5, 13), 1, 1);
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(4.5, 0.5, 4.5, 3), 1, 1);
    sheet(p, QRectF(6.5, 5.5, 8.5, 10));
    textLines(p, 8, 13, 9.5, 3);
}

void drawUndo(QPainter &p)
{
    turnArrow(p);
}

void drawRedo(QPainter &p)
{
    // Translating by 16 and then scaling x by -1 maps x to 16 - x, so undo's tip at x 1 lands at
    // 15 and the arrow points right.
    p.translate(16, 0);
    p.scale(-1, 1);
    turnArrow(p);
}

void drawDelete(QPainter &p)
{
    p.setPen(QPen(red, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

void drawSelectAll(QPainter &p)
{
    textLines(p, 3.5, 12.5, 4, 5);
    QPen dashed(blue, 1.0, Qt::DashLine);
    // The pattern is in pen widths: 2 units drawn, 1.5 left out.
    dashed.setDashPattern({2, 1.5});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 14, 14));
}

void drawCascade(QPainter &p)
{
    window(p, QRectF(0.5, 0.5, 10, 9));
    window(p, QRectF(5.5, 6.5, 10, 9));
}

void drawTileHorizontal(QPainter &p)
{
    window(p, QRectF(1.5, 1.5, 13, 5.5));
    window(p, QRectF(1.5, 9, 13, 5.5));
}

void drawTileVertical(QPainter &p)
{
    window(p, QRectF(1.5, 1.5, 5.5, 13));
    window(p, QRectF(9, 1.5, 5.5, 13));
}

struct DrawnIcon {
    const char *name;
    void (*draw)(QPainter &);
};

const DrawnIcon drawnIcons[] = {
    {"document-new", drawNew},
    {"document-open", drawOpen},
    {"document-save", drawSave},
    {"tools-check-spelling", drawCheck},
    {"format-indent-more", drawIndent},
    {"edit-cut", drawCut},
    {"edit-copy", drawCopy},
    {"edit-paste", drawPaste},
    {"edit-undo", drawUndo},
    {"edit-redo", drawRedo},
    {"edit-delete", drawDelete},
    {"edit-select-all", drawSelectAll},
    {"window-cascade", drawCascade},
    {"window-tile-horizontal", drawTileHorizontal},
    {"window-tile-vertical", drawTileVertical},
};

QPixmap render(void (*draw)(QPainter &), int size)
{
    // A new QPixmap's content is undefined, so it is filled transparent before drawing.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 16-unit canvas is stretched to the pixmap: for size 24 the factor is 1.5, so a line from
    // x 1 to 15 covers pixels 1.5 to 22.5.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pm;
}

} // namespace

QIcon DrawnCommandIcon(const QString &name)
{
    // The search is linear, and the first row with an equal name wins. A name not in the table
    // gives a null icon.
    for (const DrawnIcon &d : drawnIcons) {
        if (name != QLatin1String(d.name))
            continue;
        QIcon icon;
        // The sizes tool bars and menus ask for, and larger ones for screens
        // with more pixels per point; the disabled look is made from them.
        for (int size : {16, 20, 22, 24, 32, 48, 64})
            icon.addPixmap(render(d.draw, size));
        return icon;
    }
    return QIcon();
}

QStringList DrawnCommandIconNames()
{
    QStringList names;
    for (const DrawnIcon &d : drawnIcons)
        names << QString::fromLatin1(d.name);
    return names;
}

QIcon CommandIcon(const QStyle *style, const QString &name)
{
    if (name.isEmpty())
        return QIcon();
    // Style names are checked before the theme, and a match never falls back to the theme or to a
    // drawn icon.
    static const struct {
        const char *name;
        QStyle::StandardPixmap pixmap;
    } styleIcons[] = {
        {"SP_TitleBarMinButton", QStyle::SP_TitleBarMinButton},
        {"SP_ArrowRight", QStyle::SP_ArrowRight},
        {"SP_ArrowLeft", QStyle::SP_ArrowLeft},
    };
    for (const auto &s : styleIcons) {
        if (name == QLatin1String(s.name))
            return style ? style->standardIcon(s.pixmap) : QIcon();
    }
    // If the theme has no icon of that name, the drawn one is used. If neither exists, the result
    // is a null icon.
    return QIcon::fromTheme(name, DrawnCommandIcon(name));
}
