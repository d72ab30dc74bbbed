#include "shell/FoldJobController.h"

#include "shell/ProgressPanelController.h"
#include "shell/SearchController.h"
#include "shell/TForm1.h"
#include "shell/CommandController.h"
#include "shell/ErrorListController.h"
#include "base/Strings.h"
#include "check/ScriptJobs.h"
#include "editor/FoldModel.h"
#include "editor/PageFolding.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

TFoldJobController::TFoldJobController(TForm1 *form, TSearchController *search)
    : QObject(form), f_(form), search_(search)
{
    setObjectName(QStringLiteral("FoldJobController"));
}

QString TFoldJobController::FirstLineOf(const QString &Text) const
{
    return ::FirstLineOf(Text);
}

void TFoldJobController::FaltenExecute()
{
    if (TEd_Child *p = f_->ActiveChild())
        p->FoldCurrent();
}

void TFoldJobController::EntfaltenExecute()
{
    if (TEd_Child *p = f_->ActiveChild())
        p->UnfoldCurrent();
}

void TFoldJobController::All_FaltenExecute()
{
    if (TEd_Child *p = f_->ActiveChild())
        p->FoldAll();
}

void TFoldJobController::All_EntfaltenExecute()
{
    if (TEd_Child *p = f_->ActiveChild())
        p->UnfoldAll();
}

void TFoldJobController::ScriptCheckExecute()
{
    CheckScript(f_->ActiveChild(), search_ ? search_->LastOptions() : TSearchOptions());
}

void TFoldJobController::ScriptSortExecute()
{
    SortScript(f_->ActiveChild());
}

void TFoldJobController::ReindentPage(TEd_Child *page)
{
    SortScript(page);
}

bool TFoldJobController::JobRunning() const
{
    return f_->progressPanel() && f_->progressPanel()->isShown();
}

void TFoldJobController::JobStarted(TEd_Child *page, const TPageJob &job)
{
    Q_UNUSED(page);
    TProgressPanelController *panel = f_->progressPanel();
    panel->showPanel();
    panel->setTitle(job.title);
    panel->setMaximum(qMax(0, job.lineCount - 1));
    panel->setPosition(0);
    if (job.clearsErrors)
        f_->errorList()->clear();
    panel->setAbortEnabled(job.abortable);
    job_ = job;
    jobActive_ = true;
    // The side panel, the tool bar and (for some jobs) the tab bar lock
    // through the command enabling.
    f_->commands()->updateActions();
}

void TFoldJobController::JobProgress(int index)
{
    f_->progressPanel()->setPosition(index);
    f_->progressPanel()->setLine(QStringLiteral("Noch %1 Zeilen").arg(job_.lineCount - index));
}

void TFoldJobController::JobFinished(TEd_Child *page)
{
    // "Abbrechen" holds the focus after a click: hand it back to the page
    // before the panel goes, or Qt passes it on to the next editor in the
    // focus chain and that editor's page comes to the front.
    TProgressPanelController *panel = f_->progressPanel();
    if (page && panel->holds(QApplication::focusWidget()))
        page->FocusEditor(Qt::OtherFocusReason);
    if (job_.abortOffAtEnd)
        panel->setAbortEnabled(false);
    panel->hidePanel();
    jobActive_ = false;
    job_.cancel.reset();
    f_->commands()->updateActions();
    f_->Statusbar_AktExecute();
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
