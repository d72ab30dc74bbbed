/*
 * Keeps the alpha-blend settings and keeps the fill's list bitmap in step with an image list. It
 * declares which properties are stored. A change link on the chosen list re-reads the picture
 * whenever the list's content changes, and setting the list or either index does the same. Every
 * picture refresh hands the fill to ChangeHandler. Assign wraps its setter calls in
 * BeginUpdate/EndUpdate(true).
 */
#include "uikit/KitAlphaBlend.h"

#include "uikit/KitGlobalLists.h"
#include "uikit/KitImageList.h"

#include <cmath>

KIT_IMPLEMENT_CLASS(TKitAlphaObject)

void TKitAlphaObject::DeclareProperties(TKitClassBuilder<TKitAlphaObject> &c)
{
    // A global list travels as "Internal"; only other lists are named here.
    c.Reference("ImageList", &TKitAlphaObject::ImageList, &TKitAlphaObject::SetImageList)
        .Stored([](const TKitAlphaObject *o) { return !KitIsGlobalList(o->ImageList()); });
    c.Integer("ImageIndex", &TKitAlphaObject::ImageIndex, &TKitAlphaObject::SetImageIndex).Default(0);
    c.Integer("ListIndex", &TKitAlphaObject::ListIndex, &TKitAlphaObject::SetListIndex).Default(0);
    c.Float("Strength", &TKitAlphaObject::Strength, &TKitAlphaObject::SetStrength)
        .Default(0.6f)
        .Stored([](const TKitAlphaObject *o) {
            // Not 0.6 at six decimals; compared, not rounded to an integer,
            // so that a single's largest values are no overflow.
            const double millionths = double(o->Strength()) * 1e6;
            // Example: 0.6f read as double is about 0.6000000238, so millionths is 600000.02,
            // which falls inside the window and the value is not stored; 0.59999 gives 599990 and
            // is stored.
            return !(millionths >= 599999.5 && millionths < 600000.5);
        });
    c.Object("FillObject", &TKitAlphaObject::FillObject);
}

TKitAlphaObject::TKitAlphaObject() : fill_(std::make_unique<TKitFillObject>())
{
    fill_->OnChange = ChangeHandlerEvent();
    // The list's change link only re-reads the picture; the fill's own changes go through
    // ChangeHandlerEvent.
    link_.OnChange = [this](TKitPersistent *) { refreshListPicture(); };
}

TKitAlphaObject::~TKitAlphaObject()
{
    // Both callbacks capture this object, so they are cleared before its members are torn down.
    link_.OnChange = nullptr;
    fill_->OnChange = nullptr;
}

TKitCustomImageList *TKitAlphaObject::ImageList() const { return list_.data(); }

void TKitAlphaObject::SetImageList(TKitCustomImageList *Value)
{
    // Returns early only when both the stored pointer and the link already name Value, so the same
    // list is registered again if the link has lost its sender.
    if (list_ == Value && link_.Sender() == Value)
        return;
    if (link_.Sender())
        link_.Sender()->UnregisterChangeLink(&link_);
    list_ = Value;
    if (Value)
        Value->RegisterChangeLink(&link_);
    refreshListPicture();
}

void TKitAlphaObject::SetIndex(int Index, int Value)
{
    // Index values other than 0 or 1, and values equal to the current one, change nothing and
    // cause no refresh.
    if (Index < 0 || Index > 1 || index_[Index] == Value)
        return;
    index_[Index] = Value;
    refreshListPicture();
}

void TKitAlphaObject::refreshListPicture()
{
    // Starts from an empty bitmap, so with no list or an invalid image the fill's list bitmap is
    // cleared instead of keeping the old picture.
    TKitBitmap picture;
    if (list_ && list_->ImageValid(ListIndex(), ImageIndex()))
        list_->CopyImage(ListIndex(), ImageIndex(), &picture);
    fill_->SetListBitmap(picture);
    ChangeHandler(fill_.get());
}

QString KitFormatStrength(double Value)
{
    if (Value == 0 || !std::isfinite(Value))
        return QString::number(Value, 'f', 3);
    // Rounded to 5 significant digits first.
    const int magnitude = int(std::floor(std::log10(std::fabs(Value))));
    // Example: 0.6000000238 gives magnitude -1 and scale 1e5, which rounds to 0.6 and prints
    // "0.600"; 12.34567 gives magnitude 1 and scale 1e3, so 12.346; 123456.7 gives magnitude 5 and
    // prints "1.2346E+05".
    if (magnitude >= 5)
        return QString::number(Value, 'E', 4);
    const double scale = std::pow(10.0, 4 - magnitude);
    const double rounded = std::round(Value * scale) / scale;
    return QString::number(rounded, 'f', 3);
}

QString TKitAlphaObject::Summary() const
{
    if (!Active())
        return QStringLiteral("{Disabled}");
    QString kind;
    switch (fill_->Style()) {
    case sfBrush:
        kind = QStringLiteral("brush");
        break;
    case sfBitmap:
    case sfBitmapList:
        kind = QStringLiteral("bmp");
        break;
    case sfGradient:
        kind = QStringLiteral("grad");
        break;
    default:
        break;
    }
    return QStringLiteral("{Enabled (") + kind + QStringLiteral("), strength: ") + KitFormatStrength(strength_)
           + QLatin1Char('}');
}

void TKitAlphaObject::Assign(const TKitPersistent *Source)
{
    const auto *other = dynamic_cast<const TKitAlphaObject *>(Source);
    if (!other) {
        TKitObject::Assign(Source);
        return;
    }
    // Assigning an object to itself would refresh and signal for nothing.
    if (other == this)
        return;
    BeginUpdate();
    SetImageList(other->ImageList());
    SetImageIndex(other->ImageIndex());
    SetListIndex(other->ListIndex());
    SetStrength(other->Strength());
    fill_->Assign(other->fill_.get());
    // The list picture follows this object's own list and indices.
    refreshListPicture();
    EndUpdate(true);
}

void TKitAlphaObject::DefineProperties(TKitFiler &Filer)
{
    TKitObject::DefineProperties(Filer);
    // The reader side of "Internal" sets the list through SetImageList, which registers the change
    // link and refreshes the picture.
    KitDefineListReference(Filer, QStringLiteral("Internal"), ImageList(),
                           [this](TKitCustomImageList *List) { SetImageList(List); });
}
