/*
 * Builds the stored-form name lists for the kit's drawing enumerations and places one rectangle
 * inside another by a nine-way alignment. Each list comes from a function that builds it once, on
 * its first call. A list's index is the matching enumeration value only while both keep the same
 * order.
 */
#include "uikit/KitGraph.h"

// The generated function returns a reference to a function-local static, so every call after the
// first returns the same list without building it again.
#define KIT_NAMES(Func, ...)                                                                       \
    const QStringList &Func()                                                                      \
    {                                                                                              \
        static const QStringList names = {__VA_ARGS__};                                            \
        return names;                                                                              \
    }

KIT_NAMES(KitAlignmentNames, "agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter",
          "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight")
KIT_NAMES(KitThreeDStyleNames, "tdNone", "tdSunken", "tdRaised", "tdSunkenShadow", "tdRaisedShadow",
          "tdPColorSunken", "tdPColorRaised", "tdShadow", "tdOutline", "tdExtrude", "tdExtrudeEnh")
KIT_NAMES(KitThreeDOrientationNames, "toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight")
KIT_NAMES(KitDisabledStyleNames, "dsAuto", "dsStandard", "ds3d", "dsNone")
KIT_NAMES(KitGradientStyleNames, "gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft",
          "gstTopRight", "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal", "gstTopRightDiagonal")
KIT_NAMES(KitBevelStyleNames, "bvNone", "bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised",
          "bvNormal", "bvShadow")
KIT_NAMES(KitBevelModeNames, "bmCustom", "bmStandard", "bmEdge", "bmWindows")
KIT_NAMES(KitBorderStyleNames, "lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb",
          "lsRaisedExt", "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder", "lsSingleRaised",
          "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered")
KIT_NAMES(KitEdgeStyleNames, "etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump",
          "etEtched", "etRaised", "etSunken")
KIT_NAMES(KitFrameSideNames, "fsBottom", "fsLeft", "fsRight", "fsTop")
KIT_NAMES(KitShadowStyleNames, "hssNone", "hssSolid", "hssTracing")
KIT_NAMES(KitFillStyleNames, "sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient")
KIT_NAMES(KitTileModeNames, "tmNone", "tmCenter", "tmStretch", "tmTile")

#include "uikit/KitGeometry.h"

TKitRect AlignRect(TKitAlignment Alignment, const TKitRect &Inner, const TKitRect &Outer)
{
    const int w = Inner.Width(), h = Inner.Height();
    const int ow = Outer.Width(), oh = Outer.Height();
    // For example, agBottomCenter is 7: column 7 mod 3 = 1 (centre) and row 7 div 3 = 2 (bottom).
    const int column = Alignment % 3, row = Alignment / 3;
    // For example, an Inner 10 wide in an Outer 30 wide with column 1 gives x = (30 - 10) / 2 =
    // 10.
    const int x = column == 0 ? 0 : column == 1 ? (ow - w) / 2 : ow - w;
    const int y = row == 0 ? 0 : row == 1 ? (oh - h) / 2 : oh - h;
    // Only Inner's width and height are used and its position is ignored, so the result always has
    // Inner's size, offset from Outer's top-left corner.
    return KitRect(Outer.Left + x, Outer.Top + y, Outer.Left + x + w, Outer.Top + y + h);
}
