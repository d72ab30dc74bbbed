#pragma once
// The alpha-blend settings: a fill (colour, brush, picture or gradient)
// blended over a control's picture with a given strength.
//
// The picture of an sfBitmapList fill comes from an image list: image
// ImageIndex of sub-list ListIndex, copied into the fill's list bitmap
// whenever the index, the list or the list's content changes.  A link to
// one of the kit's global lists is stored in a form as the extra property
// "Internal" (its signature text); a link to any other list as the
// published ImageList.

#include "uikit/KitComponent.h"
#include "uikit/KitFillObject.h"
#include "uikit/KitObject.h"

#include <QPointer>

#include <memory>

class TKitCustomImageList;

class TKitAlphaObject : public TKitObject
{
    KIT_CLASS(TKitAlphaObject, TKitObject)
public:
    TKitAlphaObject();
    ~TKitAlphaObject() override;

    static void DeclareProperties(TKitClassBuilder<TKitAlphaObject> &c);

    // The list the fill's list picture comes from (nullptr: none).  The
    // link ends by itself when the list goes.
    TKitCustomImageList *ImageList() const;
    void SetImageList(TKitCustomImageList *Value);
    int ImageIndex() const { return index_[0]; }
    int ListIndex() const { return index_[1]; }
    // 0 ImageIndex, 1 ListIndex; a new value refreshes the list picture.
    void SetIndex(int Index, int Value);
    void SetImageIndex(int Value) { SetIndex(0, Value); }
    void SetListIndex(int Value) { SetIndex(1, Value); }
    // Blend factor: 1 gives the fill, 0 the picture.
    float Strength() const { return strength_; }
    void SetStrength(float Value) { SetAndChange(strength_, Value); }
    // What is blended; the blend is on while its Style is not sfNone.
    TKitFillObject *FillObject() const { return fill_.get(); }
    void SetFillObject(const TKitFillObject *Value) { fill_->Assign(Value); }
    bool Active() const { return fill_->Style() != sfNone; }

    // "{Disabled}", or "{Enabled (brush), strength: 0.600}" with the fill
    // kind "brush", "bmp", "grad" or nothing.
    QString Summary() const override;
    // From an alpha object: list link, indices, strength and fill, with one
    // change.
    void Assign(const TKitPersistent *Source) override;
    // "Internal": the link to a global list.
    void DefineProperties(TKitFiler &Filer) override;

private:
    void refreshListPicture();

    QPointer<TKitCustomImageList> list_;
    TKitChangeLink link_;
    int index_[2] = {0, 0};
    float strength_ = 0.6f;
    std::unique_ptr<TKitFillObject> fill_;
};

// Strength as the design text shows it: rounded to 5 significant digits,
// with 3 decimals ("0.600"); beyond 5 integer digits in exponent form.
QString KitFormatStrength(double Value);
