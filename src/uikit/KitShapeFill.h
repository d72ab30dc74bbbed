#pragma once
// How an area is filled: not at all, with a brush, a pattern bitmap, a
// placed bitmap or a gradient.  TKitShapeFill holds the kind and its
// materials; TKitFillObject (KitFillObject.h) adds placement and a brush
// and carries the fill out.

#include "uikit/KitBitmap.h"
#include "uikit/KitGradient.h"
#include "uikit/KitGraph.h"
#include "uikit/KitObject.h"
#include "uikit/KitStoredBitmap.h"

class TKitShapeFill : public TKitObject
{
    KIT_CLASS(TKitShapeFill, TKitObject)
public:
    TKitShapeFill();
    ~TKitShapeFill() override;
    static void DeclareProperties(TKitClassBuilder<TKitShapeFill> &c);

    // The bitmap of sfBrushBitmap and sfBitmap; its changes are the fill's.
    TKitStoredBitmap *Bitmap() const { return bitmap_.get(); }
    void SetBitmap(const TKitBitmap &Value) { bitmap_->SetBitmap(Value); }
    // The gradient of sfGradient; its changes are the fill's.
    TKitGradient *Gradient() const { return gradient_.get(); }
    void SetGradient(const TKitGradient *Value) { gradient_->Assign(Value); }
    TKitFillStyle Style() const { return style_; }
    void SetStyle(TKitFillStyle v) { SetAndChange(style_, v); }
    TKitTileMode TileMode() const { return tileMode_; }
    void SetTileMode(TKitTileMode v) { SetAndChange(tileMode_, v); }
    // The bitmap chosen from a bitmap list (sfBitmapList); not stored, and
    // setting it signals nothing.
    const TKitBitmap &ListBitmap() const { return listBitmap_; }
    void SetListBitmap(const TKitBitmap &Value) { listBitmap_ = Value; }

    // "{Disabled}", "{BitmapBrush}", "{Brush}", "{Bitmap}", "{BitmapList}",
    // "{Gradient}"
    QString Summary() const override;
    // From a shape fill, in one change: bitmap, list bitmap, gradient,
    // style, tile mode.
    void Assign(const TKitPersistent *Source) override;

protected:
    void assignShape(const TKitShapeFill &s);

private:
    std::unique_ptr<TKitStoredBitmap> bitmap_;
    std::unique_ptr<TKitGradient> gradient_;
    TKitFillStyle style_ = sfBrush;
    TKitTileMode tileMode_ = tmTile;
    TKitBitmap listBitmap_;
};
