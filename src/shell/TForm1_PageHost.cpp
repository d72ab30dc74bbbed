// What the pages need from the main window (TPageHost): status bar, error
// list, tabs, other pages, files, the highlighter and the section tree, and
// the progress panel of the long jobs.

#include "shell/TForm1.h"

#include "base/Dialogs.h"
#include "check/ScriptJobs.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/DocumentCommands.h"
#include "shell/MDITab.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>

void TForm1::PageStatusChanged(TEd_Child *)
{
    Statusbar_AktExecute();
}

void TForm1::PageCaretMoved(TEd_Child *page, int line, int column)
{
    if (ActiveChild() == page)
        ShowCaretPos(line, column);
}

void TForm1::PageCaptionChanged(TEd_Child *page)
{
    if (MDITab1)
        MDITab1->SetTabCaption(MDITab1->indexOfForm(page), page->Caption());
}

void TForm1::PageKeyReleased(TEd_Child *)
{
    UpdateLockKeyPanels();
}

void TForm1::AddErrorLine(const QString &text)
{
    ErrLog->addItem(text);
}

void TForm1::ActivatePage(TEd_Child *page)
{
    if (page && MdiArea->activeSubWindow() != page)
        MdiArea->setActiveSubWindow(page);
}

bool TForm1::IsFileOpen(const QString &fileName) const
{
    return DocumentCommands::findPage(Pages(), fileName) != nullptr;
}

void TForm1::PageClosing(TEd_Child *page)
{
    for (TEd_Child *p : Pages()) {
        if (p != page && !p->isClosing())
            return;
    }
    ShowNoPageStatus();
}

void TForm1::AddRecentFile(const QString &path)
{
    DocumentCommands::addRecent(RecentFiles, path);
    BuildReopenMenu();
}

bool TForm1::SaveToFTP(TEd_Child *page)
{
    if (FtpSave)
        return FtpSave(page);
    // FTP transfers are not available in this build: nothing is written and
    // the page stays as it is.
    Dialogs::error(page, FtpSaveFailedText(page));
    return false;
}

void TForm1::ReindentPage(TEd_Child *page)
{
    SortScript(page);
}

// --- long jobs ---------------------------------------------------------------

bool TForm1::JobRunning() const
{
    return StartPanel && StartPanel->isVisibleTo(this);
}

void TForm1::JobStarted(TEd_Child *, const TPageJob &job)
{
    StartPanel->show();
    StartPanel->raise();
    SText1->setText(job.title);
    PBar1->setMinimum(0);
    PBar1->setMaximum(qMax(0, job.lineCount - 1));
    PBar1->setValue(0);
    if (job.clearsErrors)
        ErrLog->clear();
    Button1->setEnabled(job.abortable);
    job_ = job;
    jobActive_ = true;
    // The side panel, the tool bar and (for some jobs) the tab bar lock
    // through the command enabling.
    UpdateActions();
}

void TForm1::JobProgress(int index)
{
    PBar1->setValue(index);
    Label3->setText(QStringLiteral("Noch %1 Zeilen").arg(job_.lineCount - index));
}

void TForm1::JobFinished(TEd_Child *page)
{
    // "Abbrechen" holds the focus after a click: hand it back to the page
    // before the panel goes, or Qt passes it on to the next editor in the
    // focus chain and that editor's page comes to the front.
    if (page && StartPanel->isAncestorOf(QApplication::focusWidget()))
        page->SynEdit1->setFocus(Qt::OtherFocusReason);
    if (job_.abortOffAtEnd)
        Button1->setEnabled(false);
    StartPanel->hide();
    jobActive_ = false;
    UpdateActions();
    Statusbar_AktExecute();
}
