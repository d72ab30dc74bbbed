#pragma once
// Run-time state of the main window's status bar, error list, command
// enabling and exit handling (TForm1_Status.cpp, TForm1_Enabling.cpp,
// TForm1_Exit.cpp), kept in one hidden child object of the main window.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class TForm1;
class TEd_Child;

class TStatusExitState : public QObject
{
    Q_OBJECT
public:
    explicit TStatusExitState(TForm1 *form);

    QTimer *idle = nullptr;        // re-evaluates the command enabling
    bool clipboardHasText = false; // cached; refreshed on clipboard changes
    bool updatingActions = false;
    // Actions and widgets by name, looked up again when children come or go.
    QHash<QString, QPointer<QObject>> targets;
    bool targetsDirty = true;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Recovery snapshots of the pages.
    struct PageSnapshot {
        int slot = -1;
        bool dirty = true;
        bool held = false;  // a snapshot is stored in the slot
        qint64 takenAt = 0; // monotonic ms of the last snapshot
        qint64 size = 0;    // its size in bytes
    };
    QHash<QObject *, PageSnapshot> snapshots;
};

// The state object of the main window (created on first use).
TStatusExitState *statusExitState(TForm1 *form);

// The pages as this part sees them.
TEd_Child *activePage(const TForm1 *form);
QList<TEd_Child *> allPages(const TForm1 *form);   // tab order
void closeAllPages(TForm1 *form);                  // last to first
