#pragma once
// Run-time state of the main window's status bar and recovery copies
// (TForm1_Status.cpp, TForm1_Recovery.cpp), kept in one hidden child object
// of the main window.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <limits>
#include <optional>

class QTimer;
class TForm1;
class TEd_Child;

class TStatusExitState : public QObject
{
    Q_OBJECT
public:
    explicit TStatusExitState(TForm1 *form);

    // Recovery snapshots of the pages.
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
    QHash<QObject *, PageSnapshot> snapshots;
};

// The state object of the main window (created on first use).
TStatusExitState *statusExitState(TForm1 *form);

// The pages as this part sees them.
TEd_Child *activePage(const TForm1 *form);
QList<TEd_Child *> allPages(const TForm1 *form);   // tab order
void closeAllPages(TForm1 *form);                  // last to first
