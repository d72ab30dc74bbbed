/*
 * Shows a stored colour value as a swatch icon and changes it through a palette menu or the colour
 * dialog. choose is the one path that stores a user's pick and emits colorChanged.
 */
#include "prefs/ColorButton.h"

#include "base/Dialogs.h"
#include "language/SynUniSyn.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace {
// Sixteen entries, whose values have red in the low byte like ColorValueOf's result.
const TColorButton::PaletteEntry kPalette[] = {
    {"Schwarz", 0x000000},  {"Kastanienbraun", 0x000080}, {"Grün", 0x008000},  {"Oliv", 0x008080},
    {"Marineblau", 0x800000}, {"Purpur", 0x800080},     {"Blaugrün", 0x808000}, {"Grau", 0x808080},
    {"Silber", 0xC0C0C0},   {"Rot", 0x0000FF},           {"Hellgrün", 0x00FF00}, {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000},     {"Fuchsia", 0xFF00FF},       {"Türkis", 0xFFFF00},   {"Weiß", 0xFFFFFF},
};

QPixmap swatch(const QColor &c, const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(c.isValid() ? c : QColor(Qt::white));
    // The rectangle is one pixel smaller than the pixmap, so its right and bottom border lines
    // stay inside it.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return pm;
}
} // namespace

TColor ColorValueOf(const QColor &c)
{
    // Red, green and blue go to bits 0, 8 and 16, with the high byte 0: QColor(255, 128, 0) gives
    // 0x0080FF.
    return TColor(uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16));
}

TColorButton::TColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMinimumSize(48, 22);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("Farbpalette"));
    for (const PaletteEntry &e : kPalette) {
        const TColor v = e.value;
        QAction *a = menu_->addAction(QIcon(swatch(SynColorToQColor(v), QSize(16, 12))),
                                      QString::fromUtf8(e.caption));
        a->setData(v);
        // Each action keeps its own value, so a click passes exactly that palette entry's value.
        connect(a, &QAction::triggered, this, [this, v] { choose(v); });
    }
    menu_->addSeparator();
    QAction *other = menu_->addAction(QStringLiteral("Andere..."));
    connect(other, &QAction::triggered, this, &TColorButton::chooseOther);
    setMenu(menu_);
    updateSwatch();
}

const TColorButton::PaletteEntry *TColorButton::palette(int *count)
{
    if (count)
        *count = int(std::size(kPalette));
    return kPalette;
}

void TColorButton::setColorValue(TColor value)
{
    value_ = value;
    updateSwatch();
}

void TColorButton::choose(TColor value)
{
    // Picking the stored value again emits nothing.
    if (value == value_)
        return;
    setColorValue(value);
    emit colorChanged(value_);
}

void TColorButton::chooseOther()
{
    const std::optional<QColor> c = Dialogs::chooseColor(this, QStringLiteral("Farbe"), SynColorToQColor(value_));
    // A cancelled or invalid choice changes nothing; a chosen colour goes through ColorValueOf, so
    // its high byte is 0.
    if (c && c->isValid())
        choose(ColorValueOf(*c));
}

void TColorButton::updateSwatch()
{
    // The swatch follows the button's size, never smaller than 16 x 10: a 48 x 22 button gives 28
    // x 12.
    const QSize s(std::max(16, width() - 20), std::max(10, height() - 10));
    setIconSize(s);
    setIcon(QIcon(swatch(SynColorToQColor(value_), s)));
}

void TColorButton::resizeEvent(QResizeEvent *e)
{
    QToolButton::resizeEvent(e);
    updateSwatch();
}
