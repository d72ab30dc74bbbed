#pragma once
// Collections: ordered lists of items of one class that a form stores as
//
//     Panels = <
//       item
//         Text = 'Verändert'
//       end>
//
// An item's properties come from its class's property table.  The owner
// publishes the collection as an Object property; reading it clears the
// collection and adds one item per stored entry.

#include "uikit/KitObject.h"

#include <memory>
#include <vector>

class TKitCollection;

class TKitCollectionItem : public TKitPersistent
{
    KIT_CLASS(TKitCollectionItem, TKitPersistent)
public:
    TKitCollectionItem();
    ~TKitCollectionItem() override;

    TKitCollection *Collection() const { return collection_; }
    int Index() const;
    // Moves the item to another place in its collection.
    void SetIndex(int Value);
    // A number unique within the collection, given when the item is added.
    int ID() const { return id_; }
    virtual QString DisplayName() const;

    TKitPersistent *GetOwner() const override;

protected:
    // Tells the collection: AllItems for a change of the whole collection,
    // else of this item alone.  Nothing while the collection is updating.
    void Changed(bool AllItems);

private:
    friend class TKitCollection;
    TKitCollection *collection_ = nullptr;
    int id_ = 0;
};

class TKitCollection : public TKitPersistent
{
    KIT_CLASS(TKitCollection, TKitPersistent)
public:
    // ItemClass must be a creatable TKitCollectionItem class.
    TKitCollection(TKitPersistent *Owner, const TKitClass &ItemClass);
    ~TKitCollection() override;

    const TKitClass &ItemClass() const { return *itemClass_; }
    int Count() const { return int(items_.size()); }
    TKitCollectionItem *Items(int Index) const;
    // A new item of ItemClass at the end.
    TKitCollectionItem *Add();
    // Takes an item made by the caller (of ItemClass or a descendant).
    TKitCollectionItem *Insert(int Index, std::unique_ptr<TKitCollectionItem> Item);
    void Delete(int Index);
    void Clear();

    // Updates are counted; Update runs when the last one ends.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Copies the items of another collection (same item class: the items
    // are assigned one by one) inside one update.
    void Assign(const TKitPersistent *Source) override;

    TKitPersistent *GetOwner() const override { return owner_; }

protected:
    // A change of one item, or of the whole collection (nullptr).
    virtual void Update(TKitCollectionItem *Item);
    void Changed();

private:
    friend class TKitCollectionItem;
    void move(int from, int to);

    TKitPersistent *owner_;
    const TKitClass *itemClass_;
    std::vector<std::unique_ptr<TKitCollectionItem>> items_;
    int updateCount_ = 0;
    int nextId_ = 0;
};
