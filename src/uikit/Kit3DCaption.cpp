/*
 * Holds the values of a 3D text effect and, in the FX subclass, a turning angle and a text origin.
 * Both classes register their values with the kit's property builder. Setters report each edit
 * through SetAndChange or Change, and Assign copies a whole set and then calls Change once.
 * Summary builds a short label in braces from the style, and for a turned FX caption it adds the
 * angle. KitIsRotatedCaption is the test the painting and measuring code runs before it reads the
 * FX values.
 */
#include "uikit/Kit3DCaption.h"

#include <typeinfo>

KIT_IMPLEMENT_CLASS(TKit3DCaption)
KIT_IMPLEMENT_CLASS(TKitFxCaption)

void TKit3DCaption::DeclareProperties(TKitClassBuilder<TKit3DCaption> &c)
{
    // These Default values repeat the field initialisers in the header, so changing one without
    // the other makes the two disagree.
    c.Enum("DisabledStyle", &TKit3DCaption::DisabledStyle, &TKit3DCaption::SetDisabledStyle,
           KitDisabledStyleNames())
        .Default(dsAuto);
    c.Integer("LightDepth", &TKit3DCaption::LightDepth, &TKit3DCaption::SetLightDepth).Default(1);
    c.Integer("ShadowDepth", &TKit3DCaption::ShadowDepth, &TKit3DCaption::SetShadowDepth).Default(1);
    c.Color("LightColor", &TKit3DCaption::LightColor, &TKit3DCaption::SetLightColor).Default(clBtnHighlight);
    c.Enum("Orientation", &TKit3DCaption::Orientation, &TKit3DCaption::SetOrientation,
           KitThreeDOrientationNames())
        .Default(toTopLeft);
    c.Color("ShadowColor", &TKit3DCaption::ShadowColor, &TKit3DCaption::SetShadowColor).Default(clBtnShadow);
    c.Enum("Style", &TKit3DCaption::Style, &TKit3DCaption::SetStyle, KitThreeDStyleNames()).Default(tdNone);
    c.Integer("Tracing", &TKit3DCaption::Tracing, &TKit3DCaption::SetTracing).Default(0);
}

QString TKit3DCaption::Summary() const
{
    // The second PColor style has no word.
    static const QStringList words = {"Disabled", "sunken",  "raised",  "sunken shadow", "raised shadow", "PColor sunken",
                                      "",         "shadow",  "outline", "extrude",       "extrude enh"};
    // style_ indexes the list by its enum value, and QStringList::value returns an empty string
    // past the end, so a style beyond the eleven words yields "{}".
    return QLatin1Char('{') + words.value(style_) + QLatin1Char('}');
}

void TKit3DCaption::copyCaption(const TKit3DCaption &s)
{
    disabledStyle_ = s.disabledStyle_;
    lightDepth_ = s.lightDepth_;
    shadowDepth_ = s.shadowDepth_;
    lightColor_ = s.lightColor_;
    shadowColor_ = s.shadowColor_;
    style_ = s.style_;
    orientation_ = s.orientation_;
    tracing_ = s.tracing_;
}

void TKit3DCaption::Assign(const TKitPersistent *Source)
{
    // Any TKit3DCaption is accepted here, an FX one included, but only its eight base values are
    // copied; any other source goes to TKitObject::Assign.
    if (auto *s = dynamic_cast<const TKit3DCaption *>(Source)) {
        copyCaption(*s);
        Change();
        return;
    }
    TKitObject::Assign(Source);
}

void TKitFxCaption::DeclareProperties(TKitClassBuilder<TKitFxCaption> &c)
{
    c.Integer("Angle", &TKitFxCaption::Angle, &TKitFxCaption::SetAngle).Default(0);
    c.Integer("PosX", &TKitFxCaption::PosX, &TKitFxCaption::SetPosX).Default(0);
    c.Integer("PosY", &TKitFxCaption::PosY, &TKitFxCaption::SetPosY).Default(0);
}

void TKitFxCaption::SetAngle(TKitAngle v)
{
    // Compared before folding: writing 360 over 0 is a change.
    if (v == angle_)
        return;
    angle_ = v == 360 ? 0 : v;
    Change();
}

void TKitFxCaption::SetPosition(quint16 X, quint16 Y)
{
    // SetPosX and SetPosY each report through SetAndChange; BeginUpdate and EndUpdate(false)
    // bracket both writes as one update.
    BeginUpdate();
    SetPosX(X);
    SetPosY(Y);
    EndUpdate(false);
}

QString TKitFxCaption::Summary() const
{
    QString s = TKit3DCaption::Summary();
    if (angle_ == 0)
        return s;
    // Example: "{raised}" at 30° becomes "{raised, rot: 30°}". For tdNone the word "Disabled" is
    // dropped, which gives "{ rot: 30°}".
    if (s == QLatin1String("{Disabled}"))
        s = QStringLiteral("{");
    else
        s.replace(s.size() - 1, 1, QLatin1Char(','));
    return s + QStringLiteral(" rot: ") + QString::number(angle_) + QStringLiteral("°}");
}

void TKitFxCaption::Assign(const TKitPersistent *Source)
{
    if (auto *s = dynamic_cast<const TKitFxCaption *>(Source)) {
        copyCaption(*s);
        angle_ = s->angle_;
        posX_ = s->posX_;
        posY_ = s->posY_;
        Change();
        return;
    }
    // From a plain 3D caption the base Assign copies its eight values and leaves this caption's
    // angle and origin as they were.
    TKit3DCaption::Assign(Source);
}

bool KitIsRotatedCaption(const TKit3DCaption *Caption)
{
    // A plain caption (the common case) needs no cast.
    if (!Caption || typeid(*Caption) == typeid(TKit3DCaption))
        return false;
    // Every subclass other than the plain one reaches this point; a subclass that is not an FX
    // caption gives false.
    auto *fx = dynamic_cast<const TKitFxCaption *>(Caption);
    return fx && fx->Angle() != 0;
}
