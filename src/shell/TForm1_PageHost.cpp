// What the pages need from the main window (TPageHost): status bar, error
// list, tabs, other pages, files, the highlighter and the section tree, and
// the progress panel of the long jobs.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"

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
    if (documents_)
        documents_->updateTabCaption(page);
}

void TForm1::PageKeyReleased(TEd_Child *)
{
    UpdateLockKeyPanels();
}

void TForm1::ActivatePage(TEd_Child *page)
{
    if (documents_)
        documents_->activate(page);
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

void TForm1::setFtpSave(std::function<bool(TEd_Child *)> save)
{
    ftpSave_ = std::move(save);
}

QMenu *TForm1::PageContextMenu() const
{
    return menu(QStringLiteral("EditFeldPopup"));
}

bool TForm1::SaveToFTP(TEd_Child *page)
{
    if (ftpSave_)
        return ftpSave_(page);
    // FTP transfers are not available in this build: nothing is written and
    // the page stays as it is.
    Dialogs::error(page, FtpSaveFailedText(page));
    return false;
}
