/*
 * Declares the shadow's properties with their defaults, turns its state into a short text, and
 * copies it from another shadow.
 */
#include "uikit/KitShadow.h"

KIT_IMPLEMENT_CLASS(TKitShadow)

void TKitShadow::DeclareProperties(TKitClassBuilder<TKitShadow> &c)
{
    c.Color("Color", &TKitShadow::Color, &TKitShadow::SetColor).Default(clBtnShadow);
    c.Integer("Depth", &TKitShadow::Depth, &TKitShadow::SetDepth).Default(6);
    c.Enum("Style", &TKitShadow::Style, &TKitShadow::SetStyle, KitShadowStyleNames()).Default(hssSolid);
}

QString TKitShadow::Summary() const
{
    switch (style_) {
    case hssNone:
        return QStringLiteral("{Disabled}");
    case hssSolid:
        return QStringLiteral("{solid, %1}").arg(depth_);
    case hssTracing:
        return QStringLiteral("{tracing, %1}").arg(depth_);
    }
    // A style outside the three cases gets an empty name, for example "{, 6}".
    return QStringLiteral("{, %1}").arg(depth_);
}

void TKitShadow::Assign(const TKitPersistent *Source)
{
    if (auto *s = dynamic_cast<const TKitShadow *>(Source)) {
        style_ = s->style_;
        color_ = s->color_;
        depth_ = s->depth_;
        // The fields are copied directly, so Change fires once instead of once per field as the
        // setters would.
        Change();
        return;
    }
    TKitObject::Assign(Source);
}
