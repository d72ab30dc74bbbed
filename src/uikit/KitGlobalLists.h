#pragma once
// TKitContainer, which owns one list of each kind, and the kit's global
// container.
//
// The global container exists once for the whole program (made on first
// use, freed at exit).  A control's link to its bitmap list or image list
// is stored in a form as the signature of the list's kind ("KITBML30",
// "KITIML30"); reading maps these two texts back to the global lists.

#include "uikit/KitBitmapList.h"
#include "uikit/KitImageList.h"
#include "uikit/KitStringList.h"
#include "uikit/KitWaveList.h"

#include <functional>

class TKitContainer : public TKitBaseController
{
    Q_OBJECT
    KIT_CLASS(TKitContainer, TKitBaseController)
public:
    // Creates the four lists (owned by the container); a change in any of
    // them is a change of the container.
    explicit TKitContainer(QObject *Owner = nullptr);
    ~TKitContainer() override;

    TKitBitmapList *BitmapList() const { return bitmapList_; }
    TKitImageList *ImageList() const { return imageList_; }
    TKitWaveList *WaveList() const { return waveList_; }
    TKitStringList *StringList() const { return stringList_; }

private:
    TKitBitmapList *bitmapList_;
    TKitImageList *imageList_;
    TKitWaveList *waveList_;
    TKitStringList *stringList_;
};

// The program's one container.
TKitContainer *KitGlobalContainer();

// Whether List is the global bitmap list or the global image list.
bool KitIsGlobalList(const TKitCustomImageList *List);
// "KITBML30" for the global bitmap list, "KITIML30" for the global image
// list, else empty.
QString KitListReference(const TKitCustomImageList *List);
// The global list a reference names, else nullptr.
TKitCustomImageList *KitListFromReference(const QString &Reference);
// The extra form property Name holding the reference of List: written when
// List is a global list; reading it passes the list it names (or nullptr)
// to Set.
void KitDefineListReference(TKitFiler &Filer, const QString &Name, const TKitCustomImageList *List,
                            const std::function<void(TKitCustomImageList *)> &Set);
