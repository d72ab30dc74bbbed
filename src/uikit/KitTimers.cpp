/*
 * A pool runs many timer entries from one QBasicTimer that ticks once per grain. A second timer
 * class runs either on its own QTimer or as an entry in the application's shared pool. The pool
 * owns its entries through items_, and each entry's destructor removes the entry from that vector,
 * so deleting an entry is the only way one leaves the pool. timerEvent blocks re-entry and calls
 * Tick, which fires each entry whose tick count divides the counter. A pooled TKitTimer keeps only
 * its identifier and looks its entry up through the application object on every change.
 */
#include "uikit/KitTimers.h"

#include "uikit/KitApplication.h"
#include "uikit/KitErrors.h"

#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// TKitTimerItem

TKitTimerItem::TKitTimerItem(TKitTimerPool *Pool) : pool_(Pool)
{
    if (!pool_)
        throw EKitInvalidOperation(QStringLiteral("TKitTimerItem: Invalid Owner or List"));
    // This uses the default interval of 1000 ms: with a grain of 50 it gives 20 ticks. Add
    // overwrites the value at once through assignInterval.
    ticks_ = std::max(1, interval_ / std::max<int>(1, pool_->minInterval_));
}

TKitTimerItem::~TKitTimerItem()
{
    auto &items = pool_->items_;
    // Erase-remove takes this entry out of the pool's list; Clear's loop depends on this to shrink
    // the list.
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void TKitTimerItem::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    fireCount_ = 0;
}

void TKitTimerItem::assignInterval(quint16 value)
{
    const quint16 grain = pool_->minInterval_;
    if (value == 0)
        value = grain;
    // Callers only pass 0 or multiples of at least one grain, so ticks_ is never below 1. Tick can
    // therefore use it as a divisor. Example: 150 with a grain of 50 gives 3.
    ticks_ = value / grain;
    interval_ = value;
    fireCount_ = 0;
}

void TKitTimerItem::SetInterval(quint16 Value)
{
    // A value that is not a multiple of the grain is silently ignored: with a grain of 50, 120
    // leaves the interval unchanged.
    if (Value == interval_ || Value % pool_->minInterval_ != 0)
        return;
    assignInterval(Value);
}

// ---------------------------------------------------------------------------
// TKitTimerPool

KIT_IMPLEMENT_CLASS(TKitTimerPool)

void TKitTimerPool::DeclareProperties(TKitClassBuilder<TKitTimerPool> &c)
{
    // The stored default matches the initial minInterval_.
    c.Integer("MinInterval", &TKitTimerPool::MinInterval, &TKitTimerPool::SetMinInterval).Default(1000);
}

TKitTimerPool::TKitTimerPool(QObject *Owner) : TKitCustomComponent(Owner) {}

TKitTimerPool *TKitTimerPool::CreateWithInterval(QObject *Owner, quint16 MinInterval)
{
    auto *pool = new TKitTimerPool(Owner);
    // A grain of 0 keeps the default of 1000, so minInterval_ is never 0 and the divisions by it
    // are defined.
    if (MinInterval > 0)
        pool->minInterval_ = MinInterval;
    return pool;
}

TKitTimerPool::~TKitTimerPool()
{
    Destroying();
    Clear();
}

void TKitTimerPool::SetMinInterval(quint16 Value)
{
    // Entries' ticks_ were derived from the grain when their interval was assigned and are not
    // recomputed here. That is why the grain is only taken while loading or designing.
    if (Value == 0 || !(IsLoading() || IsDesigning()))
        return;
    minInterval_ = Value;
}

int TKitTimerPool::Add(quint16 Ident, quint16 Interval, TKitNotifyEvent Handler)
{
    if (ItemById(Ident))
        throw EKitListError(KitMessages::ListIndexError());
    // With a grain of 50, 100 is accepted, while 30 (below the grain) and 120 (not a multiple)
    // raise.
    if (Interval < minInterval_ || Interval % minInterval_ != 0)
        throw EKitError(QStringLiteral("Interval not compatible with MinInterval property!"));
    auto *item = new TKitTimerItem(this);
    item->ident_ = Ident;
    items_.push_back(item);
    item->assignInterval(Interval);
    item->Event = std::move(Handler);
    // Running entries keep their phase: the master timer is started only
    // when it does not run yet.
    if (!active_) {
        try {
            // The new entry is enabled, so setActive starts the master timer. If starting fails,
            // deleting the entry removes it from items_ and leaves the pool as it was before Add.
            setActive(true);
        } catch (...) {
            delete item;
            throw;
        }
    }
    return int(items_.size()) - 1;
}

void TKitTimerPool::Remove(quint16 Ident)
{
    // removing_ makes a Tick that runs while an entry is being deleted return at once.
    removing_ = true;
    if (TKitTimerItem *item = ItemById(Ident)) {
        item->SetEnabled(false);
        item->Event = nullptr;
        delete item;
        if (items_.empty())
            setActive(false);
    }
    removing_ = false;
}

void TKitTimerPool::Clear()
{
    setActive(false);
    // Each delete shrinks items_ through the entry's destructor, so this loop ends.
    while (!items_.empty())
        delete items_.back();
}

TKitTimerItem *TKitTimerPool::ItemById(quint16 Ident) const
{
    for (TKitTimerItem *item : items_)
        if (item->ident_ == Ident)
            return item;
    return nullptr;
}

int TKitTimerPool::IndexOf(quint16 Ident) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->ident_ == Ident)
            return int(i);
    return -1;
}

int TKitTimerPool::EnabledCount() const
{
    return int(std::count_if(items_.begin(), items_.end(), [](const TKitTimerItem *i) { return i->enabled_; }));
}

void TKitTimerPool::setActive(bool on)
{
    if (IsDesigning())
        return;
    // The master timer is always stopped first, so an activation restarts the tick counter and the
    // common phase.
    active_ = false;
    master_.stop();
    // Without any enabled entry the pool stays inactive, even when on is true.
    if (on && EnabledCount() > 0) {
        master_.start(minInterval_, Qt::PreciseTimer, this);
        if (!master_.isActive())
            throw EKitOutOfResources(KitMessages::NoTimers());
        // The counter starts at 1. An entry of 1 tick fires on the first tick; an entry of 3 ticks
        // fires when the counter is 3, that is after three grains.
        tickCounter_ = 1;
        active_ = true;
    }
}

void TKitTimerPool::Tick()
{
    if (removing_)
        return;
    // Handlers may add and remove entries: walk the identifiers of this
    // tick and look each entry up again when its turn comes.
    std::vector<quint16> idents;
    idents.reserve(items_.size());
    for (const TKitTimerItem *item : items_)
        idents.push_back(item->ident_);
    for (quint16 ident : idents) {
        TKitTimerItem *item = ItemById(ident);
        // Entries removed by an earlier handler are not found and are skipped. Entries added
        // during this tick are not in idents and wait for the next tick.
        if (!item || !item->enabled_ || tickCounter_ % item->ticks_ != 0)
            continue;
        // At INT_MAX the fire count wraps to 0 instead of overflowing.
        item->fireCount_ = item->fireCount_ == INT_MAX ? 0 : item->fireCount_ + 1;
        if (item->Event) {
            // The handler is copied, so it may reset Event or delete its own entry while it runs.
            const TKitNotifyEvent handler = item->Event;
            handler(this);
        } else if (OnTimer) {
            const TKitTimerPoolEvent handler = OnTimer;
            handler(this, ident, item->fireCount_);
        }
    }
    // At INT_MAX the counter wraps to 0. Because 0 is a multiple of every tick count, every
    // enabled entry fires on that tick.
    tickCounter_ = tickCounter_ == INT_MAX ? 0 : tickCounter_ + 1;
}

void TKitTimerPool::timerEvent(QTimerEvent *event)
{
    // Timers other than the master timer go to the base class.
    if (event->timerId() != master_.timerId()) {
        TKitCustomComponent::timerEvent(event);
        return;
    }
    if (inTick_)
        return;  // a handler is pumping events
    // The guard clears inTick_ even when a handler throws.
    struct InTick {
        bool &flag;
        explicit InTick(bool &f) : flag(f) { flag = true; }
        ~InTick() { flag = false; }
    } guard(inTick_);
    // An exception of a handler passes on to the application's handler.
    Tick();
}

// ---------------------------------------------------------------------------
// TKitTimer

TKitTimer::TKitTimer(quint16 Interval, bool UseGlobalTimer, bool Enabled, TKitTimerEvent Handler)
    : OnTimer(std::move(Handler)), interval_(Interval), enabled_(Enabled), useGlobal_(UseGlobalTimer)
{
    setUp();
}

TKitTimer::~TKitTimer() { tearDown(); }

void TKitTimer::fire()
{
    if (!OnTimer)
        return;
    // The handler is copied, so it may replace OnTimer or destroy this timer while it runs.
    const TKitTimerEvent handler = OnTimer;
    handler(this);
}

void TKitTimer::updateWindowTimer()
{
    if (!timer_)
        return;
    // A window timer of 0 ms never fires.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}

void TKitTimer::tearDown()
{
    // The pool entry is silenced before it is removed. Even if the application object is gone and
    // the entry stays behind, it no longer calls fire on this object.
    if (poolId_ != 0) {
        if (TKitTimerItem *item = poolItem()) {
            item->SetEnabled(false);
            item->Event = nullptr;
        }
        if (KitApplication)
            KitApplication->RemovePoolTimer(poolId_);
        poolId_ = 0;
    }
    if (timer_) {
        timer_->stop();
        // Drops the timeout connection, so the lambda cannot call fire on this object again.
        timer_->disconnect();
        // Freed later when torn down from inside its own tick.
        if (*inTimer_)
            timer_->deleteLater();
        else
            delete timer_;
        timer_ = nullptr;
    }
}

void TKitTimer::setUp()
{
    tearDown();
    if (useGlobal_) {
        if (!KitApplication)
            throw EKitOutOfResources(KitMessages::NoTimers());
        const int grain = std::max<int>(1, KitApplication->TimerPool()->MinInterval());
        // The interval is rounded up to whole grains: with a grain of 50, 120 becomes 150. Above
        // 65535 it is capped at the largest multiple that fits in 16 bits: 65535 / 50 * 50 =
        // 65500.
        int rounded = (interval_ + grain - 1) / grain * grain;
        if (rounded > 0xFFFF)
            rounded = 0xFFFF / grain * grain;
        const quint16 id = KitApplication->AddPoolTimer(quint16(rounded), [this](TKitPersistent *) { fire(); });
        // An identifier of 0 means the application found no free pool slot.
        if (id == 0)
            throw EKitOutOfResources(KitMessages::NoTimers());
        poolId_ = id;
        // Pool entries start enabled, so the timer's own Enabled flag is applied here.
        if (TKitTimerItem *item = poolItem())
            item->SetEnabled(enabled_);
        return;
    }
    // The QTimer has no Qt parent; timer_ owns it until tearDown.
    timer_ = new QTimer;
    timer_->setTimerType(Qt::PreciseTimer);
    // The handler may free this timer: afterwards only the shared flag is
    // touched.
    QObject::connect(timer_, &QTimer::timeout, [this, flag = inTimer_] {
        *flag = true;
        struct Reset {
            std::shared_ptr<bool> flag;
            ~Reset() { *flag = false; }
        } reset{flag};
        // Reset clears the shared flag after fire returns or throws. The flag outlives this object
        // because the lambda holds its own shared_ptr.
        fire();
    });
    updateWindowTimer();
}

TKitTimerItem *TKitTimer::poolItem() const
{
    return poolId_ != 0 && KitApplication ? KitApplication->GetPoolItem(poolId_) : nullptr;
}

void TKitTimer::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    // While pooled, the entry carries the change. Otherwise the window timer is started or
    // stopped; with neither an entry nor a window timer, nothing happens.
    if (TKitTimerItem *item = poolItem())
        item->SetEnabled(Value);
    else
        updateWindowTimer();
}

void TKitTimer::SetInterval(quint16 Value)
{
    if (interval_ == Value)
        return;
    interval_ = Value;
    // The pool entry only accepts multiples of its grain; for other values the entry keeps its old
    // interval while interval_ changes.
    if (TKitTimerItem *item = poolItem())
        item->SetInterval(Value);
    else
        updateWindowTimer();
}

void TKitTimer::SetUseGlobalTimer(bool Value)
{
    if (useGlobal_ == Value)
        return;
    useGlobal_ = Value;
    // setUp tears the current timer down and builds the other kind.
    setUp();
}
