#pragma once
// The long jobs on a page: the script check and the re-indent, and the lock
// of the window while a job runs, with the window's progress panel
// (ProgressPanelController) showing.  The folding commands act on the
// active page directly (CommandTable.cpp).

#include "editor/PageHost.h"

#include <QObject>
#include <QPointer>

class TEd_Child;
class TErrorListController;
class TPageList;
class TProgressPanelController;
class TSearchController;
class TStatusBarController;

class TFoldJobController : public QObject
{
    Q_OBJECT
public:
    // The jobs run on the active page of `pages` and show on `progress`; a
    // script check empties `errors` first and counts "[EOF]" with the
    // search's last options; the status bar shows the page's state at the
    // end.  `errors`, `statusBar` and `search` may be null.
    TFoldJobController(QObject *parent, TPageList &pages, TProgressPanelController &progress,
                       TErrorListController *errors, TStatusBarController *statusBar, TSearchController *search);

    void ScriptCheckExecute();
    void ScriptSortExecute();
    void ReindentPage(TEd_Child *page);
    bool JobRunning() const;
    void JobStarted(TEd_Child *page, const TPageJob &job);
    void JobProgress(int index);
    void JobFinished(TEd_Child *page);
    void StopJob();
    bool JobLocksWindow() const;
    bool JobLocksTabs() const;

signals:
    // A job began or ended: what it locks changed (the command enabling
    // follows at once).
    void locksChanged();

private:
    TPageList &pages_;
    TProgressPanelController &progress_;
    QPointer<TErrorListController> errors_;
    QPointer<TStatusBarController> statusBar_;
    QPointer<TSearchController> search_;
    // The long job that runs, if any.
    bool jobActive_ = false;
    TPageJob job_;
};
