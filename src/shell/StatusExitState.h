#pragma once
// Run-time state of the main window's status bar, error list, command
// enabling and exit handling (TForm1_Status.cpp, TForm1_Enabling.cpp,
// TForm1_Exit.cpp), kept in one hidden child object of the main window.

#include "shell/CommandEnabling.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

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
    bool actionUpdatePending = false;  // one update is queued for the next turn
    bool editorCheckPending = false;   // a look at the page's inputs is queued
    quint64 enablingPasses = 0;        // how often the enabling ran (for tests)
    bool lastHasSelection = false;     // what the last update saw
    // The situation of the last update and the states worked out for it.
    std::optional<CommandContext> lastSituation;
    CommandStates lastStates;
    // Actions and widgets by name; a name whose object went is looked up
    // again, a missing one when children came or went (targetsDirty).
    struct Target {
        QPointer<QObject> object;
        bool found = false;
    };
    QHash<QString, Target> targets;
    bool targetsDirty = true;
    // What the enabling knows of the active page's caret line, valid while
    // page, line, text and folds stay the same.
    struct CaretLine {
        QPointer<QObject> page;
        int line = -1;
        quint64 textVersion = 0;
        int foldCount = -1;
        bool header = false;
        bool folded = false;
    } caretLine;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The state object of the main window (created on first use).
TStatusExitState *statusExitState(TForm1 *form);

// The pages as this part sees them.
TEd_Child *activePage(const TForm1 *form);
QList<TEd_Child *> allPages(const TForm1 *form);   // tab order
void closeAllPages(TForm1 *form);                  // last to first
