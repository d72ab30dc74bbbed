#include "shell/FoldJobController.h"

#include "check/ScriptJobs.h"
#include "editor/TEd_Child.h"
#include "shell/ErrorListController.h"
#include "shell/PageList.h"
#include "shell/ProgressPanelController.h"
#include "shell/SearchController.h"
#include "shell/StatusBarController.h"

#include <QApplication>

TFoldJobController::TFoldJobController(QObject *parent, TPageList &pages, TProgressPanelController &progress,
                                       TErrorListController *errors, TStatusBarController *statusBar,
                                       TSearchController *search)
    : QObject(parent), pages_(pages), progress_(progress), errors_(errors), statusBar_(statusBar), search_(search)
{
    setObjectName(QStringLiteral("FoldJobController"));
}

void TFoldJobController::ScriptCheckExecute()
{
    CheckScript(pages_.ActiveChild(), search_ ? search_->LastOptions() : TSearchOptions());
}

void TFoldJobController::ScriptSortExecute()
{
    SortScript(pages_.ActiveChild());
}

void TFoldJobController::ReindentPage(TEd_Child *page)
{
    SortScript(page);
}

bool TFoldJobController::JobRunning() const
{
    return progress_.isShown();
}

void TFoldJobController::JobStarted(TEd_Child *page, const TPageJob &job)
{
    Q_UNUSED(page);
    progress_.showPanel();
    progress_.setTitle(job.title);
    progress_.setMaximum(qMax(0, job.lineCount - 1));
    progress_.setPosition(0);
    if (job.clearsErrors && errors_)
        errors_->clear();
    progress_.setAbortEnabled(job.abortable);
    job_ = job;
    jobActive_ = true;
    // The side panel, the tool bar and (for some jobs) the tab bar lock
    // through the command enabling.
    emit locksChanged();
}

void TFoldJobController::JobProgress(int index)
{
    progress_.setPosition(index);
    progress_.setLine(QStringLiteral("Noch %1 Zeilen").arg(job_.lineCount - index));
}

void TFoldJobController::JobFinished(TEd_Child *page)
{
    // "Abbrechen" holds the focus after a click: hand it back to the page
    // before the panel goes, or Qt passes it on to the next editor in the
    // focus chain and that editor's page comes to the front.
    if (page && progress_.holds(QApplication::focusWidget()))
        page->FocusEditor(Qt::OtherFocusReason);
    if (job_.abortOffAtEnd)
        progress_.setAbortEnabled(false);
    progress_.hidePanel();
    jobActive_ = false;
    job_.cancel.reset();
    emit locksChanged();
    if (statusBar_)
        statusBar_->Statusbar_AktExecute();
}

void TFoldJobController::StopJob()
{
    if (jobActive_ && job_.cancel)
        job_.cancel->cancel();
}

bool TFoldJobController::JobLocksWindow() const
{
    return jobActive_;
}

bool TFoldJobController::JobLocksTabs() const
{
    return jobActive_ && job_.locksTabs;
}
