#include "uikit/KitGraph.h"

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
