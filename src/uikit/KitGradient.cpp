/*
 * Computes gradient colour ramps and their palettes, and implements TKitGradient. Every change of
 * the gradient rebuilds its ramp before notifying, from either the two-colour settings or the
 * multi-colour list. The list is stored through its own ColorList form property, which is read by
 * appending, and Assign copies all settings inside one update bracket.
 */
#include "uikit/KitGradient.h"

#include "uikit/KitNumerics.h"

#include <algorithm>

void BuildGradientColors(TKitColor C0, TKitColor C1, int Count, bool Clear, QList<TKitColor> *List)
{
    if (!List || Count <= 0)
        return;
    if (Clear)
        List->clear();
    const TKitColor a = KitColorToRGB(C0), b = KitColorToRGB(C1);
    if (Count == 1) {
        // A ramp of one colour has no step; it is its start colour.
        if (Clear)
            List->append(a);
        return;
    }
    // The clamp keeps each channel in 0..255; for example, red from 0 to 255 with Count 4 gives 0,
    // 85, 170, 255.
    auto channel = [&](int c0, int c1, int i) { return std::clamp(c0 + MulDiv(i, c1 - c0, Count - 1), 0, 255); };
    // Without Clear the previous segment already ends at C0, so starting at 1 keeps that colour
    // from appearing twice.
    for (int i = Clear ? 0 : 1; i < Count; ++i)
        List->append(KitRGB(channel(KitRedOf(a), KitRedOf(b), i), channel(KitGreenOf(a), KitGreenOf(b), i),
                            channel(KitBlueOf(a), KitBlueOf(b), i)));
}

HKitPalette CreateGradientPalette(const QList<TKitColor> *List)
{
    if (!List || List->isEmpty())
        return nullptr;
    auto palette = std::make_shared<TKitLogPalette>();
    // The palette has one entry per ramp colour, holding its RGB value, in list order.
    for (TKitColor c : *List)
        palette->Entries.append(KitColorToQColor(c).rgb());
    return palette;
}

KIT_IMPLEMENT_CLASS(TKitGradient)

void TKitGradient::DeclareProperties(TKitClassBuilder<TKitGradient> &c)
{
    c.Color("Color", &TKitGradient::Color, &TKitGradient::SetColor).Default(clBlue);
    c.Integer("ColorCount", &TKitGradient::ColorCount, &TKitGradient::SetColorCount).Default(16);
    c.Enum("Style", &TKitGradient::Style, &TKitGradient::SetStyle, KitGradientStyleNames()).Default(gstVertical);
    c.Color("EndColor", &TKitGradient::EndColor, &TKitGradient::SetEndColor).Default(clBlack);
    c.Boolean("PaletteRealize", &TKitGradient::PaletteRealize, &TKitGradient::SetPaletteRealize).Default(false);
    c.Boolean("TwoColors", &TKitGradient::TwoColors, &TKitGradient::SetTwoColors).Default(true);
}

TKitGradient::TKitGradient() { RebuildColors(); }

void TKitGradient::SetColorList(const QList<TKitColor> &List)
{
    if (colorList_ == List)
        return;
    colorList_ = List;
    Change();
}

void TKitGradient::AddColor(TKitColor C)
{
    colorList_.append(C);
    Change();
}

void TKitGradient::Change()
{
    RebuildColors();
    TKitObject::Change();
}

void TKitGradient::RebuildColors()
{
    // Clearing first means that a mode producing nothing (multi-colour with fewer than two
    // entries) leaves an empty ramp and no palette.
    palette_.reset();
    colors_.clear();
    if (twoColors_) {
        BuildGradientColors(color_, endColor_, colorCount_, true, &colors_);
    } else if (colorList_.size() > 1) {
        // Each segment gets ColorCount / list size colours: 16 over 3 list colours gives n = 5, so
        // the ramp is 5 + 4 = 9 colours.
        const int n = colorCount_ / int(colorList_.size());
        BuildGradientColors(colorList_[0], colorList_[1], n, true, &colors_);
        for (qsizetype i = 1; i + 1 < colorList_.size(); ++i)
            BuildGradientColors(colorList_[i], colorList_[i + 1], n, false, &colors_);
    }
    if (paletteRealize_)
        palette_ = CreateGradientPalette(&colors_);
}

QString TKitGradient::Summary() const
{
    static const QStringList words = {"horizontal", "vertical",    "square",       "elliptic",      "top left",
                                      "top right",  "bottom left", "bottom right", "top left diag", "top right diag"};
    // value() gives empty text for a style outside the ten names.
    QString s = words.value(style_);
    s += QStringLiteral(", Col: ") + QString::number(colorCount_);
    s += twoColors_ ? QStringLiteral(", 2 col mode") : QStringLiteral(", mult. col mode");
    return s;
}

void TKitGradient::Assign(const TKitPersistent *Source)
{
    auto *s = dynamic_cast<const TKitGradient *>(Source);
    if (!s) {
        TKitObject::Assign(Source);
        return;
    }
    BeginUpdate();
    SetColorCount(s->colorCount_);
    SetColor(s->color_);
    SetStyle(s->style_);
    SetEndColor(s->endColor_);
    SetPaletteRealize(s->paletteRealize_);
    SetTwoColors(s->twoColors_);
    colorList_ = s->colorList_;
    EndUpdate(true);
}

void TKitGradient::DefineProperties(TKitFiler &Filer)
{
    TKitObject::DefineProperties(Filer);
    // The property is written only when the list has entries, with each colour as an integer
    // inside a list.
    Filer.DefineProperty(
        QStringLiteral("ColorList"),
        [this](TKitReader &r) {
            // Appended to what the list holds; one notification at the end.
            BeginUpdate();
            // If reading throws, the bracket is still closed before rethrowing, so the gradient is
            // not left inside an update with partly read colours.
            try {
                r.ReadListBegin();
                while (!r.EndOfList())
                    colorList_.append(TKitColor(r.ReadInteger()));
                r.ReadListEnd();
            } catch (...) {
                EndUpdate(true);
                throw;
            }
            EndUpdate(true);
        },
        [this](TKitWriter &w) {
            w.WriteListBegin();
            for (TKitColor c : colorList_)
                w.WriteInteger(c);
            w.WriteListEnd();
        },
        !colorList_.isEmpty());
}
