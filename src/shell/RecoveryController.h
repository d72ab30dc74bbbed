#pragma once
// Recovery copies: the text of every modified page is kept as a snapshot
// (CrashGuard's RecoveryStore) that the fatal-signal handler can write
// without touching any object.  Snapshots follow the typing at a pace that
// suits the page's size; a page that is saved or closed gives its slot
// back.

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <limits>

class TEd_Child;

class TRecoveryController : public QObject
{
    Q_OBJECT
public:
    // `pages` gives the open pages.
    TRecoveryController(QObject *parent, std::function<QList<TEd_Child *>()> pages);
    // Gives the slots of the pages still open back.
    ~TRecoveryController() override;

    // Takes a snapshot of a modified page when it changed since the last
    // one and the typing paused (`force`: at once); an unmodified page's
    // snapshot is emptied.
    void SnapshotPage(TEd_Child *page, bool force);
    // The same for every open page.
    void RefreshRecoveryCopies(bool force = false);
    // True while the page holds a slot (from its first snapshot until it
    // goes); the number of such pages.
    bool hasSlot(const TEd_Child *page) const;
    int slotCount() const { return int(snapshots_.size()); }

private:
    struct PageSnapshot {
        int slot = -1;
        bool dirty = true;
        bool held = false;  // a snapshot is stored in the slot
        qint64 takenAt = 0; // monotonic ms of the last snapshot
        qint64 size = 0;    // its size in bytes
        // Monotonic ms of the last change, and of the first one not yet in
        // a snapshot: snapshots wait for a pause in the typing.
        qint64 changedAt = std::numeric_limits<qint64>::min() / 2;
        qint64 dirtySince = 0;
    };
    std::function<QList<TEd_Child *>()> pages_;
    QHash<QObject *, PageSnapshot> snapshots_;
};
