#pragma once
// The kit's drawing enumerations and the few values every drawing routine
// shares: alignments, 3D text styles, bevel and border styles, gradient,
// fill and shadow styles, and the logical palette.

#include "uikit/KitColors.h"

#include <QList>
#include <QRgb>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// Nine positions; the value div 3 is the row (top, centre, bottom), the
// value mod 3 the column (left, centre, right).
enum TKitAlignment : quint8 {
    agTopLeft,
    agTopCenter,
    agTopRight,
    agCenterLeft,
    agCenter,
    agCenterRight,
    agBottomLeft,
    agBottomCenter,
    agBottomRight,
};

enum TKitThreeDStyle : quint8 {
    tdNone,
    tdSunken,
    tdRaised,
    tdSunkenShadow,
    tdRaisedShadow,
    tdPColorSunken,
    tdPColorRaised,
    tdShadow,
    tdOutline,
    tdExtrude,
    tdExtrudeEnh,
};

enum TKitThreeDOrientation : quint8 { toBottomLeft, toBottomRight, toTopLeft, toTopRight };

enum TKitDisabledStyle : quint8 { dsAuto, dsStandard, ds3d, dsNone };

enum TKitGradientStyle : quint8 {
    gstHorizontal,
    gstVertical,
    gstSquare,
    gstElliptic,
    gstTopLeft,
    gstTopRight,
    gstBottomLeft,
    gstBottomRight,
    gstTopLeftDiagonal,
    gstTopRightDiagonal,
};

enum TKitBevelStyle : quint8 { bvNone, bvLowered, bvRaised, bvFrameLowered, bvFrameRaised, bvNormal, bvShadow };

enum TKitBevelMode : quint8 { bmCustom, bmStandard, bmEdge, bmWindows };

enum TKitBorderStyle : quint8 {
    lsNone,
    lsSingle,
    lsLowered,
    lsRaised,
    lsRaisedspb,
    lsLoweredspb,
    lsRaisedExt,
    lsLoweredExt,
    lsFrameInset,
    lsFrameOffset,
    lsWindowBorder,
    lsSingleRaised,
    lsSingleLowered,
    lsDoubleRaised,
    lsDoubleLowered,
};

enum TKitEdgeStyle : quint8 {
    etRaisedInner,
    etRaisedOuter,
    etSunkenInner,
    etSunkenOuter,
    etBump,
    etEtched,
    etRaised,
    etSunken,
};

enum TKitFrameSide : quint8 { fsBottom, fsLeft, fsRight, fsTop };
// A set of frame sides: bit i stands for side i.
using TKitFrameSides = quint8;
constexpr TKitFrameSides KitFrameSide(TKitFrameSide s) { return TKitFrameSides(1u << s); }
constexpr TKitFrameSides KitAllFrameSides = 0x0F;

enum TKitShadowStyle : quint8 { hssNone, hssSolid, hssTracing };

enum TKitFillStyle : quint8 { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };

enum TKitTileMode : quint8 { tmNone, tmCenter, tmStretch, tmTile };

// 0 … 360 degrees.
using TKitAngle = quint16;

// The names the stored forms use, in the order of the values above.
const QStringList &KitAlignmentNames();
const QStringList &KitThreeDStyleNames();
const QStringList &KitThreeDOrientationNames();
const QStringList &KitDisabledStyleNames();
const QStringList &KitGradientStyleNames();
const QStringList &KitBevelStyleNames();
const QStringList &KitBevelModeNames();
const QStringList &KitBorderStyleNames();
const QStringList &KitEdgeStyleNames();
const QStringList &KitFrameSideNames();
const QStringList &KitShadowStyleNames();
const QStringList &KitFillStyleNames();
const QStringList &KitTileModeNames();

// A logical palette: its entries only.  This platform draws in true colour,
// so selecting and realizing a palette changes nothing; the kit keeps the
// palettes so that owners can tell whether one exists.
struct TKitLogPalette {
    quint16 Version = 0x300;
    QList<QRgb> Entries;
};
using HKitPalette = std::shared_ptr<const TKitLogPalette>;

struct TKitRect;

// Inner's size placed in Outer by Alignment: column offset 0, (OW - W) div 2
// or OW - W, row offset 0, (OH - H) div 2 or OH - H ("div" toward zero, so a
// larger Inner gets a negative offset).
TKitRect AlignRect(TKitAlignment Alignment, const TKitRect &Inner, const TKitRect &Outer);
