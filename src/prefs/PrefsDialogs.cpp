/*
 * Colour and font choice for the preferences go through replaceable responders held in
 * function-local statics. The setters replace them, and each choose function asks its responder
 * when one is set, otherwise the Qt dialog. A cancelled dialog becomes an empty optional.
 */
#include "prefs/PrefsDialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace PrefsDialogs {
namespace {
ColorResponder &colorResponder()
{
    // Created on first use and kept for the rest of the run, so a responder stays set until
    // replaced.
    static ColorResponder r;
    return r;
}
FontResponder &fontResponder()
{
    static FontResponder r;
    return r;
}
} // namespace

void setColorResponder(ColorResponder r) { colorResponder() = std::move(r); }
void setFontResponder(FontResponder r) { fontResponder() = std::move(r); }

std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial)
{
    // The responder's answer is returned as it is, without the validity check the real dialog's
    // result gets.
    if (colorResponder())
        return colorResponder()(initial);
    const QColor c = QColorDialog::getColor(initial, parent, QStringLiteral("Farbe"));
    // QColorDialog returns an invalid colour when cancelled.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> chooseFixedPitchFont(QWidget *parent, const QFont &initial)
{
    if (fontResponder())
        return fontResponder()(initial);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Schriftart"),
                                         QFontDialog::MonospacedFonts);
    // ok is false when the dialog was cancelled, whatever font it returns.
    if (!ok)
        return std::nullopt;
    return f;
}

} // namespace PrefsDialogs
