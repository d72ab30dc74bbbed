/*
 * Keeps an ordered list of owned items of one class and reports changes through the virtual
 * Update. Insert gives each item its back pointer and ID; Add, Delete, Clear, Assign and item
 * moves each end in Changed. While counted BeginUpdate/EndUpdate pairs are open, neither the
 * collection's Changed nor an item's Changed calls Update.
 */
#include "uikit/KitCollection.h"

#include "uikit/KitErrors.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TKitCollectionItem

KIT_IMPLEMENT_CLASS(TKitCollectionItem)

TKitCollectionItem::TKitCollectionItem() = default;

TKitCollectionItem::~TKitCollectionItem() = default;

int TKitCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    for (int i = 0; i < collection_->Count(); ++i)
        if (collection_->Items(i) == this)
            return i;
    return -1;
}

void TKitCollectionItem::SetIndex(int Value)
{
    const int current = Index();
    // A detached item or an unchanged index does nothing.
    if (current < 0 || Value == current)
        return;
    collection_->move(current, Value);
}

QString TKitCollectionItem::DisplayName() const { return ClassName(); }

TKitPersistent *TKitCollectionItem::GetOwner() const { return collection_; }

void TKitCollectionItem::Changed(bool AllItems)
{
    // Reads the collection's counter directly, so a single item's change is dropped during an
    // update; the final EndUpdate reports the whole collection instead.
    if (!collection_ || collection_->updateCount_ > 0)
        return;
    collection_->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TKitCollection

KIT_IMPLEMENT_CLASS(TKitCollection)

TKitCollection::TKitCollection(TKitPersistent *Owner, const TKitClass &ItemClass)
    : owner_(Owner), itemClass_(&ItemClass)
{
}

TKitCollection::~TKitCollection()
{
    // The count is raised and never lowered, so no Update runs while the items are destroyed.
    ++updateCount_;  // no notices while the items go
    items_.clear();
}

TKitCollectionItem *TKitCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EKitListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
    return items_[size_t(Index)].get();
}

TKitCollectionItem *TKitCollection::Add()
{
    TKitPersistent *made = itemClass_->Create();
    auto *item = dynamic_cast<TKitCollectionItem *>(made);
    if (!item) {
        delete made;
        throw EKitInvalidOperation(KitMessages::ClassNotFound().arg(itemClass_->Name()));
    }
    return Insert(Count(), std::unique_ptr<TKitCollectionItem>(item));
}

TKitCollectionItem *TKitCollection::Insert(int Index, std::unique_ptr<TKitCollectionItem> Item)
{
    // An out-of-range index is clamped: with two items, Insert(99, ...) appends at 2 and
    // Insert(-3, ...) puts the item first.
    Index = std::clamp(Index, 0, Count());
    TKitCollectionItem *item = Item.get();
    item->collection_ = this;
    // IDs only grow and are not reused: after three items get IDs 0, 1 and 2 and one is deleted,
    // the next item gets 3.
    item->id_ = nextId_++;
    items_.insert(items_.begin() + Index, std::move(Item));
    Changed();
    return item;
}

void TKitCollection::Delete(int Index)
{
    Items(Index);  // range check
    std::unique_ptr<TKitCollectionItem> gone = std::move(items_[size_t(Index)]);
    items_.erase(items_.begin() + Index);
    // The item is detached before it is destroyed, so it no longer points at this collection.
    gone->collection_ = nullptr;
    gone.reset();
    Changed();
}

void TKitCollection::Clear()
{
    if (items_.empty())
        return;
    BeginUpdate();
    items_.clear();
    EndUpdate();
}

void TKitCollection::BeginUpdate() { ++updateCount_; }

void TKitCollection::EndUpdate()
{
    if (updateCount_ > 0)
        --updateCount_;
    // Update runs only when the last update ends: Begin, Begin, End, End gives one Update; an
    // EndUpdate at count zero also calls it.
    Changed();
}

void TKitCollection::Assign(const TKitPersistent *Source)
{
    const auto *other = dynamic_cast<const TKitCollection *>(Source);
    if (!other) {
        TKitPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        items_.clear();
        for (int i = 0; i < other->Count(); ++i)
            Add()->Assign(other->Items(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TKitCollection::Update(TKitCollectionItem *) {}

void TKitCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TKitCollection::move(int from, int to)
{
    // The bound is taken before the erase, and the count is the same after the reinsert: with
    // three items, move(0, 5) puts the first item last.
    to = std::clamp(to, 0, Count() - 1);
    std::unique_ptr<TKitCollectionItem> item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    Changed();
}
