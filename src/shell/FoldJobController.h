#pragma once
// Folding and the long jobs: the folding commands on the active page, the
// script check and the re-indent, and the lock of the window while a job
// runs, with the window's progress panel (ProgressPanelController) showing.
// The main window's handlers forward here.

#include "editor/PageHost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class TEd_Child;
class TForm1;
class TSearchController;

class TFoldJobController : public QObject
{
    Q_OBJECT
public:
    // The search's last options go with the script check.
    TFoldJobController(TForm1 *form, TSearchController *search);

    QString FirstLineOf(const QString &Text) const;
    void FaltenExecute();
    void EntfaltenExecute();
    void All_FaltenExecute();
    void All_EntfaltenExecute();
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

private:
    TForm1 *f_;
    QPointer<TSearchController> search_;
    // The long job that runs, if any.
    bool jobActive_ = false;
    TPageJob job_;
};
