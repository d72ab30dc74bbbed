/*
 * A brush setting holds a colour and a style, white and solid by default; Assign copies both from
 * another brush.
 */
#include "uikit/KitBrush.h"

KIT_IMPLEMENT_CLASS(TKitBrush)

void TKitBrush::DeclareProperties(TKitClassBuilder<TKitBrush> &c)
{
    c.Color("Color", &TKitBrush::Color, &TKitBrush::SetColor).Default(clWhite);
    c.Enum("Style", &TKitBrush::Style, &TKitBrush::SetStyle, KitBrushStyleNames()).Default(bsSolid);
}

void TKitBrush::Assign(const TKitPersistent *Source)
{
    auto *s = dynamic_cast<const TKitBrush *>(Source);
    if (!s) {
        TKitObject::Assign(Source);
        return;
    }
    // When both values already match, Assign returns without a change notice.
    if (s->color_ == color_ && s->style_ == style_)
        return;
    color_ = s->color_;
    style_ = s->style_;
    Change();
}
