#pragma once
// A fill that carries itself out: TKitShapeFill's kinds plus the placement
// of an unscaled bitmap, a brush, and options.
//
//     TKitFillObject fill;
//     fill.SetStyle(sfGradient);
//     fill.Gradient()->SetStyle(gstHorizontal);
//     TKitCanvas canvas(&image);
//     fill.FillCanvas(canvas, KitRect(0, 0, 100, 20), clBtnFace);

#include "uikit/KitBrush.h"
#include "uikit/KitShapeFill.h"

class TKitCanvas;

enum TKitFillOption : quint8 { foFillInner, foQuickDraw, foGrUseBitmap };
// A set of fill options: bit i stands for option i.
using TKitFillOptions = quint8;
constexpr TKitFillOptions KitFillOption(TKitFillOption o) { return TKitFillOptions(1u << o); }
const QStringList &KitFillOptionNames();

class TKitFillObject : public TKitShapeFill
{
    KIT_CLASS(TKitFillObject, TKitShapeFill)
public:
    TKitFillObject();  // Style sfNone
    ~TKitFillObject() override;
    static void DeclareProperties(TKitClassBuilder<TKitFillObject> &c);

    // Where an unscaled bitmap (sfBitmap, sfBitmapList with tmNone) lies;
    // they signal a change only when they matter (that case).
    TKitAlignment Alignment() const { return alignment_; }
    void SetAlignment(TKitAlignment v);
    int OffsetX() const { return offset_[0]; }
    int OffsetY() const { return offset_[1]; }
    void SetOffset(int Index, int Value);
    void SetOffsetX(int v) { SetOffset(0, v); }
    void SetOffsetY(int v) { SetOffset(1, v); }
    // The brush of sfBrush; its changes are the fill's.
    TKitBrush *Brush() const { return brush_.get(); }
    void SetBrush(const TKitBrush *Value) { brush_->Assign(Value); }
    TKitFillOptions Options() const { return options_; }
    void SetOptions(TKitFillOptions v) { SetAndChange(options_, v); }
    bool HasOption(TKitFillOption o) const { return options_ & KitFillOption(o); }

    // Fills Rect on Canvas (only Rect; the canvas's state is kept).
    // "Filling with Color" below means: with foFillInner, Rect is filled
    // solid in Color first.
    //   sfBrushBitmap  the bitmap as pattern brush (an empty one: the
    //                  canvas's own brush);
    //   sfBrush        Brush, hatch gaps in Color;
    //   sfBitmap, sfBitmapList  Bitmap or ListBitmap by TileMode; an empty
    //                  one: filling with Color and false;
    //   sfGradient     the gradient's ramp in its style;
    //   sfNone         nothing and false.
    // False when nothing of the fill's own content was drawn.
    bool FillCanvas(TKitCanvas &Canvas, const TKitRect &Rect, TKitColor Color);

    // From a fill object, in one change: brush, options, bitmaps, gradient,
    // style and tile mode (the alignment and the offsets stay this fill's
    // own); from another shape fill its part.
    void Assign(const TKitPersistent *Source) override;

private:
    bool placementMatters() const;
    TKitAlignment alignment_ = agTopLeft;
    int offset_[2] = {0, 0};
    std::unique_ptr<TKitBrush> brush_;
    TKitFillOptions options_ = KitFillOption(foFillInner) | KitFillOption(foGrUseBitmap);
};
