/*
 * Builds the container that owns a bitmap, image, wave and string list as named subcomponents and
 * reports their changes as its own, plus one global instance made on first use. The remaining
 * functions turn the global bitmap or image list into its kind signature, so that a control's list
 * link can be stored in a form, and map the signature back to the list on reading. Any other list
 * is stored as empty text.
 */
#include "uikit/KitGlobalLists.h"

#include <memory>

KIT_IMPLEMENT_CLASS(TKitContainer)

TKitContainer::TKitContainer(QObject *Owner)
    : TKitBaseController(Owner), bitmapList_(new TKitBitmapList(this)), imageList_(new TKitImageList(this)),
      waveList_(new TKitWaveList(this)), stringList_(new TKitStringList(this))
{
    bitmapList_->SetName(QStringLiteral("BitmapList"));
    imageList_->SetName(QStringLiteral("ImageList"));
    waveList_->SetName(QStringLiteral("WaveList"));
    stringList_->SetName(QStringLiteral("StringList"));
    for (TKitCustomContainer *list : {static_cast<TKitCustomContainer *>(bitmapList_),
                                      static_cast<TKitCustomContainer *>(imageList_),
                                      static_cast<TKitCustomContainer *>(waveList_),
                                      static_cast<TKitCustomContainer *>(stringList_)}) {
        list->SetSubComponent(true);
        list->OnChange = ChangeHandlerEvent();
    }
}

TKitContainer::~TKitContainer()
{
    Destroying();
    // The handlers are cleared before the lists are deleted, so that nothing the lists do while
    // being destroyed reaches this container.
    bitmapList_->OnChange = nullptr;
    imageList_->OnChange = nullptr;
    waveList_->OnChange = nullptr;
    stringList_->OnChange = nullptr;
    delete bitmapList_;
    delete imageList_;
    delete waveList_;
    delete stringList_;
}

TKitContainer *KitGlobalContainer()
{
    // A function-local static: made on the first call, and freed by the unique_ptr at program
    // exit.
    static const std::unique_ptr<TKitContainer> container = std::make_unique<TKitContainer>();
    return container.get();
}

bool KitIsGlobalList(const TKitCustomImageList *List)
{
    // Only the bitmap list and the image list count; the global wave and string lists have no
    // reference.
    return List && (List == KitGlobalContainer()->BitmapList() || List == KitGlobalContainer()->ImageList());
}

QString KitListReference(const TKitCustomImageList *List)
{
    if (!KitIsGlobalList(List))
        return QString();
    return QString::fromLatin1(ContainerSignature(List->Kind()));
}

TKitCustomImageList *KitListFromReference(const QString &Reference)
{
    if (Reference == QLatin1String(ContainerSignature(ckBitmapList)))
        return KitGlobalContainer()->BitmapList();
    if (Reference == QLatin1String(ContainerSignature(ckImageList)))
        return KitGlobalContainer()->ImageList();
    return nullptr;
}

void KitDefineListReference(TKitFiler &Filer, const QString &Name, const TKitCustomImageList *List,
                            const std::function<void(TKitCustomImageList *)> &Set)
{
    // The last argument writes the property only for a global list; reading hands Set the list the
    // text names, or nullptr for an unknown text.
    Filer.DefineProperty(
        Name, [Set](TKitReader &r) { Set(KitListFromReference(r.ReadString())); },
        [List](TKitWriter &w) { w.WriteString(KitListReference(List)); }, KitIsGlobalList(List));
}
