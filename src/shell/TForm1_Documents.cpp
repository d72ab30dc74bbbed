// Pages and the document commands of the main window: new, open, save,
// save as, clear and close pages; the file browser's double-click; the
// recent-files list's additions.

#include "base/Paths.h"
#include "shell/TForm1.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/TextCodec.h"
#include "shell/DocumentCommands.h"
#include "base/Dialogs.h"
#include "shell/MDITab.h"
#include "base/Settings.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace {
// Image index that every page's tab gets when NewChild adds it to MDITab1.
constexpr int kPageImageIndex = 42;
}

// Must run before any page is made: NewChild adds its tabs to MDITab1, which only here is attached
// to the MDI area and given the tab pop-up menu.
void TForm1::setupDocuments()
{
    MDITab1->attach(this, MdiArea);
    MDITab1->setPopupMenu(MDIPopUp);

    // "Datei" > "Neu öffnen": the recent files, placed by the command table.
    NeuOeffnen1 = new QMenu(QStringLiteral("Neu öffnen"), this);
    // The recent-files submenu is given an object name, so that code looking it up by name can
    // find it.
    NeuOeffnen1->setObjectName(QStringLiteral("NeuOeffnen1"));

    connect(JvFileListBox1, &QAbstractItemView::doubleClicked, this, [this] { JvFileListBox1DblClick(); });
}

// --- pages -------------------------------------------------------------------

TEd_Child *TForm1::NewChild(const QString &caption)
{
    // The page joins the MDI area before it is shown and gets its tab last; the window state comes
    // from Settings.ChildState, whose three states each have a case.
    auto *page = new TEd_Child(this);
    MdiArea->addSubWindow(page);
    page->SetUntitledName(caption);
    switch (Settings.ChildState) {
    case TWindowState::wsMaximized:
        page->showMaximized();
        break;
    case TWindowState::wsMinimized:
        page->showMinimized();
        break;
    case TWindowState::wsNormal:
        page->show();
        break;
    }
    MDITab1->AddForm(page, kPageImageIndex);
    return page;
}

TEd_Child *TForm1::ActiveChild() const
{
    // Without the area or the tab bar there is no page; otherwise the selected tab wins and the
    // area's front window is the fallback, and a page that is closing is never returned.
    if (!MdiArea || !MDITab1)
        return nullptr;
    // The selected tab and the front child window are kept in step; the tab
    // is right even while the main window is hidden.
    TEd_Child *p = MDITab1->Forms(MDITab1->currentIndex());
    if (p && !p->isClosing())
        return p;
    if (auto *w = qobject_cast<TEd_Child *>(MdiArea->currentSubWindow())) {
        if (!w->isClosing())
            return w;
    }
    return nullptr;
}

QList<TEd_Child *> TForm1::Pages() const
{
    return MDITab1 ? MDITab1->forms() : QList<TEd_Child *>();
}

TEd_Child *TForm1::OpenPath(const QString &path)
{
    // A path already open is not loaded twice: its page is restored if minimized, brought to the
    // front and returned.
    if (TEd_Child *open = DocumentCommands::findPage(Pages(), path)) {
        if (open->isMinimized())
            open->showNormal();
        MdiArea->setActiveSubWindow(open);
        open->raise();
        return open;
    }
    // QPointer turns null if the earlier page is deleted while the new one loads or closes, so the
    // check below never touches a deleted page.
    QPointer<TEd_Child> previous = ActiveChild();
    TEd_Child *page = NewChild(FilePart(path));
    if (!page->LoadFile(path)) {
        // Nothing could be read: the empty page goes again, and the page
        // that was in front before comes back to the front.
        page->SetState(PageState::New);
        page->close();
        if (previous && previous != page) {
            MdiArea->setActiveSubWindow(previous);
            previous->raise();
        }
        return nullptr;
    }
    return page;
}

void TForm1::BuildReopenMenu()
{
    // An empty list leaves the submenu's old entries in place rather than clearing it.
    if (RecentFiles.isEmpty() || !NeuOeffnen1)
        return;
    NeuOeffnen1->clear();
    for (int i = 0; i < RecentFiles.size(); ++i) {
        QAction *entry = NeuOeffnen1->addAction(FilePart(RecentFiles.at(i)));
        entry->setData(i);   // the entry's index
        entry->setToolTip(RecentFiles.at(i));
        // The entry itself is captured, so ReopenClick can read the index stored in its data.
        connect(entry, &QAction::triggered, this, [this, entry] { ReopenClick(entry); });
    }
}

// --- commands ----------------------------------------------------------------

void TForm1::Neue_SeiteExecute()
{
    // The caption and the file name are both set to the same default name.
    TEd_Child *page = NewChild(QStringLiteral("unbekannt.scp"));
    page->SetFileName(QStringLiteral("unbekannt.scp"));
    // The page's activation ran before it became the active tab.
    Statusbar_AktExecute();
}

void TForm1::Open_FileExecute()
{
    const QString path = Dialogs::openFile(this, QStringLiteral("Vandor Script laden..."), browserDir(),
                                           TEd_Child::fileFilter());
    // An empty path from the dialog ends the command without a message.
    if (path.isEmpty())
        return;
    // A path that does not exist gives an error box and no page is made.
    if (!QFileInfo::exists(path)) {
        Dialogs::messageBox(this, Dialogs::Kind::Error,
                            QStringLiteral("Die Datei konnte unter dem angegebenen Pfad nicht gefunden werden\n")
                                + path,
                            Dialogs::Cancel);
        return;
    }
    OpenPath(path);
}

void TForm1::JvFileListBox1DblClick()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString path = FileModel->filePath(idx);
    // Folders and entries without a path open nothing.
    if (path.isEmpty() || FileModel->isDir(idx))
        return;
    OpenPath(path);
}

void TForm1::Save_FileExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->Save();
}

void TForm1::SaveAs_FileExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SaveAs();
}

void TForm1::Close_SeiteExecute()
{
    TEd_Child *p = ActiveChild();
    if (!p)
        return;
    p->close();
    // Posted deletions are run and the queue handled before the count is read, so the count below
    // is taken after the close's queued work has run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // The section tree is emptied only when the last page has gone.
    if (MDITab1->FormCount() == 0)
        DocumentCommands::clearSectionTree(this);
}

void TForm1::Clear_SeiteExecute()
{
    TEd_Child *p = ActiveChild();
    if (!p)
        return;
    p->Clear();
    Statusbar_AktExecute();
    DocumentCommands::clearSectionTree(this);
}

void TForm1::Close_all_ausser_ak_DateiExecute()
{
    // With fewer than two pages there is nothing to close.
    if (MDITab1->FormCount() < 2)
        return;
    if (!AskSaveAll(MDITab1->Forms(MDITab1->TabIndex())))
        return;
    // The kept index and the count are read once, before any page closes.
    const int keep = MDITab1->TabIndex();
    const int n = MDITab1->FormCount();
    for (int i = 0; i < n; ++i) {
        if (i == keep)
            continue;
        if (TEd_Child *p = MDITab1->Forms(i))
            p->close();
    }
}

void TForm1::Close_All_sidesExecute()
{
    if (!AskSaveAll())
        return;
    // One save question covers all pages; when it is declined nothing closes and the section tree
    // stays.
    MDITab1->CloseAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    DocumentCommands::clearSectionTree(this);
}
