#pragma once
// Run-time state of the main window's status bar and recovery copies
// (TForm1_Status.cpp, TForm1_Recovery.cpp), kept in one hidden child object
// of the main window.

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

};

// The state object of the main window (created on first use).
TStatusExitState *statusExitState(TForm1 *form);

// The pages as this part sees them.
TEd_Child *activePage(const TForm1 *form);
QList<TEd_Child *> allPages(const TForm1 *form);   // tab order
void closeAllPages(TForm1 *form);                  // last to first
