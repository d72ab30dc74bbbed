/*
 * Carries out the page host interface by passing each call on to one of the window's controllers.
 * The controllers are held as QPointer, and the part index as a plain pointer. The calls that
 * reach one of them check it first, so an absent or destroyed controller turns the call into
 * nothing, a null page, false or an empty folder. The settings and the language service are plain
 * references and must outlive the host. The FTP save is plugged in later with setFtpSave.
 */
#include "shell/WindowPageHost.h"

#include "base/Dialogs.h"
#include "editor/TEd_Child.h"
#include "language/LanguageService.h"
#include "shell/DocumentCommands.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/FoldJobController.h"
#include "shell/SidePanelController.h"
#include "shell/StatusBarController.h"
#include "shell/WindowParts.h"

TWindowPageHost::TWindowPageHost(QObject *parent, TSettingsStore &settings, TLanguageService &language,
                                 const TPageHostParts &parts)
    : QObject(parent), settings_(settings), language_(language), documents_(parts.documents),
      statusBar_(parts.statusBar), errors_(parts.errors), sidePanel_(parts.sidePanel), foldJobs_(parts.foldJobs),
      index_(parts.index)
{
    setObjectName(QStringLiteral("WindowPageHost"));
}

void TWindowPageHost::setFtpSave(std::function<bool(TEd_Child *)> save)
{
    ftpSave_ = std::move(save);
}

void TWindowPageHost::PageStatusChanged(TEd_Child *)
{
    if (statusBar_)
        statusBar_->Statusbar_AktExecute();
}

void TWindowPageHost::PageCaretMoved(TEd_Child *page, int line, int column)
{
    // Caret moves of a page in the background are ignored; only the active page's position is
    // shown.
    if (statusBar_ && ActivePage() == page)
        statusBar_->ShowCaretPos(line, column);
}

void TWindowPageHost::PageCaptionChanged(TEd_Child *page)
{
    if (documents_)
        documents_->updateTabCaption(page);
}

void TWindowPageHost::PageKeyReleased(TEd_Child *)
{
    if (statusBar_)
        statusBar_->UpdateLockKeyPanels();
}

void TWindowPageHost::AddErrorLine(const QString &text)
{
    if (errors_)
        errors_->addLine(text);
}

TEd_Child *TWindowPageHost::NewPage(const QString &caption)
{
    // Without a document controller no page can be made, and nullptr comes back.
    return documents_ ? documents_->NewChild(caption) : nullptr;
}

TEd_Child *TWindowPageHost::ActivePage() const
{
    return documents_ ? documents_->ActiveChild() : nullptr;
}

void TWindowPageHost::ActivatePage(TEd_Child *page)
{
    if (documents_)
        documents_->activate(page);
}

bool TWindowPageHost::IsFileOpen(const QString &fileName) const
{
    // A file counts as open when findPage finds a page for its name among all pages.
    return documents_ && DocumentCommands::findPage(documents_->Pages(), fileName) != nullptr;
}

void TWindowPageHost::PageClosing(TEd_Child *page)
{
    if (!documents_ || !statusBar_)
        return;
    // The no-page status shows only when every page other than the closing one is itself closing,
    // as when the last page closes or all close together; one page that stays open ends the check.
    for (TEd_Child *p : documents_->Pages()) {
        if (p != page && !p->isClosing())
            return;
    }
    statusBar_->ShowNoPageStatus();
}

QMenu *TWindowPageHost::PageContextMenu() const
{
    // The menu is looked up by name in the index on each call.
    return index_ ? index_->menu(QStringLiteral("EditFeldPopup")) : nullptr;
}

QString TWindowPageHost::StartFolder() const
{
    return sidePanel_ ? sidePanel_->browserDir() : QString();
}

bool TWindowPageHost::SaveToFTP(TEd_Child *page)
{
    if (ftpSave_)
        return ftpSave_(page);
    // FTP transfers are not available in this build: nothing is written and
    // the page stays as it is.
    Dialogs::error(page, FtpSaveFailedText(page));
    return false;
}

TSynUniSyn *TWindowPageHost::Highlighter() const
{
    return language_.highlighter();
}

void TWindowPageHost::RebuildSectionTree()
{
    if (sidePanel_)
        sidePanel_->BuildSectionTree();
}

void TWindowPageHost::ReindentPage(TEd_Child *page)
{
    if (foldJobs_)
        foldJobs_->ReindentPage(page);
}

bool TWindowPageHost::JobRunning() const
{
    // Without a job controller, no job counts as running.
    return foldJobs_ && foldJobs_->JobRunning();
}

void TWindowPageHost::JobStarted(TEd_Child *page, const TPageJob &job)
{
    if (foldJobs_)
        foldJobs_->JobStarted(page, job);
}

void TWindowPageHost::JobProgress(int index)
{
    if (foldJobs_)
        foldJobs_->JobProgress(index);
}

void TWindowPageHost::JobFinished(TEd_Child *page)
{
    if (foldJobs_)
        foldJobs_->JobFinished(page);
}

void TWindowPageHost::StopJob()
{
    if (foldJobs_)
        foldJobs_->StopJob();
}
