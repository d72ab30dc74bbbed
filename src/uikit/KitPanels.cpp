/*
 * Implements three container classes on TKitCustomControl, each building on the one before. The
 * first paints its background from the state controller's fill, else in its colour. The second
 * owns a bevel, prefers the controller's bevel when one is set, and keeps its contents margins
 * equal to the area inside the window border and bevel. The third also keeps the bottom strip
 * above the size grip free of children. UpdateChildArea recomputes the margins after construction,
 * loading, resizing, a size grip change or a bevel change. Paint draws the window border, then the
 * bevel, then the grip.
 */
#include "uikit/KitPanels.h"

#include "uikit/KitFillObject.h"

#include <QResizeEvent>

namespace {
// The room the classic size grip takes in a bevel panel (the width of a
// scroll bar's arrow), and what it takes off the children's area.
constexpr int GripArea = 17;
constexpr int GripChildMargin = 16;
} // namespace

void KitDrawSizeGrip(TKitCanvas &Canvas, int R, int B, TKitColor Face, bool BorderLine)
{
    TKitCanvasSaver saver(Canvas);
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = Face;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = Face;
    Canvas.Rectangle(KitRect(R - 13, B - 13, R, B));
    // A stroke two pixels wide is the diagonal and the one below it.
    auto stroke = [&](TKitColor color, int width, int x0, int y0, int x1, int y1) {
        Canvas.Pen.Color = color;
        for (int dy = 0; dy < width; ++dy) {
            Canvas.MoveTo(x0, y0 + dy);
            Canvas.LineTo(x1, y1 + dy);
        }
    };
    // Along the diagonals x + y, each groove is white at R + B - 15, shadow at - 14 and - 13 and
    // face at - 12. Each next groove moves all of these by 4, so the three grooves are parallel
    // and do not overlap.
    for (int k = 0; k < 3; ++k) {
        stroke(clBtnShadow, 2, R - 2, B - 12 + 4 * k, R - 12 + 4 * k, B - 2);
        stroke(clWhite, 1, R - 2, B - 13 + 4 * k, R - 14 + 4 * k, B - 1);
        stroke(Face, 1, R - 1, B - 11 + 4 * k, R - 11 + 4 * k, B - 1);
    }
    if (BorderLine) {
        Canvas.Pen.Color = clBtnFace;
        Canvas.Pen.Width = 1;
        Canvas.MoveTo(R - 1, B - 13);
        Canvas.LineTo(R - 1, B - 1);
        Canvas.LineTo(R - 14, B - 1);
        // The corner pixel where the two lines meet is set on its own as well.
        Canvas.SetPixel(R - 1, B - 1, clBtnFace);
    }
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitCustomPanel)

void TKitCustomPanel::DeclareProperties(TKitClassBuilder<TKitCustomPanel> &c)
{
    c.Boolean("Locked", &TKitCustomPanel::Locked, &TKitCustomPanel::SetLocked).Default(false);
}

TKitCustomPanel::TKitCustomPanel(QObject *Owner) : TKitCustomControl(Owner) { SetColor(clBtnFace); }

TKitFillObject *TKitCustomPanel::Fill() const
{
    // With no controller there is no fill, and PaintBackground falls back to the colour.
    return Controller() ? Controller()->Setting<TKitFillObject>(this) : nullptr;
}

void TKitCustomPanel::PaintBackground(TKitCanvas &Canvas)
{
    // A transparent panel paints no background at all. A fill is used only when FillCanvas reports
    // that it painted; otherwise the base class paints the colour.
    if (EffectiveTransparent())
        return;
    if (TKitFillObject *fill = Fill())
        if (fill->FillCanvas(Canvas, TKitRect::FromQRect(rect()), EffectiveColor()))
            return;
    TKitCustomControl::PaintBackground(Canvas);
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitCustomBevelPanel)

void TKitCustomBevelPanel::DeclareProperties(TKitClassBuilder<TKitCustomBevelPanel> &c)
{
    c.Boolean("NoHandleUpdate", &TKitCustomBevelPanel::NoHandleUpdate, &TKitCustomBevelPanel::SetNoHandleUpdate)
        .Default(false);
    c.Object("Bevel", &TKitCustomBevelPanel::Bevel);
}

TKitCustomBevelPanel::TKitCustomBevelPanel(QObject *Owner)
    : TKitCustomPanel(Owner), bevel_(std::make_unique<TKitBevel>())
{
    bevel_->SetWindowedOwner(true);
    // Changes made while loading, reading or destroying do not relayout here; Loaded recomputes
    // the area once loading ends.
    bevel_->OnChange = [this](TKitPersistent *) {
        if (!IsLoading() && !IsReading() && !IsDestroying())
            BevelChanged();
    };
    // Gives the panel its first margins from the default bevel, before any resize event.
    UpdateChildArea();
}

// bevel_ is destroyed after this body runs, so the callback capturing this is cleared first and a
// change during teardown cannot reach the panel.
TKitCustomBevelPanel::~TKitCustomBevelPanel() { bevel_->OnChange = nullptr; }

// Copies into the owned bevel rather than replacing it, so its OnChange hook stays in place.
void TKitCustomBevelPanel::SetBevel(const TKitBevel *Value) { bevel_->Assign(Value); }

const TKitBevel *TKitCustomBevelPanel::EffectiveBevel() const
{
    if (Controller())
        if (const TKitBevel *b = Controller()->Setting<TKitBevel>(this))
            return b;
    // Never null, because bevel_ is created in the constructor.
    return bevel_.get();
}

int TKitCustomBevelPanel::WindowBorderWidth() const
{
    if (EffectiveBevel()->Mode() != bmWindows)
        return 0;
    return Ctl3D() ? 2 : 1;
}

TKitRect TKitCustomBevelPanel::ChildArea() const
{
    const int w = WindowBorderWidth();
    const QRect r = rect();
    // Example: a 100 × 50 panel in bmWindows with Ctl3D passes (2, 2, 98, 48), and the bevel's
    // ClientRect then takes its own width off that.
    return EffectiveBevel()->ClientRect(KitRect(w, w, r.width() - w, r.height() - w));
}

void TKitCustomBevelPanel::SetSizeGrip(bool Value)
{
    // An unchanged value skips the relayout.
    if (Value == SizeGrip())
        return;
    TKitCustomControl::SetSizeGrip(Value);
    UpdateChildArea();
}

TKitRect TKitCustomBevelPanel::SizeGripRect() const
{
    if (!SizeGrip())
        return TKitRect{};
    const int w = WindowBorderWidth();
    const QRect r = rect();
    // Computed like the base ChildArea instead of through the virtual call, so the bottom margin
    // TKitSimplePanel adds does not move the grip up.
    TKitRect g = EffectiveBevel()->ClientRect(KitRect(w, w, r.width() - w, r.height() - w));
    // The grip takes at most 17 × 17 in the lower right, or all of a smaller client rect. Example:
    // client (2, 2, 98, 48) gives (81, 31, 98, 48).
    g.Left = std::max(g.Left, g.Right - GripArea);
    g.Top = std::max(g.Top, g.Bottom - GripArea);
    return g;
}

void TKitCustomBevelPanel::Loaded()
{
    TKitCustomPanel::Loaded();
    UpdateChildArea();
}

void TKitCustomBevelPanel::UpdateChildArea()
{
    const TKitRect a = ChildArea();
    const QRect r = rect();
    // Example: a 100 × 50 panel with area (2, 2, 98, 32) gets margins 2, 2, 2, 18. Right and
    // bottom are held at 0 if the area reaches past the panel.
    setContentsMargins(a.Left, a.Top, std::max(0, r.width() - a.Right), std::max(0, r.height() - a.Bottom));
}

void TKitCustomBevelPanel::BevelChanged()
{
    UpdateChildArea();
    update();
}

void TKitCustomBevelPanel::resizeEvent(QResizeEvent *Event)
{
    TKitCustomPanel::resizeEvent(Event);
    // The base handler runs first, then the margins follow the new size.
    UpdateChildArea();
}

void TKitCustomBevelPanel::Paint(TKitCanvas &Canvas)
{
    const TKitBevel *bevel = EffectiveBevel();
    TKitRect r = TKitRect::FromQRect(rect());
    // In the designer, a panel with no visible frame or grip gets only an outline, so it stays
    // visible and selectable.
    if (IsDesigning() && bevel->BevelExtend() == 0 && bevel->Mode() != bmWindows && !SizeGrip()) {
        KitDrawDesignOutline(Canvas, r);
        return;
    }
    if (bevel->Mode() == bmWindows) {
        if (Ctl3D()) {
            // BF_ADJUST shrinks r to inside the sunken edge, so the bevel is painted within the
            // border.
            Canvas.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        } else {
            TKitCanvasSaver saver(Canvas);
            Canvas.Brush.Style = bsSolid;
            Canvas.Brush.Color = clWindowFrame;
            Canvas.FrameRect(r);
            // Without Ctl3D the border is a single frame line, so the bevel rect shrinks by one
            // pixel on each side.
            r = KitRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        }
    }
    bevel->PaintBevel(Canvas, r, EffectiveTransparent());
    if (SizeGrip()) {
        const TKitRect g = SizeGripRect();
        if (!g.IsEmpty())
            KitDrawSizeGrip(Canvas, g.Right, g.Bottom, EffectiveColor(), false);
    }
}

// ---------------------------------------------------------------------------

KIT_IMPLEMENT_CLASS(TKitSimplePanel)

void TKitSimplePanel::DeclareProperties(TKitClassBuilder<TKitSimplePanel> &c)
{
    c.Boolean("Transparent", &TKitSimplePanel::Transparent, &TKitSimplePanel::SetTransparent).Default(false);
    c.Boolean("CtlXP", &TKitSimplePanel::CtlXP, &TKitSimplePanel::SetCtlXP).Default(true);
    c.Boolean("AllowMoving", &TKitSimplePanel::AllowMoving, &TKitSimplePanel::SetAllowMoving).Default(false);
    c.Boolean("AllowSizing", &TKitSimplePanel::AllowSizing, &TKitSimplePanel::SetAllowSizing).Default(false);
    c.Boolean("ControlLocked", &TKitSimplePanel::ControlLocked, &TKitSimplePanel::SetControlLocked).Default(false);
    c.Boolean("SizeGrip", &TKitSimplePanel::SizeGrip, &TKitSimplePanel::SetSizeGrip).Default(false);
}

TKitSimplePanel::TKitSimplePanel(QObject *Owner) : TKitCustomBevelPanel(Owner) {}

TKitRect TKitSimplePanel::ChildArea() const
{
    TKitRect a = TKitCustomBevelPanel::ChildArea();
    if (SizeGrip())
        a.Bottom = std::max(a.Top, a.Bottom - GripChildMargin);
    return a;
}
