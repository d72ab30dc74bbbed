#pragma once
// Timers of the kit.
//
// TKitTimerPool drives many timer entries from one master timer whose
// period is the pool's grain (MinInterval).  Every entry's interval is a
// multiple of the grain; all entries fire in a common phase: an entry of k
// grains fires whenever the shared tick counter is a multiple of k.  The
// kit's application object owns the shared pool (50 ms grain).
//
// TKitTimer is the small timer the kit's components use: it runs on its own
// Qt timer or, with UseGlobalTimer, as an entry of the shared pool.

#include "uikit/KitComponent.h"

#include <QBasicTimer>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TKitTimerPool;

using TKitTimerPoolEvent = std::function<void(TKitTimerPool *Sender, quint16 Ident, int Counter)>;

// One entry of a pool; owned by the pool.
class TKitTimerItem
{
public:
    // Raises EKitInvalidOperation "TKitTimerItem: Invalid Owner or List"
    // without a pool.
    explicit TKitTimerItem(TKitTimerPool *Pool);
    ~TKitTimerItem();
    TKitTimerItem(const TKitTimerItem &) = delete;
    TKitTimerItem &operator=(const TKitTimerItem &) = delete;

    TKitTimerPool *Pool() const { return pool_; }
    quint16 Ident() const { return ident_; }

    bool Enabled() const { return enabled_; }
    // A change restarts the fire count.
    void SetEnabled(bool Value);

    quint16 Interval() const { return interval_; }
    // Ignored when unchanged or not a multiple of the pool's grain; 0 means
    // one grain.  Restarts the fire count.
    void SetInterval(quint16 Value);

    // The interval in grains.
    int Ticks() const { return ticks_; }
    int FireCount() const { return fireCount_; }

    // Called with the pool as sender when the entry fires; without it the
    // pool's OnTimer is called.
    TKitNotifyEvent Event;

private:
    friend class TKitTimerPool;
    void assignInterval(quint16 value);

    TKitTimerPool *pool_;
    quint16 ident_ = 0;
    bool enabled_ = true;
    quint16 interval_ = 1000;
    int ticks_ = 1;
    int fireCount_ = 0;
};

class TKitTimerPool : public TKitCustomComponent
{
    Q_OBJECT
    KIT_CLASS(TKitTimerPool, TKitCustomComponent)
public:
    explicit TKitTimerPool(QObject *Owner = nullptr);
    // A pool with the given grain.
    static TKitTimerPool *CreateWithInterval(QObject *Owner, quint16 MinInterval);
    ~TKitTimerPool() override;

    static void DeclareProperties(TKitClassBuilder<TKitTimerPool> &c);

    quint16 MinInterval() const { return minInterval_; }
    // Takes effect only while the pool is being read from a form (or
    // designed); a write at run time, and a grain of 0, are ignored.
    void SetMinInterval(quint16 Value);

    TKitTimerPoolEvent OnTimer;

    // Adds an entry and returns its list index.  A duplicate identifier
    // raises EKitListError "Listenindex überschreitet das Maximum (%d)"; an
    // interval below the grain or not a multiple of it raises EKitError
    // "Interval not compatible with MinInterval property!".  The first
    // entry starts the master timer; later ones join the running phase.
    int Add(quint16 Ident, quint16 Interval, TKitNotifyEvent Handler = {});
    // Removes an entry (an unknown identifier changes nothing); the last
    // one stops the master timer.
    void Remove(quint16 Ident);
    void Clear();

    TKitTimerItem *ItemById(quint16 Ident) const;
    int IndexOf(quint16 Ident) const;
    int Count() const { return int(items_.size()); }
    TKitTimerItem *Items(int Index) const { return items_.at(size_t(Index)); }
    int EnabledCount() const;

    bool Active() const { return active_; }
    int TickCounter() const { return tickCounter_; }

    // One tick of the master timer: every enabled entry whose interval in
    // grains divides the tick counter fires, in list order; then the
    // counter advances.  Entries added or removed by a handler take effect
    // from the next entry on; an entry added during the tick waits for the
    // next one.
    void Tick();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    friend class TKitTimerItem;
    void setActive(bool on);

    quint16 minInterval_ = 1000;
    std::vector<TKitTimerItem *> items_;
    QBasicTimer master_;
    bool active_ = false;
    bool inTick_ = false;
    bool removing_ = false;
    int tickCounter_ = 0;
};

class TKitTimer;
using TKitTimerEvent = std::function<void(TKitTimer *Sender)>;

class TKitTimer
{
public:
    // Raises EKitOutOfResources "Nicht genügend Timer verfügbar" when a
    // pooled timer finds no free pool slot, and the pool's errors.
    TKitTimer(quint16 Interval, bool UseGlobalTimer, bool Enabled, TKitTimerEvent Handler);
    ~TKitTimer();
    TKitTimer(const TKitTimer &) = delete;
    TKitTimer &operator=(const TKitTimer &) = delete;

    quint16 Interval() const { return interval_; }
    void SetInterval(quint16 Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool UseGlobalTimer() const { return useGlobal_; }
    // A change sets the timer up anew.
    void SetUseGlobalTimer(bool Value);
    // The pool identifier while pooled, else 0.
    quint16 PoolId() const { return poolId_; }

    // Called with the timer as sender.
    TKitTimerEvent OnTimer;

private:
    void setUp();
    void tearDown();
    void fire();
    void updateWindowTimer();
    TKitTimerItem *poolItem() const;

    quint16 interval_;
    bool enabled_;
    bool useGlobal_;
    quint16 poolId_ = 0;
    QTimer *timer_ = nullptr;
    std::shared_ptr<bool> inTimer_ = std::make_shared<bool>(false);
};
