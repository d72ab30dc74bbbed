#pragma once
// How a drop shadow looks: colour, depth and whether it is solid or a
// checkered pattern.  The shaped hint window reads it; the object draws
// nothing.

#include "uikit/KitGraph.h"
#include "uikit/KitObject.h"

class TKitShadow : public TKitObject
{
    KIT_CLASS(TKitShadow, TKitObject)
public:
    TKitShadow() = default;
    static void DeclareProperties(TKitClassBuilder<TKitShadow> &c);

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor v) { SetAndChange(color_, v); }
    // 0 … 40 pixels
    quint8 Depth() const { return depth_; }
    void SetDepth(quint8 v) { SetAndChange(depth_, v); }
    TKitShadowStyle Style() const { return style_; }
    void SetStyle(TKitShadowStyle v) { SetAndChange(style_, v); }

    // "{solid, 6}", "{tracing, 3}", "{Disabled}"
    QString Summary() const override;
    void Assign(const TKitPersistent *Source) override;

private:
    TKitColor color_ = clBtnShadow;
    quint8 depth_ = 6;
    TKitShadowStyle style_ = hssSolid;
};
