#pragma once
// A colour gradient: its settings, the colour ramp computed from them and,
// on request, a logical palette of the ramp.  The ramp builder and the
// palette builder are shared with the gradient painter (KitBitmapDraw.h).

#include "uikit/KitGraph.h"
#include "uikit/KitObject.h"

#include <QList>

// Appends Count colours from C0 to C1 (both resolved to RGB first), each
// channel c0 + MulDiv(i, c1 - c0, Count - 1).  With Clear the list is
// emptied first and the ramp starts with C0 (i from 0); without it the ramp
// continues a previous one and leaves out C0 (i from 1).  No list or Count 0
// does nothing; Count 1 gives C0 alone (with Clear) or nothing.
void BuildGradientColors(TKitColor C0, TKitColor C1, int Count, bool Clear, QList<TKitColor> *List);

// A palette with one entry per colour; none for no list or an empty one.
HKitPalette CreateGradientPalette(const QList<TKitColor> *List);

class TKitGradient : public TKitObject
{
    KIT_CLASS(TKitGradient, TKitObject)
public:
    TKitGradient();  // blue to black in 16 colours
    static void DeclareProperties(TKitClassBuilder<TKitGradient> &c);

    TKitColor Color() const { return color_; }
    void SetColor(TKitColor v) { SetAndChange(color_, v); }
    // 2 … 236
    quint8 ColorCount() const { return colorCount_; }
    void SetColorCount(quint8 v) { SetAndChange(colorCount_, v); }
    TKitGradientStyle Style() const { return style_; }
    void SetStyle(TKitGradientStyle v) { SetAndChange(style_, v); }
    TKitColor EndColor() const { return endColor_; }
    void SetEndColor(TKitColor v) { SetAndChange(endColor_, v); }
    bool PaletteRealize() const { return paletteRealize_; }
    void SetPaletteRealize(bool v) { SetAndChange(paletteRealize_, v); }
    bool TwoColors() const { return twoColors_; }
    void SetTwoColors(bool v) { SetAndChange(twoColors_, v); }

    // The colours of the multi-colour mode (stored as "ColorList").
    const QList<TKitColor> &ColorList() const { return colorList_; }
    void SetColorList(const QList<TKitColor> &List);
    void AddColor(TKitColor C);

    // The computed ramp (RGB values) and its palette (none unless
    // PaletteRealize).
    const QList<TKitColor> &Colors() const { return colors_; }
    HKitPalette Palette() const { return palette_; }

    // Every change rebuilds the ramp first, then notifies.
    void Change() override;
    void RebuildColors();

    // "vertical, Col: 16, 2 col mode"
    QString Summary() const override;
    void Assign(const TKitPersistent *Source) override;
    void DefineProperties(TKitFiler &Filer) override;

private:
    quint8 colorCount_ = 16;
    TKitColor color_ = clBlue;
    QList<TKitColor> colors_;
    TKitColor endColor_ = clBlack;
    bool paletteRealize_ = false;
    HKitPalette palette_;
    TKitGradientStyle style_ = gstVertical;
    QList<TKitColor> colorList_;
    bool twoColors_ = true;
};
