/*
 * Tests the kit's object base. Writers built on SetAndChange notify only when a value really
 * changes, and BeginUpdate/EndUpdate brackets hold notifications back. A sub-object's changes are
 * forwarded to its owner, and Assign and the class information are checked too. Controllers fan
 * one change out to registered change links, and components carry owners, names and a destroying
 * state. Listener records each sender it is called with, so the tests compare counts and
 * identities. The change-link tests destroy links and controllers in either order, and one lets a
 * listener free a later link during a notification.
 */
#include "uikit/KitComponent.h"
#include "uikit/KitDateTime.h"
#include "uikit/KitErrors.h"
#include "uikit/KitObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A settings object shaped like the kit's: writers store only a changed
// value and then signal through the overridable Change.
class TTestStyle : public TKitObject
{
    KIT_CLASS(TTestStyle, TKitObject)
public:
    int Depth() const { return depth_; }
    // depth_ starts at 1, so SetDepth(1) stores nothing and calls no Change; only a different
    // value reaches the listener.
    void SetDepth(int v) { SetAndChange(depth_, v); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString &v) { SetAndChange(caption_, v); }

    int changeRuns = 0;
    // Counting here separates the overridable slot, which runs on every write, from the listener,
    // which the update bracket can hold back.
    void Change() override
    {
        ++changeRuns;  // runs on every write, also while updating
        TKitObject::Change();
    }

private:
    int depth_ = 1;
    QString caption_;
};
KIT_IMPLEMENT_CLASS(TTestStyle)

// A settings object owning a sub-object whose changes reach its listener.
class TTestOwner : public TKitObject
{
    KIT_CLASS(TTestOwner, TKitObject)
public:
    // Routes the style's change into the owner, so the owner's listener sees &o as sender, and the
    // owner's update bracket also holds back the style's changes.
    TTestOwner() { style.OnChange = ChangeHandlerEvent(); }
    TTestStyle style;
};
KIT_IMPLEMENT_CLASS(TTestOwner)

struct Listener {
    std::vector<TKitPersistent *> senders;
    // The lambda captures this, so the Listener must stay in place for as long as the event can
    // fire.
    TKitNotifyEvent event()
    {
        return [this](TKitPersistent *s) { senders.push_back(s); };
    }
};

TEST(KitObject, AWriteOfTheCurrentValueNotifiesNobody)
{
    TTestStyle s;
    Listener l;
    s.OnChange = l.event();
    s.SetDepth(1);
    s.SetCaption(QString());
    EXPECT_TRUE(l.senders.empty());
    s.SetDepth(4);
    ASSERT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(l.senders[0], &s);
}

TEST(KitObject, OneNotificationPerUpdateBracket)
{
    TTestStyle s;
    Listener l;
    s.OnChange = l.event();

    s.BeginUpdate();
    s.SetDepth(2);
    s.SetCaption(QStringLiteral("x"));
    s.SetDepth(3);
    EXPECT_TRUE(l.senders.empty());
    EXPECT_EQ(s.changeRuns, 3);  // the overridable slot ran each time
    // Three writes inside the bracket give exactly one notification at EndUpdate(true).
    s.EndUpdate(true);
    EXPECT_EQ(l.senders.size(), 1u);

    s.BeginUpdate();
    s.SetDepth(7);
    s.EndUpdate(false);
    EXPECT_EQ(l.senders.size(), 1u);  // ended silently
    EXPECT_EQ(s.Depth(), 7);
}

TEST(KitObject, TheUpdateFlagIsASwitchNotACounter)
{
    TTestStyle s;
    Listener l;
    s.OnChange = l.event();
    s.BeginUpdate();
    s.BeginUpdate();
    // Two BeginUpdate calls and one EndUpdate already leave the object not updating, so the next
    // write notifies at once.
    s.EndUpdate(false);
    EXPECT_FALSE(s.Updating());
    s.SetDepth(9);
    EXPECT_EQ(l.senders.size(), 1u);
}

TEST(KitObject, SubObjectChangesReachTheOwnersListener)
{
    TTestOwner o;
    Listener l;
    o.OnChange = l.event();
    o.style.SetDepth(5);
    ASSERT_EQ(l.senders.size(), 1u);
    EXPECT_EQ(l.senders[0], &o);
    o.BeginUpdate();
    o.style.SetCaption(QStringLiteral("y"));
    EXPECT_EQ(l.senders.size(), 1u);
    o.EndUpdate(true);
    EXPECT_EQ(l.senders.size(), 2u);
}

TEST(KitObject, AssigningFromAForeignClassFails)
{
    TTestStyle s;
    TKitDateTime d;
    try {
        s.Assign(&d);
        FAIL();
    } catch (const EKitConvertError &e) {
        // The message names the source class and the target class; a null source is named nil.
        EXPECT_EQ(e.Message(), QStringLiteral("TKitDateTime kann nicht zu TTestStyle zugewiesen werden"));
    }
    try {
        s.Assign(nullptr);
        FAIL();
    } catch (const EKitConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("nil kann nicht zu TTestStyle zugewiesen werden"));
    }
}

TEST(KitObject, ClassInformation)
{
    TTestStyle s;
    EXPECT_EQ(s.ClassName(), QStringLiteral("TTestStyle"));
    // The chain runs TTestStyle, TKitObject, TKitPersistent, and InheritsFrom is true for each
    // class on it.
    EXPECT_TRUE(s.InheritsFrom(TKitObject::StaticKitClass()));
    EXPECT_TRUE(s.InheritsFrom(TKitPersistent::StaticKitClass()));
    EXPECT_FALSE(s.InheritsFrom(TKitDateTime::StaticKitClass()));
    EXPECT_EQ(TTestStyle::StaticKitClass().Parent(), &TKitObject::StaticKitClass());
    EXPECT_TRUE(TTestStyle::StaticKitClass().CanCreate());
    EXPECT_FALSE(TKitComponent::StaticKitClass().CanCreate());  // abstract
}

// ---------------------------------------------------------------------------
// Controllers and change links

TEST(KitChangeLinks, ACallsEveryLinkInOrderWithTheControllerAsSender)
{
    TKitBaseController c;
    std::vector<std::pair<char, TKitPersistent *>> calls;
    TKitChangeLink a, b, d;
    a.OnChange = [&](TKitPersistent *s) { calls.push_back({'A', s}); };
    b.OnChange = [&](TKitPersistent *s) { calls.push_back({'B', s}); };
    d.OnChange = [&](TKitPersistent *s) { calls.push_back({'C', s}); };
    int own = 0;
    c.OnChange = [&](TKitPersistent *s) {
        EXPECT_EQ(s, &c);
        EXPECT_TRUE(calls.empty());  // the controller's own event comes first
        ++own;
    };
    c.RegisterChangeLink(&a);
    c.RegisterChangeLink(&b);
    c.RegisterChangeLink(&d);
    // A null link is ignored, so the count stays at the three real links.
    c.RegisterChangeLink(nullptr);
    EXPECT_EQ(c.LinkCount(), 3);
    c.Change();
    EXPECT_EQ(own, 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, 'A');
    EXPECT_EQ(calls[1].first, 'B');
    EXPECT_EQ(calls[2].first, 'C');
    for (const auto &call : calls)
        EXPECT_EQ(call.second, &c);
}

TEST(KitChangeLinks, NoNotificationWhileUpdatingOrLoading)
{
    TKitBaseController c;
    TKitChangeLink link;
    int calls = 0;
    link.OnChange = [&](TKitPersistent *) { ++calls; };
    c.RegisterChangeLink(&link);

    c.BeginUpdate();
    c.Change();
    EXPECT_EQ(calls, 0);
    c.EndUpdate(true);
    EXPECT_EQ(calls, 1);

    // While the loading flag is set, Change reaches no link; Loaded clears the flag, and then
    // Change reaches the link again.
    c.SetComponentStateFlag(csLoading, true);
    c.Change();
    EXPECT_EQ(calls, 1);
    c.Loaded();
    c.Change();
    EXPECT_EQ(calls, 2);
}

TEST(KitChangeLinks, LinksOutliveTheirController)
{
    auto link1 = std::make_unique<TKitChangeLink>();
    auto link2 = std::make_unique<TKitChangeLink>();
    {
        TKitBaseController c;
        c.RegisterChangeLink(link1.get());
        c.RegisterChangeLink(link2.get());
        EXPECT_EQ(link1->Sender(), &c);
    }
    // Destroying the controller clears every link's sender, so freeing the links afterwards
    // touches no freed controller.
    EXPECT_EQ(link1->Sender(), nullptr);
    EXPECT_EQ(link2->Sender(), nullptr);
    link1.reset();  // touches no controller
    link2.reset();
}

TEST(KitChangeLinks, ALinkRemovesItselfWhenFreed)
{
    TKitBaseController c;
    auto link = std::make_unique<TKitChangeLink>();
    TKitChangeLink other;
    c.RegisterChangeLink(link.get());
    c.RegisterChangeLink(&other);
    // Freeing a registered link unregisters it, and unregistering a link that is not registered
    // does nothing.
    link.reset();
    EXPECT_EQ(c.LinkCount(), 1);
    c.UnregisterChangeLink(&other);
    c.UnregisterChangeLink(&other);  // not registered: nothing
    EXPECT_EQ(c.LinkCount(), 0);
    EXPECT_EQ(other.Sender(), nullptr);
}

TEST(KitChangeLinks, RegisteringTwiceLeavesNoDanglingEntry)
{
    TKitBaseController c;
    int calls = 0;
    auto link = std::make_unique<TKitChangeLink>();
    link->OnChange = [&](TKitPersistent *) { ++calls; };
    c.RegisterChangeLink(link.get());
    // A second registration of the same link keeps one entry, so freeing the link leaves no entry
    // that Change could still call.
    c.RegisterChangeLink(link.get());
    EXPECT_EQ(c.LinkCount(), 1);
    c.Change();
    EXPECT_EQ(calls, 1);
    link.reset();
    EXPECT_EQ(c.LinkCount(), 0);
    c.Change();  // would reach the freed link if a second entry were left
    EXPECT_EQ(calls, 1);
}

TEST(KitChangeLinks, ALinkRegisteredElsewhereMoves)
{
    TKitBaseController first, second;
    int calls = 0;
    auto link = std::make_unique<TKitChangeLink>();
    link->OnChange = [&](TKitPersistent *) { ++calls; };
    first.RegisterChangeLink(link.get());
    // Registering with a second controller removes the link from the first, so the link sits in
    // one list only.
    second.RegisterChangeLink(link.get());
    EXPECT_EQ(first.LinkCount(), 0);
    EXPECT_EQ(second.LinkCount(), 1);
    EXPECT_EQ(link->Sender(), &second);
    link.reset();
    first.Change();
    second.Change();
    EXPECT_EQ(calls, 0);
}

TEST(KitChangeLinks, AListenerMayFreeALaterLink)
{
    TKitBaseController c;
    auto a = std::make_unique<TKitChangeLink>();
    auto b = std::make_unique<TKitChangeLink>();
    int bCalls = 0;
    // a frees b while the controller is still walking its links; b must then be skipped, and its
    // entry is gone afterwards.
    a->OnChange = [&](TKitPersistent *) { b.reset(); };
    b->OnChange = [&](TKitPersistent *) { ++bCalls; };
    c.RegisterChangeLink(a.get());
    c.RegisterChangeLink(b.get());
    c.Change();
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(c.LinkCount(), 1);
}

TEST(KitComponents, NamesOwnersAndStates)
{
    TKitCustomComponent root;
    root.SetName(QStringLiteral("Window1"));
    auto *a = new TKitCustomComponent(&root);
    a->SetName(QStringLiteral("Pool1"));
    auto *b = new TKitCustomComponent(a);
    b->SetName(QStringLiteral("Inner"));
    EXPECT_EQ(a->Owner(), &root);
    EXPECT_EQ(root.Owner(), nullptr);
    EXPECT_EQ(root.Components().size(), 1u);
    // The search reaches components owned by owned components and ignores case: "inner" finds b,
    // which a owns, and root owns a.
    EXPECT_EQ(root.FindComponent(QStringLiteral("inner")), b);
    EXPECT_EQ(root.FindComponent(QStringLiteral("Nobody")), nullptr);

    int changes = 0;
    a->OnChange = [&](TKitPersistent *s) {
        EXPECT_EQ(s, a);
        ++changes;
    };
    a->BeginUpdate();
    a->Change();
    a->EndUpdate(true);
    EXPECT_EQ(changes, 1);

    // Destroying spreads from the root through every level it owns.
    root.Destroying();
    EXPECT_TRUE(a->IsDestroying());
    EXPECT_TRUE(b->IsDestroying());
}

} // namespace
