#pragma once
// Kit colours.
//
// A kit colour is a 32-bit value: either an RGB value with red in the low
// byte, green in the second and blue in the third, or, with the high byte
// 255, a system colour whose index is the low byte.  System colours come
// from one fixed table (the classic Windows scheme), so drawing is the same
// on every desktop and in tests.

#include <QColor>
#include <QString>
#include <QtGlobal>

using TKitColor = qint32;

constexpr TKitColor KitSystemColorFlag = TKitColor(0xFF000000u);

constexpr TKitColor KitRGB(int r, int g, int b)
{
    return TKitColor(quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16));
}
constexpr TKitColor KitSysColor(int index) { return TKitColor(0xFF000000u | quint32(index & 0xFF)); }
constexpr bool KitIsSystemColor(TKitColor c) { return (quint32(c) & 0xFF000000u) == 0xFF000000u; }
constexpr int KitRedOf(TKitColor c) { return int(quint32(c) & 0xFF); }
constexpr int KitGreenOf(TKitColor c) { return int((quint32(c) >> 8) & 0xFF); }
constexpr int KitBlueOf(TKitColor c) { return int((quint32(c) >> 16) & 0xFF); }

// System colour indices.
enum TKitSystemColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};
constexpr int KitSystemColorCount = 31;

// The class library's colour constants.
constexpr TKitColor clBlack = KitRGB(0, 0, 0);
constexpr TKitColor clMaroon = KitRGB(128, 0, 0);
constexpr TKitColor clGreen = KitRGB(0, 128, 0);
constexpr TKitColor clOlive = KitRGB(128, 128, 0);
constexpr TKitColor clNavy = KitRGB(0, 0, 128);
constexpr TKitColor clPurple = KitRGB(128, 0, 128);
constexpr TKitColor clTeal = KitRGB(0, 128, 128);
constexpr TKitColor clGray = KitRGB(128, 128, 128);
constexpr TKitColor clSilver = KitRGB(192, 192, 192);
constexpr TKitColor clRed = KitRGB(255, 0, 0);
constexpr TKitColor clLime = KitRGB(0, 255, 0);
constexpr TKitColor clYellow = KitRGB(255, 255, 0);
constexpr TKitColor clBlue = KitRGB(0, 0, 255);
constexpr TKitColor clFuchsia = KitRGB(255, 0, 255);
constexpr TKitColor clAqua = KitRGB(0, 255, 255);
constexpr TKitColor clWhite = KitRGB(255, 255, 255);
constexpr TKitColor clMoneyGreen = KitRGB(192, 220, 192);
constexpr TKitColor clSkyBlue = KitRGB(166, 202, 240);
constexpr TKitColor clCream = KitRGB(255, 251, 240);
constexpr TKitColor clMedGray = KitRGB(160, 160, 164);
constexpr TKitColor clNone = TKitColor(0x1FFFFFFF);
constexpr TKitColor clDefault = TKitColor(0x20000000);

constexpr TKitColor clScrollBar = KitSysColor(COLOR_SCROLLBAR);
constexpr TKitColor clBackground = KitSysColor(COLOR_BACKGROUND);
constexpr TKitColor clActiveCaption = KitSysColor(COLOR_ACTIVECAPTION);
constexpr TKitColor clInactiveCaption = KitSysColor(COLOR_INACTIVECAPTION);
constexpr TKitColor clMenu = KitSysColor(COLOR_MENU);
constexpr TKitColor clWindow = KitSysColor(COLOR_WINDOW);
constexpr TKitColor clWindowFrame = KitSysColor(COLOR_WINDOWFRAME);
constexpr TKitColor clMenuText = KitSysColor(COLOR_MENUTEXT);
constexpr TKitColor clWindowText = KitSysColor(COLOR_WINDOWTEXT);
constexpr TKitColor clCaptionText = KitSysColor(COLOR_CAPTIONTEXT);
constexpr TKitColor clActiveBorder = KitSysColor(COLOR_ACTIVEBORDER);
constexpr TKitColor clInactiveBorder = KitSysColor(COLOR_INACTIVEBORDER);
constexpr TKitColor clAppWorkSpace = KitSysColor(COLOR_APPWORKSPACE);
constexpr TKitColor clHighlight = KitSysColor(COLOR_HIGHLIGHT);
constexpr TKitColor clHighlightText = KitSysColor(COLOR_HIGHLIGHTTEXT);
constexpr TKitColor clBtnFace = KitSysColor(COLOR_BTNFACE);
constexpr TKitColor clBtnShadow = KitSysColor(COLOR_BTNSHADOW);
constexpr TKitColor clGrayText = KitSysColor(COLOR_GRAYTEXT);
constexpr TKitColor clBtnText = KitSysColor(COLOR_BTNTEXT);
constexpr TKitColor clInactiveCaptionText = KitSysColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TKitColor clBtnHighlight = KitSysColor(COLOR_BTNHIGHLIGHT);
constexpr TKitColor cl3DDkShadow = KitSysColor(COLOR_3DDKSHADOW);
constexpr TKitColor cl3DLight = KitSysColor(COLOR_3DLIGHT);
constexpr TKitColor clInfoText = KitSysColor(COLOR_INFOTEXT);
constexpr TKitColor clInfoBk = KitSysColor(COLOR_INFOBK);
constexpr TKitColor clHotLight = KitSysColor(COLOR_HOTLIGHT);
constexpr TKitColor clGradientActiveCaption = KitSysColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TKitColor clGradientInactiveCaption = KitSysColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TKitColor clMenuHighlight = KitSysColor(COLOR_MENUHILIGHT);
constexpr TKitColor clMenuBar = KitSysColor(COLOR_MENUBAR);

// The RGB value of a system colour index from the fixed table; an index
// the table does not hold gives black.
TKitColor KitGetSysColor(int index);

// A kit colour resolved to RGB: a system colour through the fixed table,
// any other value unchanged.
TKitColor KitColorToRGB(TKitColor color);

// The resolved colour as a QColor (opaque; only the three low bytes count).
QColor KitColorToQColor(TKitColor color);
// The RGB kit colour of a QColor.
TKitColor KitColorFromQColor(const QColor &color);

// The class library's colour names ("clBtnFace", "clRed", ...): the name of
// a colour that has one, and the colour of a name (case-insensitive).
bool KitColorToIdent(TKitColor color, QString &ident);
bool KitIdentToColor(const QString &ident, TKitColor &color);
