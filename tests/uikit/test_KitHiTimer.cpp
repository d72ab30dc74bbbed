/*
 * Exercises TKitHiTimer in the three combinations of UseThread and Synchronize listed in modes: a
 * worker whose ticks reach the handler on the main thread, a worker that calls the handler on its
 * own thread, and no worker at all. Settings are applied while the timer is disabled, and enabling
 * it with a handler starts the ticks. KitWaitFor and KitSpinEvents pump the main event loop so
 * that posted ticks get delivered.
 */
#include "KitEventWait.h"

#include "uikit/KitHiTimer.h"
#include "uikit/KitStreaming.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <unistd.h>

namespace {

// Linux lists each live thread of the process under /proc/self/task by its kernel thread id, so
// the entry disappears once the thread with that gettid value has ended.
bool threadExists(pid_t tid) { return QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(tid)); }

// The name serves only as the SCOPED_TRACE label; UseThread false with Synchronize false is not
// among the rows.
struct Mode {
    const char *name;
    bool useThread;
    bool synchronize;
};
const Mode modes[] = {
    {"worker, synchronized", true, true},
    {"worker, on its own thread", true, false},
    {"precise timer", false, true},
};

void setMode(TKitHiTimer &t, const Mode &m, quint32 interval)
{
    t.SetUseThread(m.useThread);
    t.SetSynchronize(m.synchronize);
    t.SetInterval(interval);
}

TEST(KitHiTimer, Defaults)
{
    TKitHiTimer t;
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1000u);
    EXPECT_TRUE(t.Synchronize());
    EXPECT_TRUE(t.UseThread());
    EXPECT_EQ(t.ThreadPriority(), tpNormal);
    EXPECT_EQ(t.Thread(), nullptr);
    EXPECT_TRUE(KitWriteProperties(&t).empty());
}

TEST(KitHiTimer, IntervalIsKeptWithinThePeriodBounds)
{
    // Expected clamping to 1 … 1000000 ms: 0 becomes 1, and anything above 1000000 up to
    // 0xFFFFFFFF becomes 1000000, while 65535 and 65556 pass through whole.
    const struct {
        quint32 set, kept;
    } cases[] = {{0, 1}, {1, 1}, {20, 20}, {65535, 65535}, {65556, 65556}, {1000000, 1000000}, {1000001, 1000000},
                 {0xFFFFFFFFu, 1000000}};
    for (const auto &c : cases) {
        TKitHiTimer t;
        t.SetInterval(c.set);
        EXPECT_EQ(t.Interval(), c.kept) << c.set;
    }
}

TEST(KitHiTimer, TicksAtItsIntervalInEveryMode)
{
    constexpr int interval = 20;
    constexpr int wanted = 10;
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.name);
        TKitHiTimer t;
        setMode(t, m, interval);
        std::atomic<int> ticks{0};
        std::atomic<bool> onMainThread{true};
        const Qt::HANDLE mainThread = QThread::currentThreadId();
        t.SetOnTimer([&](TKitPersistent *sender) {
            EXPECT_EQ(sender, &t);
            if (QThread::currentThreadId() != mainThread)
                onMainThread = false;
            ++ticks;
        });
        QElapsedTimer clock;
        clock.start();
        t.SetEnabled(true);
        ASSERT_TRUE(KitWaitFor([&] { return ticks >= wanted; }));
        const qint64 elapsed = clock.elapsed();
        t.SetEnabled(false);
        // The n-th tick comes n intervals after the start at the earliest
        // (1 ms slack for rounding per tick).
        EXPECT_GE(elapsed, qint64(wanted * (interval - 1)));
        // Only the unsynchronized worker mode runs the handler off the main thread; the other two
        // modes keep it there.
        EXPECT_EQ(onMainThread, m.synchronize || !m.useThread);
        // Switched off: no further tick.
        const int seen = ticks;
        KitSpinEvents(4 * interval);
        EXPECT_EQ(ticks, seen);
    }
}

TEST(KitHiTimer, TheWorkerKeepsTheWholeInterval)
{
    // 65556 ms: its low 16 bits would make a 20 ms timer.
    TKitHiTimer t;
    t.SetInterval(65556);
    std::atomic<int> ticks{0};
    t.SetOnTimer([&](TKitPersistent *) { ++ticks; });
    t.SetEnabled(true);
    ASSERT_NE(t.Thread(), nullptr);
    EXPECT_EQ(t.Thread()->Interval(), 65556u);
    // In 400 ms a 20 ms timer would tick about twenty times, so zero ticks shows that the interval
    // was not cut to its low 16 bits.
    KitSpinEvents(400);
    EXPECT_EQ(ticks, 0);
}

TEST(KitHiTimer, NothingRunsWithoutAHandler)
{
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.name);
        TKitHiTimer t;
        setMode(t, m, 5);
        t.SetEnabled(true);
        // Enabling without a handler starts nothing; setting the handler later starts a worker in
        // the thread modes only, and ticks then arrive in every mode.
        EXPECT_EQ(t.Thread(), nullptr);
        std::atomic<int> ticks{0};
        t.SetOnTimer([&](TKitPersistent *) { ++ticks; });
        EXPECT_EQ(t.Thread() != nullptr, m.useThread);
        EXPECT_TRUE(KitWaitFor([&] { return ticks > 0; }));
    }
}

TEST(KitHiTimer, DestructionWaitsForARunningTickAndEndsTheWorker)
{
    auto t = std::make_unique<TKitHiTimer>();
    t->SetSynchronize(false);
    t->SetInterval(5);
    std::atomic<int> begun{0}, ended{0};
    std::atomic<pid_t> tid{0};
    // Holds each tick on the worker for 150 ms so that destruction falls inside one, and records
    // the kernel thread id for threadExists.
    t->SetOnTimer([&](TKitPersistent *) {
        tid = ::gettid();
        ++begun;
        QThread::msleep(150);
        ++ended;
    });
    t->SetEnabled(true);
    ASSERT_TRUE(KitWaitFor([&] { return begun > 0; }));
    ASSERT_TRUE(threadExists(tid));
    // Destroying the timer here has to block until the sleeping handler returns and the worker
    // thread has exited.
    t.reset();
    EXPECT_EQ(begun, ended);        // the tick under way was let finish
    EXPECT_FALSE(threadExists(tid));  // and the worker has been joined
    const int seen = begun;
    KitSpinEvents(100);
    EXPECT_EQ(begun, seen);  // no tick after destruction
}

TEST(KitHiTimer, ATickQueuedForADestroyedTimerIsDropped)
{
    int ticks = 0;
    {
        TKitHiTimer t;
        t.SetInterval(5);
        t.SetOnTimer([&](TKitPersistent *) { ++ticks; });
        t.SetEnabled(true);
        // No events are processed: the worker has posted its tick and waits.
        QThread::msleep(60);
    }
    // Only now are the ticks that were posted before destruction processed, and the handler must
    // run for none of them.
    KitSpinEvents(100);
    EXPECT_EQ(ticks, 0);
}

TEST(KitHiTimer, AHandlerMaySwitchItsTimerOff)
{
    for (const Mode &m : modes) {
        SCOPED_TRACE(m.name);
        TKitHiTimer t;
        setMode(t, m, 5);
        std::atomic<int> ticks{0};
        t.SetOnTimer([&](TKitPersistent *) {
            t.SetEnabled(false);
            ++ticks;
        });
        t.SetEnabled(true);
        ASSERT_TRUE(KitWaitFor([&] { return ticks > 0; }));
        // 60 ms is twelve 5 ms intervals in which no second tick may arrive, and the worker is
        // gone afterwards.
        KitSpinEvents(60);
        EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(t.Enabled());
        EXPECT_EQ(t.Thread(), nullptr);
    }
}

TEST(KitHiTimer, PeriodsDoNotPileUpWhileAHandlerPumpsEvents)
{
    for (const Mode &m : modes) {
        if (!m.synchronize)
            continue;
        SCOPED_TRACE(m.name);
        TKitHiTimer t;
        setMode(t, m, 5);
        int depth = 0, deepest = 0, ticks = 0;
        t.SetOnTimer([&](TKitPersistent *) {
            ++ticks;
            deepest = std::max(deepest, ++depth);
            // The 40 ms nested loop spans eight 5 ms periods; deepest stays 1 only if no tick is
            // delivered while a handler is still running.
            QEventLoop loop;
            QTimer::singleShot(40, &loop, &QEventLoop::quit);
            loop.exec();
            --depth;
        });
        t.SetEnabled(true);
        ASSERT_TRUE(KitWaitFor([&] { return ticks >= 3; }));
        t.SetEnabled(false);
        EXPECT_EQ(deepest, 1);
    }
}

TEST(KitHiTimer, StoresItsSettingsInAForm)
{
    TKitHiTimer t;
    t.SetName(QStringLiteral("KitHiTimer1"));
    t.SetInterval(70000);
    t.SetUseThread(false);
    t.SetSynchronize(false);
    t.SetThreadPriority(tpIdle);
    const QString text = KitWriteComponentText(&t);
    TKitHiTimer u;
    KitReadComponentText(text, &u);
    EXPECT_EQ(u.Interval(), 70000u);
    EXPECT_FALSE(u.UseThread());
    EXPECT_FALSE(u.Synchronize());
    EXPECT_EQ(u.ThreadPriority(), tpIdle);
    EXPECT_TRUE(text.contains(QLatin1String("ThreadPriority = tpIdle"))) << text.toStdString();
}

} // namespace
