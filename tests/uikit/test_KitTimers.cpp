/*
 * Drives TKitTimerPool directly through Tick so the firing counts are exact, then tests TKitTimer
 * both on the application's shared pool and as a timer run by the event loop. The fixture builds a
 * pool with a 50 ms grain and records every OnTimer call with the fixture's tick number, the entry
 * id and the entry's own firing count. Entries fire when the pool's shared counter is a multiple
 * of their interval in grains. Tests run by the event loop wait with long deadlines and check
 * counts only from below.
 */
#include "uikit/KitApplication.h"
#include "uikit/KitErrors.h"
#include "uikit/KitStreaming.h"
#include "uikit/KitTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The pool is driven tick by tick here (each Tick is one period of the
// master timer), so the counts do not depend on the machine's load.
struct Fired {
    // The fixture's tick number at the moment of firing, equal to the pool's counter value then.
    int tick;
    quint16 ident;
    int counter;
};

class KitTimerPool : public ::testing::Test
{
protected:
    // The grain is 50, so intervals of 50, 100 and 150 are 1, 2 and 3 grains.
    KitTimerPool() : pool(TKitTimerPool::CreateWithInterval(nullptr, 50))
    {
        pool->OnTimer = [this](TKitTimerPool *sender, quint16 ident, int counter) {
            EXPECT_EQ(sender, pool.get());
            fired.push_back({tick, ident, counter});
        };
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The number goes up before Tick, so the first Tick is recorded as 1.
            ++tick;
            pool->Tick();
        }
    }
    std::vector<int> ticksOf(quint16 ident) const
    {
        std::vector<int> r;
        for (const Fired &f : fired)
            if (f.ident == ident)
                r.push_back(f.tick);
        return r;
    }

    std::unique_ptr<TKitTimerPool> pool;
    std::vector<Fired> fired;
    int tick = 0;
};

TEST_F(KitTimerPool, EntriesFireInACommonPhase)
{
    pool->Add(1, 100);  // 2 grains
    pool->Add(2, 150);  // 3 grains
    EXPECT_TRUE(pool->Active());
    EXPECT_EQ(pool->TickCounter(), 1);
    // At tick 6 the counter is a multiple of both 2 and 3, so both entries fire; at 12 entry 2
    // makes its fourth firing, and as the entry added later it fires last.
    ticks(12);  // counter values 1 to 12
    EXPECT_EQ(ticksOf(1), (std::vector<int>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(ticksOf(2), (std::vector<int>{3, 6, 9, 12}));
    // On a shared counter value the entry added first comes first.
    std::vector<quint16> atSix;
    for (const Fired &f : fired)
        if (f.tick == 6)
            atSix.push_back(f.ident);
    EXPECT_EQ(atSix, (std::vector<quint16>{1, 2}));
    // The counter handed to OnTimer counts each entry's firings.
    EXPECT_EQ(fired.back().counter, 4);
}

TEST_F(KitTimerPool, AddingAnEntryKeepsThePhaseOfRunningOnes)
{
    pool->Add(1, 100);
    ticks(3);  // fired at 2; the counter now stands at 4
    pool->Add(2, 100);
    // Ticks 4 to 7 hold the counter values 4 to 7, so entry 2, with 2 grains, fires at 4 and 6.
    ticks(4);
    // Entry 1 goes on every second tick as before; entry 2 joins its phase.
    EXPECT_EQ(ticksOf(1), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(ticksOf(2), (std::vector<int>{4, 6}));
}

TEST_F(KitTimerPool, DisabledEntriesAndTheirCounts)
{
    pool->Add(1, 50);
    pool->Add(2, 50);
    ticks(2);
    pool->ItemById(2)->SetEnabled(false);
    // Entry 2 fired at ticks 1 and 2 and stayed silent for 3 and 4 while disabled.
    ticks(2);
    EXPECT_EQ(ticksOf(2).size(), 2u);
    EXPECT_EQ(pool->ItemById(2)->FireCount(), 0);  // enabling restarts the count
    pool->ItemById(2)->SetEnabled(true);
    ticks(1);
    EXPECT_EQ(fired.back().counter, 1);
    EXPECT_EQ(pool->EnabledCount(), 2);
    // All entries disabled: the pool stays active and ticks do nothing.
    pool->ItemById(1)->SetEnabled(false);
    pool->ItemById(2)->SetEnabled(false);
    const size_t before = fired.size();
    ticks(3);
    EXPECT_EQ(fired.size(), before);
    EXPECT_TRUE(pool->Active());
}

TEST_F(KitTimerPool, EntryIntervals)
{
    pool->Add(1, 100);
    TKitTimerItem *item = pool->ItemById(1);
    EXPECT_EQ(item->Ticks(), 2);
    // A zero interval here means one grain, while Add refuses 0 outright.
    item->SetInterval(120);  // not a multiple of the grain: ignored
    EXPECT_EQ(item->Interval(), 100);
    item->SetInterval(200);
    EXPECT_EQ(item->Ticks(), 4);
    item->SetInterval(0);  // one grain
    EXPECT_EQ(item->Ticks(), 1);
    EXPECT_EQ(item->Interval(), 50);
}

TEST_F(KitTimerPool, RefusedEntries)
{
    pool->Add(7, 100);
    try {
        // A second entry with an id already in the pool is refused.
        pool->Add(7, 100);
        FAIL();
    } catch (const EKitListError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Listenindex überschreitet das Maximum (%d)"));
    }
    // Intervals of 0, 30 and 120 are not positive multiples of the 50 ms grain.
    for (quint16 interval : {0, 30, 120}) {
        try {
            pool->Add(8, interval);
            ADD_FAILURE() << interval;
        } catch (const EKitError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Interval not compatible with MinInterval property!"));
        }
    }
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(KitTimerPool, RemovingEntries)
{
    pool->Add(1, 50);
    pool->Add(2, 50);
    pool->Remove(99);  // unknown: nothing changes
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_TRUE(pool->Active());
    pool->Remove(1);
    EXPECT_EQ(pool->IndexOf(2), 0);
    EXPECT_TRUE(pool->Active());
    pool->Remove(2);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_FALSE(pool->Active());
}

TEST_F(KitTimerPool, HandlersMayRemoveAndAddEntriesDuringATick)
{
    int ownCalls = 0;
    // During the tick the handler removes itself and entry 2 before entry 2's turn, so entry 2
    // never fires; entry 3, added during the tick, first fires on the next.
    pool->Add(1, 50, [&](TKitPersistent *sender) {
        EXPECT_EQ(sender, pool.get());
        ++ownCalls;
        pool->Remove(1);  // itself
        pool->Remove(2);  // a later one
        pool->Add(3, 50);
    });
    pool->Add(2, 50);
    ticks(1);
    EXPECT_EQ(ownCalls, 1);
    EXPECT_TRUE(ticksOf(2).empty());
    EXPECT_TRUE(ticksOf(3).empty());  // waits for the next tick
    ticks(1);
    EXPECT_EQ(ticksOf(3), (std::vector<int>{2}));
}

TEST_F(KitTimerPool, MinIntervalIsWritableOnlyWhileLoading)
{
    auto p = std::make_unique<TKitTimerPool>();
    EXPECT_EQ(p->MinInterval(), 1000);
    // Outside component loading the setter has no effect; only reading component text sets the
    // grain.
    p->SetMinInterval(100);
    EXPECT_EQ(p->MinInterval(), 1000);
    KitReadComponentText(QStringLiteral("object Pool: TKitTimerPool\n  MinInterval = 100\nend\n"), p.get());
    EXPECT_EQ(p->MinInterval(), 100);
    p->SetMinInterval(200);
    EXPECT_EQ(p->MinInterval(), 100);
    // A grain of 0 would divide by zero: it is never taken.
    KitReadComponentText(QStringLiteral("object Pool: TKitTimerPool\n  MinInterval = 0\nend\n"), p.get());
    EXPECT_EQ(p->MinInterval(), 100);
    std::unique_ptr<TKitTimerPool> zero(TKitTimerPool::CreateWithInterval(nullptr, 0));
    EXPECT_EQ(zero->MinInterval(), 1000);
    // Written component text uses CRLF line ends.
    EXPECT_EQ(KitWriteComponentText(p.get()),
              QStringLiteral("object Pool: TKitTimerPool\r\n  MinInterval = 100\r\nend\r\n"));
}

// ---------------------------------------------------------------------------
// TKitTimer on the shared pool of the application object

TEST(KitTimer, PooledTimersRunOnMultiplesOfTheGrain)
{
    ASSERT_NE(KitApplication, nullptr);
    // On the shared pool the entry gets the interval rounded up to a multiple of the grain, 120
    // becoming 150.
    TKitTimer t(120, true, true, [](TKitTimer *) {});
    ASSERT_NE(t.PoolId(), 0);
    TKitTimerItem *item = KitApplication->GetPoolItem(t.PoolId());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Interval(), 150);
    EXPECT_EQ(t.Interval(), 120);  // the timer keeps what it was given
    EXPECT_TRUE(item->Enabled());
    t.SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
    t.SetInterval(250);
    EXPECT_EQ(item->Interval(), 250);
    // A refused interval leaves the entry unchanged, so the timer and its entry can differ.
    t.SetInterval(260);  // not a multiple: the entry keeps 250
    EXPECT_EQ(item->Interval(), 250);
    EXPECT_EQ(t.Interval(), 260);
}

TEST(KitTimer, APooledTimerOfZeroIsRefused)
{
    try {
        // The constructor throws, so no timer is left behind.
        TKitTimer t(0, true, true, [](TKitTimer *) {});
        FAIL();
    } catch (const EKitError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interval not compatible with MinInterval property!"));
    }
}

TEST(KitTimer, FiresThroughThePoolWithItselfAsSender)
{
    std::vector<TKitTimer *> senders;
    TKitTimer t(100, true, true, [&](TKitTimer *s) { senders.push_back(s); });
    TKitTimerPool *pool = KitApplication->TimerPool();
    for (int i = 0; i < 4; ++i)
        pool->Tick();
    // Four ticks hold exactly two even counter values.
    EXPECT_EQ(senders.size(), 2u);
    // The handler receives the timer itself, not the pool.
    for (TKitTimer *s : senders)
        EXPECT_EQ(s, &t);
}

TEST(KitTimer, SwitchingToAWindowTimerGivesThePoolSlotBack)
{
    TKitTimer t(100, true, true, [](TKitTimer *) {});
    const quint16 id = t.PoolId();
    ASSERT_NE(id, 0);
    t.SetUseGlobalTimer(false);
    EXPECT_EQ(t.PoolId(), 0);
    EXPECT_EQ(KitApplication->GetPoolItem(id), nullptr);
    t.SetUseGlobalTimer(true);
    // The freed slot is the lowest free one, so the same id comes back.
    EXPECT_EQ(t.PoolId(), id);  // the lowest free slot again
}

TEST(KitTimer, MoreThan250PooledTimersAreRefused)
{
    std::vector<std::unique_ptr<TKitTimer>> timers;
    try {
        for (int i = 0; i < 260; ++i)
            timers.push_back(std::make_unique<TKitTimer>(50, true, false, [](TKitTimer *) {}));
        FAIL();
    } catch (const EKitOutOfResources &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nicht genügend Timer verfügbar"));
    }
    EXPECT_EQ(timers.size(), 250u);
    // A full pool answers AddPoolTimer with 0 instead of throwing.
    EXPECT_EQ(KitApplication->AddPoolTimer(50, {}), 0);
    timers.pop_back();
    EXPECT_NE(KitApplication->AddPoolTimer(50, {}), 0);
    KitApplication->RemovePoolTimer(0xFD00 + 250);
}

TEST(KitTimer, ATimerMayFreeItselfInItsHandler)
{
    TKitTimer *t = nullptr;
    int calls = 0;
    // The handler frees its own timer; the second Tick must neither call it again nor find its
    // entry.
    t = new TKitTimer(50, true, true, [&](TKitTimer *s) {
        ++calls;
        delete s;
        t = nullptr;
    });
    const quint16 id = t->PoolId();
    KitApplication->TimerPool()->Tick();
    KitApplication->TimerPool()->Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(KitApplication->GetPoolItem(id), nullptr);
}

// Driven by the event loop: generous deadlines, counts only from below.
void runEventsFor(int ms, const std::function<bool()> &done = {})
{
    QElapsedTimer clock;
    clock.start();
    // Events are handled in slices of up to 10 ms until the time runs out or done, when given,
    // reports true.
    while (clock.elapsed() < ms && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(KitTimer, WindowTimersRunInTheEventLoop)
{
    int calls = 0;
    // After disabling, 100 ms of event handling must add no call.
    TKitTimer t(20, false, true, [&](TKitTimer *) { ++calls; });
    runEventsFor(10000, [&] { return calls >= 3; });
    EXPECT_GE(calls, 3);
    t.SetEnabled(false);
    const int stopped = calls;
    runEventsFor(100);
    EXPECT_EQ(calls, stopped);
}

TEST(KitTimer, AWindowTimerOfZeroNeverFires)
{
    int calls = 0;
    // On the event loop a zero interval is accepted but never fires, unlike on the pool.
    TKitTimer t(0, false, true, [&](TKitTimer *) { ++calls; });
    runEventsFor(100);
    EXPECT_EQ(calls, 0);
}

TEST(KitTimer, ThePoolsMasterTimerRunsInTheEventLoop)
{
    int calls = 0;
    TKitTimer t(50, true, true, [&](TKitTimer *) { ++calls; });
    runEventsFor(10000, [&] { return calls >= 2; });
    EXPECT_GE(calls, 2);
}

TEST(KitTimer, AWindowTimerMayFreeItselfInItsHandler)
{
    bool gone = false;
    // The timer deletes itself from inside its own handler.
    auto *t = new TKitTimer(10, false, true, [&](TKitTimer *s) {
        delete s;
        gone = true;
    });
    (void)t;
    runEventsFor(10000, [&] { return gone; });
    EXPECT_TRUE(gone);
    runEventsFor(50);  // the Qt timer is freed later, without firing again
}

} // namespace
