#pragma once
// The frame of every kit control: its settings (TKitBevel), the room it
// takes, and the routines that draw it.
//
//     TKitBevel bevel;                       // owned by the control
//     bevel.OnChange = [this](TKitPersistent *) { relayout(); update(); };
//     bevel.SetMode(bmStandard);             // a one-pixel sunken line
//     const TKitRect client = bevel.ClientRect(whole);
//     const TKitRect inside = bevel.PaintBevel(canvas, whole, false);

#include "uikit/KitCanvas.h"
#include "uikit/KitGeometry.h"
#include "uikit/KitGraph.h"
#include "uikit/KitObject.h"

// 0 for lsNone; 1 for the three single styles; 2 for every other style.
int StandardBorderWidth(TKitBorderStyle Style);

// One ring of Width pixels in Style, Dark and Light shared between its
// top-left and bottom-right sides by the style; R shrinks by the ring (by
// Width + 1 for the frame styles).  Nothing for width 0, bvNone and
// bvShadow: then false.
bool DrawBevelRing(TKitCanvas &Canvas, TKitRect &R, TKitBevelStyle Style, int Width, TKitColor Dark,
                   TKitColor Light);
// A drop shadow Depth pixels deep on the right and bottom, the two corners
// it leaves in CornerColor (unless Transparent), and FrameWidth frames in
// FrameColor around the rest; R becomes the inside of the frames.
void DrawShadowBevel(TKitCanvas &Canvas, TKitRect &R, TKitColor FrameColor, bool Transparent, int FrameWidth,
                     int Depth, TKitColor CornerColor, TKitColor ShadowColor);
// The edges of a border style; R shrinks by them.
void DrawStandardBorder(TKitCanvas &Canvas, TKitRect &R, TKitBorderStyle Style, quint32 ExtraFlags);

class TKitBevel : public TKitObject
{
    KIT_CLASS(TKitBevel, TKitObject)
public:
    TKitBevel() = default;
    static void DeclareProperties(TKitClassBuilder<TKitBevel> &c);

    // bvShadow is held by both styles or by neither: writing it to one
    // writes it to both, and leaving it in one resets the other to bvNone.
    TKitBevelStyle StyleInner() const { return styleInner_; }
    void SetStyleInner(TKitBevelStyle v);
    TKitBevelStyle StyleOuter() const { return styleOuter_; }
    void SetStyleOuter(TKitBevelStyle v);
    // 0 … 50
    quint8 WidthInner() const { return widthInner_; }
    void SetWidthInner(quint8 v) { SetAndChange(widthInner_, v); }
    quint8 WidthOuter() const { return widthOuter_; }
    void SetWidthOuter(quint8 v) { SetAndChange(widthOuter_, v); }
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor.
    void SetColor(int Index, TKitColor Value);
    TKitColor BorderColor() const { return colors_[0]; }
    void SetBorderColor(TKitColor v) { SetColor(0, v); }
    TKitColor LightColor() const { return colors_[1]; }
    void SetLightColor(TKitColor v) { SetColor(1, v); }
    TKitColor ShadowColor() const { return colors_[2]; }
    void SetShadowColor(TKitColor v) { SetColor(2, v); }
    quint8 BorderInnerWidth() const { return borderInnerWidth_; }
    void SetBorderInnerWidth(quint8 v) { SetAndChange(borderInnerWidth_, v); }
    quint8 BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(quint8 v) { SetAndChange(borderWidth_, v); }
    TKitFrameSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TKitFrameSides v) { SetAndChange(borderSides_, v); }
    TKitEdgeStyle EdgeStyle() const { return edgeStyle_; }
    void SetEdgeStyle(TKitEdgeStyle v) { SetAndChange(edgeStyle_, v); }
    TKitBevelMode Mode() const { return mode_; }
    void SetMode(TKitBevelMode v) { SetAndChange(mode_, v); }
    // Signals a change only while Mode is bmStandard.
    TKitBorderStyle StandardStyle() const { return standardStyle_; }
    void SetStandardStyle(TKitBorderStyle v);
    // Set by owners whose window draws the bmWindows border itself.
    bool WindowedOwner() const { return windowedOwner_; }
    void SetWindowedOwner(bool v) { SetAndChange(windowedOwner_, v); }

    // Room on the left and top sides, and on the right and bottom sides;
    // refreshed by every change (0 before the first).
    int BevelExtend() const { return bevelExtend_; }
    int BevelExtendMax() const { return bevelExtendMax_; }
    int CalcBevelExtend() const;

    // Rect less the frame.
    TKitRect ClientRect(const TKitRect &Rect) const;
    // Draws the frame in Rect and returns what lies inside it.  Transparent
    // leaves the parts between edges unpainted.  The canvas's state is the
    // caller's again afterwards.
    TKitRect PaintBevel(TKitCanvas &Canvas, const TKitRect &Rect, bool Transparent) const;

    // Recomputes the extents, then notifies.
    void Change() override;
    // "{Custom style}", "{Standard style}", "{Edged style}", "{Windows style}"
    QString Summary() const override;
    void Assign(const TKitPersistent *Source) override;

private:
    // Writes one style, keeping bvShadow in both or in neither.
    void setStyle(TKitBevelStyle &Mine, TKitBevelStyle &Other, TKitBevelStyle Value);
    TKitBevelStyle styleInner_ = bvNone;
    TKitBevelStyle styleOuter_ = bvNone;
    quint8 widthInner_ = 1;
    quint8 widthOuter_ = 1;
    TKitColor colors_[3] = {clBtnFace, clBtnHighlight, clBtnShadow};
    quint8 borderInnerWidth_ = 0;
    quint8 borderWidth_ = 0;
    TKitFrameSides borderSides_ = KitAllFrameSides;
    TKitEdgeStyle edgeStyle_ = etEtched;
    int bevelExtend_ = 0;
    int bevelExtendMax_ = 0;
    TKitBevelMode mode_ = bmCustom;
    TKitBorderStyle standardStyle_ = lsSingleLowered;
    bool windowedOwner_ = false;
};
