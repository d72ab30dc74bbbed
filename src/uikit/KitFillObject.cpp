/*
 * Implements the fill that draws itself. It declares the fill's properties with their defaults and
 * forwards the brush's changes as the fill's own. The placement setters notify only when an
 * unscaled bitmap is shown. FillCanvas clips to the target rectangle, chooses a drawing path by
 * Style and TileMode, and leaves the canvas as it found it. Assign copies everything but the
 * placement inside one update bracket.
 */
#include "uikit/KitFillObject.h"

#include "uikit/KitBitmapDraw.h"
#include "uikit/KitCanvas.h"
#include "uikit/KitSystemInfo.h"

const QStringList &KitFillOptionNames()
{
    // The order must match TKitFillOption's values, because bit i of the option set is named by
    // entry i.
    static const QStringList names = {"foFillInner", "foQuickDraw", "foGrUseBitmap"};
    return names;
}

KIT_IMPLEMENT_CLASS(TKitFillObject)

void TKitFillObject::DeclareProperties(TKitClassBuilder<TKitFillObject> &c)
{
    // Declared again for its own default; it keeps its place.
    c.Enum("Style", &TKitFillObject::Style, &TKitFillObject::SetStyle, KitFillStyleNames()).Default(sfNone);
    c.Enum("Alignment", &TKitFillObject::Alignment, &TKitFillObject::SetAlignment, KitAlignmentNames())
        .Default(agTopLeft);
    c.Integer("OffsetX", &TKitFillObject::OffsetX, &TKitFillObject::SetOffsetX).Default(0);
    c.Integer("OffsetY", &TKitFillObject::OffsetY, &TKitFillObject::SetOffsetY).Default(0);
    c.Object("Brush", &TKitFillObject::Brush);
    c.Set("Options", &TKitFillObject::Options, &TKitFillObject::SetOptions, KitFillOptionNames())
        .Default(KitFillOption(foFillInner) | KitFillOption(foGrUseBitmap));
}

TKitFillObject::TKitFillObject() : brush_(std::make_unique<TKitBrush>())
{
    // Forwarding the brush's changes makes an edit of the brush reach the fill's listeners; the
    // destructor clears the handler again before brush_ goes away.
    brush_->OnChange = ChangeHandlerEvent();
    BeginUpdate();
    SetStyle(sfNone);
    EndUpdate(false);
}

TKitFillObject::~TKitFillObject() { brush_->OnChange = nullptr; }

bool TKitFillObject::placementMatters() const
{
    // Alignment and offsets are used only for an unscaled bitmap (tmNone); centred, stretched or
    // tiled bitmaps and the other styles ignore them, so changing them then needs no notice.
    return (Style() == sfBitmap || Style() == sfBitmapList) && TileMode() == tmNone;
}

void TKitFillObject::SetAlignment(TKitAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    if (placementMatters())
        Change();
}

void TKitFillObject::SetOffset(int Index, int Value)
{
    // Index 0 is X and 1 is Y; any other index, or a value equal to the current one, is ignored
    // and sends no change.
    if (Index < 0 || Index > 1 || offset_[Index] == Value)
        return;
    offset_[Index] = Value;
    if (placementMatters())
        Change();
}

bool TKitFillObject::FillCanvas(TKitCanvas &Canvas, const TKitRect &Rect, TKitColor Color)
{
    // The saver puts the canvas's state back on every return path, which is why the clip and brush
    // can be changed freely below.
    TKitCanvasSaver saver(Canvas);
    const QRegion area(Rect.ToQRect());
    // Intersecting with any clip already set keeps all drawing inside Rect, including an offset
    // bitmap that reaches past it.
    Canvas.SetClipRegion(Canvas.HasClip() ? Canvas.ClipRegion().intersected(area) : area);
    auto fillWithColor = [&] {
        if (!HasOption(foFillInner))
            return;
        Canvas.Brush = {Color, bsSolid, QImage()};
        Canvas.FillRect(Rect);
    };
    // Without foQuickDraw the bitmap drawing gets dfPalette; with it the flag is left off.
    const quint16 paletteFlag = HasOption(foQuickDraw) ? 0 : dfPalette;
    TKitRect placed;

    switch (Style()) {
    case sfBrushBitmap: {
        // With an empty bitmap, Rect is filled with whatever brush the canvas already has, and the
        // result is false.
        if (Bitmap()->Empty()) {
            Canvas.FillRect(Rect);
            return false;
        }
        QImage pattern = Bitmap()->Image();
        if (!IsWinNT)
            pattern = pattern.copy(0, 0, 8, 8);  // such systems take 8 x 8 pattern brushes only
        Canvas.Brush.Bitmap = pattern;
        Canvas.FillRect(Rect);
        Canvas.Brush.Bitmap = QImage();
        return true;
    }
    case sfBrush:
        // With a non-solid (hatched) brush style, the background colour set to Color fills the
        // gaps between the hatch lines.
        Canvas.Brush = brush_->CanvasBrush();
        Canvas.Pen.Color = Color;
        if (brush_->Style() != bsSolid)
            Canvas.BkColor = Color;
        Canvas.FillRect(Rect);
        return true;
    case sfBitmap:
    case sfBitmapList: {
        const QImage source = Style() == sfBitmap ? Bitmap()->Image()
                                                  : (ListBitmap().isEmpty() ? QImage() : ListBitmap().toImage());
        if (source.isNull()) {
            fillWithColor();
            return false;
        }
        switch (TileMode()) {
        case tmNone: {
            fillWithColor();
            // Example: a 32 x 16 bitmap is first aligned inside Rect; with OffsetX 5 and OffsetY
            // -2, all four edges then move by (5, -2).
            TKitRect r = AlignRect(alignment_, KitRect(0, 0, source.width(), source.height()), Rect);
            r = KitRect(r.Left + offset_[0], r.Top + offset_[1], r.Right + offset_[0], r.Bottom + offset_[1]);
            DrawBitmap(Canvas, r, source, placed, Color, paletteFlag);
            break;
        }
        case tmCenter:
            fillWithColor();
            DrawBitmap(Canvas, Rect, source, placed, Color, paletteFlag | dfCenter);
            break;
        // Stretching and tiling cover all of Rect, so these two modes skip the first fill with
        // Color.
        case tmStretch:
            DrawBitmap(Canvas, Rect, source, placed, Color, paletteFlag | dfStretch);
            break;
        case tmTile:
            DrawBitmap(Canvas, Rect, source, placed, Color, paletteFlag | dfTile);
            break;
        }
        return true;
    }
    case sfGradient: {
        // foGrUseBitmap selects buffered drawing (dfBuffer) and PaletteRealize adds dfPalette; the
        // result is true only when the gradient has a computed ramp.
        const quint16 flags =
            (HasOption(foGrUseBitmap) ? dfBuffer : 0) | (Gradient()->PaletteRealize() ? dfPalette : 0);
        FillGradient(Canvas, Rect, Gradient()->Style(), 0, flags, Gradient()->Palette(), Gradient()->Colors());
        return !Gradient()->Colors().isEmpty();
    }
    case sfNone:
        break;
    }
    return false;
}

void TKitFillObject::Assign(const TKitPersistent *Source)
{
    // A source that is not a fill object goes to TKitShapeFill's Assign, which copies only the
    // shape-fill part.
    auto *s = dynamic_cast<const TKitFillObject *>(Source);
    if (!s) {
        TKitShapeFill::Assign(Source);
        return;
    }
    // The setters below run inside one update bracket, so the copy counts as one change.
    BeginUpdate();
    brush_->Assign(s->brush_.get());
    SetOptions(s->options_);
    assignShape(*s);
    SetStyle(s->Style());
    SetTileMode(s->TileMode());
    // Alignment, OffsetX and OffsetY stay the target's own.
    EndUpdate(true);
}
