#pragma once
// How a text is drawn with a 3D effect (TKit3DCaption) and, for texts that
// may be turned, its angle and fixed origin (TKitFxCaption).  The objects
// only hold values; Draw3DText (Kit3DText.h) reads them.

#include "uikit/KitGraph.h"
#include "uikit/KitObject.h"

class TKit3DCaption : public TKitObject
{
    KIT_CLASS(TKit3DCaption, TKitObject)
public:
    TKit3DCaption() = default;
    static void DeclareProperties(TKitClassBuilder<TKit3DCaption> &c);

    TKitDisabledStyle DisabledStyle() const { return disabledStyle_; }
    void SetDisabledStyle(TKitDisabledStyle v) { SetAndChange(disabledStyle_, v); }
    quint8 LightDepth() const { return lightDepth_; }
    void SetLightDepth(quint8 v) { SetAndChange(lightDepth_, v); }
    quint8 ShadowDepth() const { return shadowDepth_; }
    void SetShadowDepth(quint8 v) { SetAndChange(shadowDepth_, v); }
    TKitColor LightColor() const { return lightColor_; }
    void SetLightColor(TKitColor v) { SetAndChange(lightColor_, v); }
    TKitColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TKitColor v) { SetAndChange(shadowColor_, v); }
    TKitThreeDStyle Style() const { return style_; }
    void SetStyle(TKitThreeDStyle v) { SetAndChange(style_, v); }
    TKitThreeDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TKitThreeDOrientation v) { SetAndChange(orientation_, v); }
    // Extra pixels between characters.
    qint32 Tracing() const { return tracing_; }
    void SetTracing(qint32 v) { SetAndChange(tracing_, v); }

    // "{sunken}", "{raised shadow}", "{Disabled}" for tdNone ...
    QString Summary() const override;
    // Copies the eight values from any 3D caption, then signals one change.
    void Assign(const TKitPersistent *Source) override;

protected:
    void copyCaption(const TKit3DCaption &s);

private:
    TKitDisabledStyle disabledStyle_ = dsAuto;
    quint8 lightDepth_ = 1;
    quint8 shadowDepth_ = 1;
    TKitColor lightColor_ = clBtnHighlight;
    TKitColor shadowColor_ = clBtnShadow;
    TKitThreeDStyle style_ = tdNone;
    TKitThreeDOrientation orientation_ = toTopLeft;
    qint32 tracing_ = 0;
};

class TKitFxCaption : public TKit3DCaption
{
    KIT_CLASS(TKitFxCaption, TKit3DCaption)
public:
    TKitFxCaption() = default;
    static void DeclareProperties(TKitClassBuilder<TKitFxCaption> &c);

    // Degrees 0 … 359; writing 360 stores 0 (and counts as a change even
    // when the angle was 0).
    TKitAngle Angle() const { return angle_; }
    void SetAngle(TKitAngle v);
    // The text's origin inside the drawing rectangle of a turned text.
    quint16 PosX() const { return posX_; }
    void SetPosX(quint16 v) { SetAndChange(posX_, v); }
    quint16 PosY() const { return posY_; }
    void SetPosY(quint16 v) { SetAndChange(posY_, v); }
    // Both origins at once, without notification (the layout records where
    // it placed the text).
    void SetPosition(quint16 X, quint16 Y);

    // The 3D summary with " rot: <angle>°" added when turned.
    QString Summary() const override;
    // From an FX caption: all eleven values; from another 3D caption: its
    // eight.  One change either way.
    void Assign(const TKitPersistent *Source) override;

private:
    TKitAngle angle_ = 0;
    quint16 posX_ = 0;
    quint16 posY_ = 0;
};

// Whether Caption is an FX caption with an angle other than 0.
bool KitIsRotatedCaption(const TKit3DCaption *Caption);
