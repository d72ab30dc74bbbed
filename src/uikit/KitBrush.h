#pragma once
// A brush a settings object owns (the fill object's Brush): colour and
// style, stored in forms as "<Name>.Color" and "<Name>.Style".

#include "uikit/KitCanvas.h"
#include "uikit/KitObject.h"

class TKitBrush : public TKitObject
{
    KIT_CLASS(TKitBrush, TKitObject)
public:
    TKitBrush() = default;
    static void DeclareProperties(TKitClassBuilder<TKitBrush> &c);

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor v) { SetAndChange(color_, v); }
    TKitBrushStyle Style() const { return style_; }
    void SetStyle(TKitBrushStyle v) { SetAndChange(style_, v); }

    // The canvas brush of these settings.
    TKitCanvasBrush CanvasBrush() const { return {color_, style_, QImage()}; }

    void Assign(const TKitPersistent *Source) override;

private:
    TKitColor color_ = clWhite;
    TKitBrushStyle style_ = bsSolid;
};
