/*
 * Serves the FTP dialog's requests against the main window: finding, opening and marking pages of
 * FTP origin, writing the active page to a local path, and driving the window's progress panel.
 * Transfer progress runs as a page job through the window's page host, so the window stays locked
 * from showProgress until hideProgress. CreateFTPForm wires the dialog, this host and the window's
 * FTP save together.
 */
#include "shell/FtpPageHost.h"

#include "base/AppPaths.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "ftp/TFTPForm.h"
#include "shell/ProgressPanelController.h"
#include "shell/DocumentController.h"
#include "shell/SidePanelController.h"
#include "shell/StatusBarController.h"
#include "shell/TForm1.h"
#include "shell/WindowPageHost.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

FtpPageOrigin FtpOriginOf(const TEd_Child *page)
{
    // The remote name is the page's current file name; the login and folder come from its
    // document.
    const TFtpLogin &l = page->Document()->Ftp;
    return {l.Host, l.Port, l.User, l.Password, l.Dir, page->FileName()};
}

void SetFtpOrigin(TEd_Child *page, const FtpPageOrigin &origin)
{
    TPageDocument *doc = page->Document();
    doc->Ftp = {origin.user, origin.password, origin.host, origin.dir, origin.port};
    // Saved is set last, so text just read or just sent does not count as changed.
    doc->SetOrigin(PageOrigin::FTP);
    doc->SetFileName(origin.name);
    doc->SetState(PageState::Saved);
}

TFtpPageHost::TFtpPageHost(TForm1 *form) : QObject(form), f_(form)
{
    setObjectName(QStringLiteral("FtpPageHost"));
}

QString TFtpPageHost::programDir() const
{
    return AppPaths::programDir();
}

bool TFtpPageHost::activateFtpPage(const FtpPageOrigin &origin)
{
    for (TEd_Child *p : f_->Pages()) {
        // The first match wins; pages already closing are skipped, so none is brought forward on
        // its way out.
        if (!p->isClosing() && p->Origin() == PageOrigin::FTP && FtpOriginOf(p).sameFile(origin)) {
            f_->documents()->activate(p);
            return true;
        }
    }
    return false;
}

void TFtpPageHost::openFtpPage(const FtpPageOrigin &origin, const QString &path)
{
    TEd_Child *page = f_->NewChild(origin.name);
    if (!page)
        return;
    if (!TDocumentService::ReadText(*page->Document(), path)) {
        // A failed read closes the page just created, so no page is left behind.
        page->close();
        return;
    }
    // Set after the read, so the origin, name and state given here override whatever the read left
    // in the document.
    SetFtpOrigin(page, origin);
    f_->documents()->activate(page);
    f_->statusBar()->Statusbar_AktExecute();
    f_->sidePanel()->BuildSectionTree();
}

bool TFtpPageHost::writeActivePage(const QString &path)
{
    TEd_Child *page = f_->ActiveChild();
    // A page a job works on is left alone, as its own save does.
    if (!page || page->Document()->IsReadOnly())
        return false;
    return TDocumentService::WriteTo(*page->Document(), path, false);
}

QString TFtpPageHost::activePageFileName() const
{
    TEd_Child *page = f_->ActiveChild();
    return page ? page->FileName() : QString();
}

void TFtpPageHost::activePageUploaded(const FtpPageOrigin &origin)
{
    if (TEd_Child *page = f_->ActiveChild())
        SetFtpOrigin(page, origin);
}

void TFtpPageHost::showProgress(const QString &title, const QString &line)
{
    TPageJob job;
    job.title = title;
    job.abortable = true;
    // Outside SavePage saving_ is null, and JobFinished then hands no focus back to a page.
    f_->pageHost()->JobStarted(saving_, job);
    f_->progressPanel()->setLine(line);
    f_->progressPanel()->setPosition(0);
    // "Abbrechen" stops the upload; the save then counts as failed.
    if (dialog_)
        abort_ = connect(f_->progressPanel(), &TProgressPanelController::abortClicked, dialog_.data(), &TFTPForm::Abort);
}

void TFtpPageHost::setProgressMaximum(qint64 maximum)
{
    // The panel takes an int: a size of 5 000 000 000 bytes becomes INT_MAX, and a negative one
    // becomes 0.
    f_->progressPanel()->setMaximum(int(std::clamp<qint64>(maximum, 0, INT_MAX)));
}

void TFtpPageHost::setProgressPosition(qint64 position)
{
    // Clamped to the panel's current maximum, so setProgressMaximum must come first.
    f_->progressPanel()->setPosition(int(std::clamp<qint64>(position, 0, f_->progressPanel()->maximum())));
}

void TFtpPageHost::hideProgress()
{
    // Drops the abort link before the job ends, so a later click no longer reaches the dialog.
    disconnect(abort_);
    f_->pageHost()->JobFinished(saving_);
}

void TFtpPageHost::refreshStatusBar()
{
    f_->statusBar()->Statusbar_AktExecute();
}

QWidget *TFtpPageHost::dialogParent() const
{
    return f_;
}

bool TFtpPageHost::SavePage(TEd_Child *page)
{
    if (!dialog_ || !page)
        return false;
    // saving_ names the page only while SaveToFTP runs, for the progress calls made meanwhile.
    saving_ = page;
    // The page writes its text itself: folds put back, its own encoding.
    const bool sent =
        dialog_->SaveToFTP(FtpOriginOf(page), [page](const QString &path) {
        return TDocumentService::WriteTo(*page->Document(), path, false);
    });
    saving_ = nullptr;
    return sent;
}

TFTPForm *CreateFTPForm(TForm1 *form)
{
    auto *host = new TFtpPageHost(form);
    auto *dialog = new TFTPForm(form->settingsStore(), form, host);
    host->setDialog(dialog);
    form->pageHost()->setFtpSave([host](TEd_Child *page) { return host->SavePage(page); });
    return dialog;
}
