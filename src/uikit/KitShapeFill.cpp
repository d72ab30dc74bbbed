/*
 * Keeps a fill's kind, tile mode and materials, and reports every change, whether its own or its
 * bitmap's or gradient's, through one change notification. Assign copies all of it inside one
 * update, so listeners see a single change.
 */
#include "uikit/KitShapeFill.h"

KIT_IMPLEMENT_CLASS(TKitShapeFill)

void TKitShapeFill::DeclareProperties(TKitClassBuilder<TKitShapeFill> &c)
{
    c.Object("Bitmap", &TKitShapeFill::Bitmap);
    c.Object("Gradient", &TKitShapeFill::Gradient);
    c.Enum("Style", &TKitShapeFill::Style, &TKitShapeFill::SetStyle, KitFillStyleNames()).Default(sfBrush);
    c.Enum("TileMode", &TKitShapeFill::TileMode, &TKitShapeFill::SetTileMode, KitTileModeNames()).Default(tmTile);
}

TKitShapeFill::TKitShapeFill()
    : bitmap_(std::make_unique<TKitStoredBitmap>()), gradient_(std::make_unique<TKitGradient>())
{
    bitmap_->OnChange = ChangeHandlerEvent();
    gradient_->OnChange = ChangeHandlerEvent();
}

TKitShapeFill::~TKitShapeFill()
{
    // Unhooked first, so nothing the bitmap or gradient does while the members are destroyed
    // reaches this fill.
    bitmap_->OnChange = nullptr;
    gradient_->OnChange = nullptr;
}

QString TKitShapeFill::Summary() const
{
    static const QStringList words = {"Disabled", "BitmapBrush", "Brush", "Bitmap", "BitmapList", "Gradient"};
    // The style indexes the list, and an index past its end gives an empty word, so the summary is
    // "{}".
    return QLatin1Char('{') + words.value(style_) + QLatin1Char('}');
}

void TKitShapeFill::assignShape(const TKitShapeFill &s)
{
    bitmap_->Assign(s.bitmap_.get());
    listBitmap_ = s.listBitmap_;
    gradient_->Assign(s.gradient_.get());
}

void TKitShapeFill::Assign(const TKitPersistent *Source)
{
    auto *s = dynamic_cast<const TKitShapeFill *>(Source);
    if (!s) {
        TKitObject::Assign(Source);
        return;
    }
    BeginUpdate();
    assignShape(*s);
    SetStyle(s->style_);
    SetTileMode(s->tileMode_);
    EndUpdate(true);
}
