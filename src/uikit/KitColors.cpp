/*
 * Resolves kit colours to RGB through one fixed table of system colours, converts them to and from
 * QColor, and maps the class library's colour names to values and back. A system colour is looked
 * up by its low byte; any other value passes through unchanged. The name lookups are linear scans
 * of one table that match values exactly and names without regard to case.
 */
#include "uikit/KitColors.h"

#include <array>

namespace {
// The classic Windows colour scheme; index 25 is unused and black.
constexpr std::array<TKitColor, KitSystemColorCount> SystemColors = {
    KitRGB(212, 208, 200),  // scroll bar
    KitRGB(58, 110, 165),   // desktop
    KitRGB(10, 36, 106),    // active caption
    KitRGB(128, 128, 128),  // inactive caption
    KitRGB(212, 208, 200),  // menu
    KitRGB(255, 255, 255),  // window
    KitRGB(0, 0, 0),        // window frame
    KitRGB(0, 0, 0),        // menu text
    KitRGB(0, 0, 0),        // window text
    KitRGB(255, 255, 255),  // caption text
    KitRGB(212, 208, 200),  // active border
    KitRGB(212, 208, 200),  // inactive border
    KitRGB(128, 128, 128),  // application workspace
    KitRGB(10, 36, 106),    // highlight
    KitRGB(255, 255, 255),  // highlight text
    KitRGB(212, 208, 200),  // button face
    KitRGB(128, 128, 128),  // button shadow
    KitRGB(128, 128, 128),  // grey text
    KitRGB(0, 0, 0),        // button text
    KitRGB(212, 208, 200),  // inactive caption text
    KitRGB(255, 255, 255),  // button highlight
    KitRGB(64, 64, 64),     // 3D dark shadow
    KitRGB(212, 208, 200),  // 3D light
    KitRGB(0, 0, 0),        // tooltip text
    KitRGB(255, 255, 225),  // tooltip background
    KitRGB(0, 0, 0),        // (unused)
    KitRGB(0, 0, 128),      // hot-tracked item
    KitRGB(166, 202, 240),  // gradient of the active caption
    KitRGB(192, 192, 192),  // gradient of the inactive caption
    KitRGB(10, 36, 106),    // menu highlight
    KitRGB(212, 208, 200),  // menu bar
};

// One entry of the name table: a colour value and the identifier written for it.
struct ColorName {
    TKitColor color;
    const char *name;
};

// Both lookups scan this table in order, so an entry found earlier wins.
constexpr ColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
} // namespace

TKitColor KitGetSysColor(int index)
{
    // Any index the table does not hold gives black rather than failing; index 25 is also black in
    // the table.
    if (index < 0 || index >= KitSystemColorCount)
        return clBlack;
    return SystemColors[size_t(index)];
}

TKitColor KitColorToRGB(TKitColor color)
{
    // Only the low byte selects the entry: clBtnFace is KitSysColor(15), which resolves to
    // KitRGB(212, 208, 200); a system value whose low byte is 31 or more gives black.
    if (KitIsSystemColor(color))
        return KitGetSysColor(int(quint32(color) & 0xFF));
    return color;
}

QColor KitColorToQColor(TKitColor color)
{
    const TKitColor rgb = KitColorToRGB(color);
    // The high byte of a non-system value is ignored here, so it yields the colour of its three
    // low bytes.
    return QColor(KitRedOf(rgb), KitGreenOf(rgb), KitBlueOf(rgb));
}

TKitColor KitColorFromQColor(const QColor &color)
{
    // Alpha is dropped and the result has a zero high byte, so a resolved system colour does not
    // come back as a system colour.
    return KitRGB(color.red(), color.green(), color.blue());
}

bool KitColorToIdent(TKitColor color, QString &ident)
{
    // Values are compared exactly: KitRGB(212, 208, 200) has no name even though clBtnFace
    // resolves to it, so this returns false and leaves ident unchanged.
    for (const ColorName &n : ColorNames)
        if (n.color == color) {
            ident = QString::fromLatin1(n.name);
            return true;
        }
    return false;
}

bool KitIdentToColor(const QString &ident, TKitColor &color)
{
    // "CLRED" and "clred" both give clRed; when nothing matches, color is left unchanged.
    for (const ColorName &n : ColorNames)
        if (ident.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            color = n.color;
            return true;
        }
    return false;
}
