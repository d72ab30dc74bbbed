#include "uikit/KitHiTimer.h"

#include "uikit/KitErrors.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// TKitThreadedTimer

// What the worker shares with its owner's thread.  The worker holds it too,
// so a tick posted to the user-interface thread finds it after the worker
// object has gone.
struct TKitThreadedTimer::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;      // the worker is to end
    bool tickDone = true;   // the posted tick has run (or been skipped)
};

namespace {

using Clock = std::chrono::steady_clock;

// Threads of one process share their scheduling class but each has its own
// nice value: idle runs only when nothing else wants the processor, the
// others move the thread's nice value.  Raising needs rights this program
// usually lacks; the thread then keeps the normal priority.
void applyPriority(TKitThreadPriority priority)
{
    if (priority == tpIdle) {
        sched_param p{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &p);
        return;
    }
    static constexpr int delta[] = {0, 10, 5, 0, -5, -10, -15};
    const int d = delta[priority];
    if (d == 0)
        return;
    const id_t tid = id_t(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, tid, std::clamp(current + d, -20, 19));
}

// Sets the flag for the lifetime of the guard, also when a handler raises.
struct FlagGuard {
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

TKitThreadedTimer::TKitThreadedTimer(TKitHiTimer *Owner, quint32 Interval, TKitThreadPriority Priority)
    : interval_(Interval), shared_(std::make_shared<Shared>())
{
    thread_ = std::thread([owner = Owner, shared = shared_, interval = Interval, Priority] {
        applyPriority(Priority);
        const auto period = std::chrono::milliseconds(interval);
        auto due = Clock::now() + period;
        std::unique_lock lock(shared->mutex);
        for (;;) {
            if (shared->wake.wait_until(lock, due, [&] { return shared->stop; }))
                return;
            if (owner->enabled_ && !QCoreApplication::closingDown()) {
                if (owner->synchronize_) {
                    // Runs on the owner's thread; the worker waits for it, or
                    // until it is told to stop.  A tick still queued when the
                    // owner goes is dropped with it.
                    shared->tickDone = false;
                    lock.unlock();
                    QMetaObject::invokeMethod(
                        owner,
                        [owner, shared] {
                            struct Done {
                                Shared &s;
                                ~Done()
                                {
                                    {
                                        std::lock_guard l(s.mutex);
                                        s.tickDone = true;
                                    }
                                    s.wake.notify_all();
                                }
                            } done{*shared};
                            bool stopped;
                            {
                                std::lock_guard l(shared->mutex);
                                stopped = shared->stop;
                            }
                            if (!stopped)
                                owner->synchronizedTick();
                        },
                        Qt::QueuedConnection);
                    lock.lock();
                    shared->wake.wait(lock, [&] { return shared->stop || shared->tickDone; });
                } else {
                    lock.unlock();
                    try {
                        owner->DoTimer();
                    } catch (...) {
                        // Raised where the program's handler sees it.
                        QMetaObject::invokeMethod(
                            owner, [e = std::current_exception()] { std::rethrow_exception(e); },
                            Qt::QueuedConnection);
                    }
                    lock.lock();
                }
                if (shared->stop)
                    return;
            }
            // The next period counts from the last one; a late worker does
            // not make up for the periods it missed.
            const auto now = Clock::now();
            due += period;
            if (due <= now)
                due = now + period;
        }
    });
}

TKitThreadedTimer::~TKitThreadedTimer()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    if (!thread_.joinable())
        return;
    // A handler on the worker's own thread that rebuilt its timer: the
    // worker ends by itself once the handler returns.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

// ---------------------------------------------------------------------------
// TKitHiTimer

KIT_IMPLEMENT_CLASS(TKitHiTimer)

void TKitHiTimer::DeclareProperties(TKitClassBuilder<TKitHiTimer> &c)
{
    using T = TKitHiTimer;
    c.Boolean("Enabled", &T::Enabled, &T::SetEnabled).Default(false);
    c.Integer("Interval", &T::Interval, &T::SetInterval).Default(1000);
    c.Boolean("Synchronize", &T::Synchronize, &T::SetSynchronize).Default(true);
    c.Boolean("UseThread", &T::UseThread, &T::SetUseThread).Default(true);
    c.Enum("ThreadPriority", &T::ThreadPriority, &T::SetThreadPriority,
           {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"})
        .Default(tpNormal);
}

TKitHiTimer::TKitHiTimer(QObject *Owner) : TKitCustomComponent(Owner) {}

TKitHiTimer::~TKitHiTimer()
{
    Destroying();
    // The worker ends first: it may be inside OnTimer right now.
    stopAll();
    onTimer_ = nullptr;
    enabled_ = false;
}

template <class Field, class Value>
void TKitHiTimer::replaceAndRebuild(Field &field, Value value)
{
    if (field == value)
        return;
    // The worker may be reading the field: it ends before the field changes.
    stopAll();
    field = value;
    rebuild();
}

void TKitHiTimer::SetEnabled(bool Value)
{
    if (QThread::currentThread() == thread()) {
        replaceAndRebuild(enabled_, Value);
        return;
    }
    // From OnTimer on the worker thread: the worker sees the flag before its
    // next period, and the timer is built anew on its own thread.
    if (enabled_.exchange(Value) != Value)
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void TKitHiTimer::SetInterval(quint32 Value) { replaceAndRebuild(interval_, std::clamp(Value, PeriodMin, PeriodMax)); }

void TKitHiTimer::SetOnTimer(TKitNotifyEvent Value)
{
    stopAll();  // before the handler the worker may be calling changes
    onTimer_ = std::move(Value);
    rebuild();
}

void TKitHiTimer::SetUseThread(bool Value) { replaceAndRebuild(useThread_, Value); }

void TKitHiTimer::SetThreadPriority(TKitThreadPriority Value)
{
    if (priority_ == Value)
        return;
    priority_ = Value;
    if (useThread_)
        rebuild();
}

void TKitHiTimer::stopAll()
{
    thread_.reset();
    timer_.stop();
}

void TKitHiTimer::rebuild()
{
    stopAll();
    if (IsDesigning() || IsDestroying() || !enabled_ || !onTimer_)
        return;
    if (useThread_) {
        thread_ = std::make_unique<TKitThreadedTimer>(this, interval_, priority_);
        return;
    }
    timer_.start(int(interval_), Qt::PreciseTimer, this);
    if (!timer_.isActive())
        throw EKitOutOfResources(KitMessages::NoTimers());
}

void TKitHiTimer::DoTimer()
{
    if (!onTimer_)
        return;
    // The handler may replace itself.
    const TKitNotifyEvent handler = onTimer_;
    handler(this);
}

void TKitHiTimer::synchronizedTick()
{
    // A handler that pumps events must not meet its own next period.
    if (!enabled_ || inTimer_)
        return;
    FlagGuard guard(inTimer_);
    DoTimer();
}

void TKitHiTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer_.timerId()) {
        TKitCustomComponent::timerEvent(event);
        return;
    }
    synchronizedTick();
}
