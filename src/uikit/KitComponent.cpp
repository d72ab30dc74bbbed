/*
 * Gives kit components their name and owner through the QObject they expose; the owned components
 * are that QObject's children that are components. State and style are kept as bit flags.
 * TKitCustomComponent supplies the QObject for non-visual components, and TKitBaseController adds
 * change links, which it notifies after its own OnChange. A link and its controller each clear the
 * other's pointer when one of them is destroyed.
 */
#include "uikit/KitComponent.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TKitComponent

KIT_IMPLEMENT_CLASS(TKitComponent)

TKitComponent::TKitComponent() = default;

TKitComponent::~TKitComponent() = default;

TKitComponent *KitComponentOf(QObject *object) { return dynamic_cast<TKitComponent *>(object); }

QString TKitComponent::Name() const { return ComponentObject()->objectName(); }

void TKitComponent::SetName(const QString &Name) { ComponentObject()->setObjectName(Name); }

TKitComponent *TKitComponent::Owner() const
{
    return KitComponentOf(ComponentObject()->parent());
}

std::vector<TKitComponent *> TKitComponent::Components() const
{
    std::vector<TKitComponent *> result;
    for (QObject *child : ComponentObject()->children())
        if (TKitComponent *c = KitComponentOf(child))
            result.push_back(c);
    return result;
}

TKitComponent *TKitComponent::FindComponent(const QString &Name) const
{
    // An empty name would match every unnamed component, whose objectName is empty.
    if (Name.isEmpty())
        return nullptr;
    // Depth-first: each child and then its whole subtree are searched before the next sibling, so
    // a match under the first child beats a same-named second child.
    for (TKitComponent *c : Components()) {
        if (c->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return c;
        if (TKitComponent *deeper = c->FindComponent(Name))
            return deeper;
    }
    return nullptr;
}

void TKitComponent::SetComponentStateFlag(quint32 Flag, bool On)
{
    if (On)
        state_ |= Flag;
    else
        state_ &= ~Flag;
}

void TKitComponent::SetSubComponent(bool Value)
{
    if (Value)
        style_ |= csSubComponent;
    else
        style_ &= ~quint32(csSubComponent);
}

void TKitComponent::Destroying()
{
    // The flag stops a second pass over a subtree already marked.
    if (state_ & csDestroying)
        return;
    state_ |= csDestroying;
    for (TKitComponent *c : Components())
        c->Destroying();
}

void TKitComponent::Loaded() { state_ &= ~quint32(csLoading); }

// The Root argument is unused here; sub-components are skipped because they are stored as
// properties of their owner.
void TKitComponent::GetChildren(const std::function<void(TKitComponent *)> &Proc, TKitComponent *)
{
    for (TKitComponent *c : Components())
        if (!(c->ComponentStyle() & csSubComponent))
            Proc(c);
}

void TKitComponent::SetParentComponent(TKitComponent *) {}

// ---------------------------------------------------------------------------
// TKitCustomComponent

KIT_IMPLEMENT_CLASS(TKitCustomComponent)

void TKitCustomComponent::DeclareProperties(TKitClassBuilder<TKitCustomComponent> &c)
{
    c.String("About", &TKitCustomComponent::About, &TKitCustomComponent::SetAbout);
}

TKitCustomComponent::TKitCustomComponent(QObject *Owner) : QObject(Owner) {}

// Runs before QObject's destructor deletes the children, so they are still alive to be marked.
TKitCustomComponent::~TKitCustomComponent() { Destroying(); }

// ---------------------------------------------------------------------------
// TKitChangeLink

TKitChangeLink::TKitChangeLink() = default;

TKitChangeLink::~TKitChangeLink()
{
    // Removes the link from its controller, so the controller keeps no pointer to a freed link.
    if (sender_)
        sender_->UnregisterChangeLink(this);
}

void TKitChangeLink::Change()
{
    if (!OnChange)
        return;
    // The handler runs from a copy, so it may reassign OnChange while it runs.
    const TKitNotifyEvent handler = OnChange;
    handler(sender_);
}

// ---------------------------------------------------------------------------
// TKitBaseController

KIT_IMPLEMENT_CLASS(TKitBaseController)

TKitBaseController::TKitBaseController(QObject *Owner) : TKitCustomComponent(Owner) {}

TKitBaseController::~TKitBaseController()
{
    Destroying();
    // Every link survives, unregistered.
    while (!links_.empty())
        UnregisterChangeLink(links_.back());
}

void TKitBaseController::RegisterChangeLink(TKitChangeLink *Link)
{
    if (!Link)
        return;
    if (Link->sender_ == this)
        return;  // already registered here: once is enough
    // A link belongs to one controller at a time, so it is first removed from its old one.
    if (Link->sender_)
        Link->sender_->UnregisterChangeLink(Link);
    Link->sender_ = this;
    links_.push_back(Link);
}

void TKitBaseController::UnregisterChangeLink(TKitChangeLink *Link)
{
    const auto it = std::find(links_.begin(), links_.end(), Link);
    if (it == links_.end())
        return;
    (*it)->sender_ = nullptr;
    links_.erase(it);
}

void TKitBaseController::Change()
{
    if (Updating() || IsLoading())
        return;
    TKitCustomComponent::Change();
    // A listener may unregister or free links: call only those that are
    // still registered when their turn comes.
    const std::vector<TKitChangeLink *> links = links_;
    // With links A, B and C, if A's handler unregisters B, then B is skipped and C still runs; a
    // link registered during the pass is not called until the next Change.
    for (TKitChangeLink *link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Change();
}
