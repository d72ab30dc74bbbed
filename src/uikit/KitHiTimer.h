#pragma once
// The kit's high-resolution timer for short periods (1 ms and up).
//
// With UseThread (the default) a worker thread, TKitThreadedTimer, keeps
// the beat: it sleeps until the next period is due and fires.  With
// Synchronize (the default) OnTimer then runs on the user-interface thread
// while the worker waits for it; without it OnTimer runs on the worker
// thread and must touch only what is safe from there.  Without UseThread a
// precise timer of the user-interface thread fires.  Either way the periods
// never pile up: a period that falls due while OnTimer still runs is
// dropped, and a late worker does not make up for missed periods.
//
// The properties are written on the user-interface thread; only Enabled
// may also be written by OnTimer on the worker thread.  Every change
// that rebuilds the timer, and the destructor, stop the worker and wait for
// it to end; a running OnTimer is let finish first.  After the destructor
// no tick comes any more.
//
//     TKitHiTimer t;
//     t.SetInterval(20);
//     t.SetOnTimer([](TKitPersistent *) { step(); });
//     t.SetEnabled(true);

#include "uikit/KitComponent.h"

#include <QBasicTimer>

#include <atomic>
#include <memory>
#include <thread>

class TKitHiTimer;

enum TKitThreadPriority : quint8 { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The worker of a TKitHiTimer in thread mode.  It starts when it is made
// and stops when it is destroyed: the destructor wakes it from its sleep
// and waits until it has ended.
class TKitThreadedTimer
{
public:
    TKitThreadedTimer(TKitHiTimer *Owner, quint32 Interval, TKitThreadPriority Priority);
    ~TKitThreadedTimer();
    TKitThreadedTimer(const TKitThreadedTimer &) = delete;
    TKitThreadedTimer &operator=(const TKitThreadedTimer &) = delete;

    // The period the worker keeps, in milliseconds.
    quint32 Interval() const { return interval_; }

    struct Shared;

private:
    quint32 interval_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

class TKitHiTimer : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitHiTimer, TKitCustomComponent)
public:
    explicit TKitHiTimer(QObject *Owner = nullptr);
    ~TKitHiTimer() override;

    static void DeclareProperties(TKitClassBuilder<TKitHiTimer> &c);

    // The bounds of Interval.
    static constexpr quint32 PeriodMin = 1;
    static constexpr quint32 PeriodMax = 1000000;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    quint32 Interval() const { return interval_; }
    // Kept between PeriodMin and PeriodMax.
    void SetInterval(quint32 Value);
    const TKitNotifyEvent &OnTimer() const { return onTimer_; }
    // Nothing runs while there is no handler.
    void SetOnTimer(TKitNotifyEvent Value);
    bool Synchronize() const { return synchronize_; }
    // Read by the worker at every period.
    void SetSynchronize(bool Value) { synchronize_ = Value; }
    bool UseThread() const { return useThread_; }
    void SetUseThread(bool Value);
    TKitThreadPriority ThreadPriority() const { return priority_; }
    // Idle and the lower priorities take effect; the higher ones only where
    // the system lets this program raise its threads.
    void SetThreadPriority(TKitThreadPriority Value);

    // The running worker in thread mode, else nullptr.
    const TKitThreadedTimer *Thread() const { return thread_.get(); }

protected:
    // Calls OnTimer with this timer as sender.
    virtual void DoTimer();
    void timerEvent(QTimerEvent *event) override;

private:
    friend class TKitThreadedTimer;
    template <class Field, class Value>
    void replaceAndRebuild(Field &field, Value value);
    void rebuild();
    void stopAll();
    // One period of the worker on the user-interface thread.
    void synchronizedTick();

    std::atomic<bool> enabled_{false};
    std::atomic<bool> synchronize_{true};
    quint32 interval_ = 1000;
    TKitNotifyEvent onTimer_;
    bool useThread_ = true;
    TKitThreadPriority priority_ = tpNormal;
    bool inTimer_ = false;
    QBasicTimer timer_;
    std::unique_ptr<TKitThreadedTimer> thread_;
};
