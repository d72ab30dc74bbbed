/*
 * Runs the page area of the main window: a tab bar and an MDI area, kept in step, whose
 * sub-windows are TEd_Child pages. buildPageArea has to run before setupDocuments, which stores
 * the neighbouring controllers that the later calls reach through n_; most of them are used only
 * when they are set. The file commands act on ActiveChild, which looks at the selected tab first.
 * Signals from each page's document update its tab caption, the status bar, the error list, the
 * section tree and the recent-files list, and each change to that list rebuilds the reopen menu.
 */
#include "shell/DocumentController.h"

#include "language/FileListBox.h"
#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "base/Strings.h"
#include "base/TextCodec.h"
#include "editor/DocumentService.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/DocumentCommands.h"
#include "shell/MDITab.h"
#include "shell/ErrorListController.h"
#include "shell/ExitController.h"
#include "shell/SidePanelController.h"
#include "shell/StatusBarController.h"
#include "shell/WindowParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {
// Every new page's tab gets this same image index.
constexpr int kPageImageIndex = 42;
}

// The window is the parent, so Qt deletes the controller with it; index_ and settings_ are kept as
// references and must outlive it.
TDocumentController::TDocumentController(QWidget *window, TPartIndex &index, const TSettingsStore &settings)
    : QObject(window), window_(window), index_(index), settings_(settings)
{
    setObjectName(QStringLiteral("DocumentController"));
}

// The area is added after the tabs with stretch 1, so it takes the room the layout has left; both
// parts are registered in the part index.
void TDocumentController::buildPageArea(QBoxLayout *host)
{
    tabs_ = new TMDITab;
    host->addWidget(tabs_);
    area_ = new QMdiArea;
    area_->setObjectName(QStringLiteral("MdiArea"));
    area_->setAccessibleName(QStringLiteral("Seiten"));
    area_->setViewMode(QMdiArea::SubWindowView);
    host->addWidget(area_, 1);
    index_.addPart(tabs_);
    index_.addPart(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &TDocumentController::pageActivated);
    connect(tabs_, &QTabBar::currentChanged, this, &TDocumentController::currentTabChanged);
}

// Cuts the connections from every page document, the area and the tabs to this controller, and
// with a receiver also every signal from here, the area or the tabs to that receiver.
void TDocumentController::disconnectPages(QObject *receiver)
{
    for (QMdiSubWindow *w : windows()) {
        if (auto *page = qobject_cast<TEd_Child *>(w))
            page->Document()->disconnect(this);
    }
    if (area_)
        area_->disconnect(this);
    if (tabs_)
        tabs_->disconnect(this);
    if (receiver) {
        QObject::disconnect(this, nullptr, receiver, nullptr);
        if (area_)
            area_->disconnect(receiver);
        if (tabs_)
            tabs_->disconnect(receiver);
    }
}

void TDocumentController::setupDocuments(const Neighbours &neighbours)
{
    // tabs_ is used unchecked here, so buildPageArea must have run first.
    n_ = neighbours;
    tabs_->attach(window_, area_);
    tabs_->setPopupMenu(index_.menu(QStringLiteral("MDIPopUp")));

    // "Datei" > "Neu öffnen": the recent files, placed by the command table.
    reopenMenu_ = new QMenu(QStringLiteral("Neu öffnen"), window_);
    reopenMenu_->setObjectName(QStringLiteral("NeuOeffnen1"));
    index_.addPart(reopenMenu_);
}

TEd_Child *TDocumentController::NewChild(const QString &caption)
{
    // The page is parented to the page host before it joins the area, and its document is wired
    // before it is shown or given a tab.
    auto *page = new TEd_Child(n_.pageHost);
    watchDocument(page);
    area_->addSubWindow(page);
    page->SetUntitledName(caption);
    // The stored child state decides how each new page first shows.
    switch (settings_.current().ChildState) {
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
    tabs_->AddForm(page, kPageImageIndex);
    return page;
}

void TDocumentController::watchDocument(TEd_Child *page)
{
    // What becomes of a page's document shows in the window: its tab, the
    // status bar, the error list, and for a file read into it the recent
    // files and the section tree.
    TPageDocument *doc = page->Document();
    connect(doc, &TPageDocument::captionChanged, this, [this, page] { updateTabCaption(page); });
    connect(doc, &TPageDocument::statusChanged, this, [this] { refreshStatus(); });
    connect(doc, &TPageDocument::notice, this, [this](const QString &text) {
        if (n_.errors)
            n_.errors->addLine(text);
    });
    connect(doc, &TPageDocument::loaded, this, [this](const QString &path) {
        if (n_.sidePanel)
            n_.sidePanel->BuildSectionTree();
        addRecentFile(path);
    });
}

TEd_Child *TDocumentController::ActiveChild() const
{
    // Returns null before buildPageArea has run.
    if (!area_ || !tabs_)
        return nullptr;
    // The selected tab and the front child window are kept in step; the tab
    // is right even while the main window is hidden.
    TEd_Child *p = tabs_->Forms(tabs_->currentIndex());
    if (p && !p->isClosing())
        return p;
    // The area's current sub-window is used only when the tab gives no page or a page that is
    // closing.
    if (auto *w = qobject_cast<TEd_Child *>(area_->currentSubWindow())) {
        if (!w->isClosing())
            return w;
    }
    return nullptr;
}

QList<TEd_Child *> TDocumentController::Pages() const
{
    return tabs_ ? tabs_->forms() : QList<TEd_Child *>();
}

TEd_Child *TDocumentController::OpenPath(const QString &path)
{
    // A page already open for this file, matched as sameFileName does (case differences included),
    // is restored if minimized and brought to the front instead of opening a second copy.
    if (TEd_Child *open = DocumentCommands::findPage(Pages(), path)) {
        if (open->isMinimized())
            open->showNormal();
        area_->setActiveSubWindow(open);
        open->raise();
        return open;
    }
    // A QPointer becomes null if that page is deleted while the new one loads or closes.
    QPointer<TEd_Child> previous = ActiveChild();
    TEd_Child *page = NewChild(FilePart(path));
    // A failed load removes the new page again; the page is marked New before it closes.
    if (!TDocumentService::LoadFile(*page->Document(), path)) {
        // Nothing could be read: the empty page goes again, and the page
        // that was in front before comes back to the front.
        page->SetState(PageState::New);
        page->close();
        if (previous && previous != page) {
            area_->setActiveSubWindow(previous);
            previous->raise();
        }
        return nullptr;
    }
    return page;
}

// Entries store only their index; ReopenClick looks the path up in recentFiles_ when clicked, so
// the menu must be rebuilt after every change to the list. An empty list leaves the menu as it
// was.
void TDocumentController::BuildReopenMenu()
{
    if (recentFiles_.isEmpty() || !reopenMenu_)
        return;
    reopenMenu_->clear();
    for (int i = 0; i < recentFiles_.size(); ++i) {
        QAction *entry = reopenMenu_->addAction(FilePart(recentFiles_.at(i)));
        entry->setData(i);   // the entry's index
        entry->setToolTip(recentFiles_.at(i));
        connect(entry, &QAction::triggered, this, [this, entry] { ReopenClick(entry); });
    }
}

// The new page gets the name as both caption and file name.
void TDocumentController::Neue_SeiteExecute()
{
    TEd_Child *page = NewChild(QStringLiteral("unbekannt.scp"));
    page->SetFileName(QStringLiteral("unbekannt.scp"));
    // The page's activation ran before it became the active tab.
    refreshStatus();
}

void TDocumentController::Open_FileExecute()
{
    const QString path = Dialogs::openFile(window_, QStringLiteral("Vandor Script laden..."),
                                           n_.sidePanel ? n_.sidePanel->browserDir() : QString(),
                                           TDocumentService::FileFilter());
    if (path.isEmpty())
        return;
    // A path from the dialog that no longer exists gets an error box and opens nothing.
    if (!QFileInfo::exists(path)) {
        Dialogs::messageBox(window_, Dialogs::Kind::Error,
                            QStringLiteral("Die Datei konnte unter dem angegebenen Pfad nicht gefunden werden\n")
                                + path,
                            Dialogs::Cancel);
        return;
    }
    OpenPath(path);
}

void TDocumentController::Save_FileExecute()
{
    if (TEd_Child *p = ActiveChild())
        TDocumentService::Save(*p->Document());
}

void TDocumentController::SaveAs_FileExecute()
{
    if (TEd_Child *p = ActiveChild())
        TDocumentService::SaveAs(*p->Document());
}

// Deferred deletions and pending events are flushed so that the closed page has left the tabs
// before FormCount is read; the section tree is cleared only when no page is left.
void TDocumentController::Close_SeiteExecute()
{
    TEd_Child *p = ActiveChild();
    if (!p)
        return;
    p->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (tabs_->FormCount() == 0)
        clearSectionTree();
}

// Empties the active page and then refreshes the status bar and the section tree.
void TDocumentController::Clear_SeiteExecute()
{
    TEd_Child *p = ActiveChild();
    if (!p)
        return;
    p->Clear();
    refreshStatus();
    clearSectionTree();
}

// With fewer than two pages nothing happens. askSaveAll gets the kept page; if it refuses, no page
// closes.
void TDocumentController::Close_all_ausser_ak_DateiExecute()
{
    if (tabs_->FormCount() < 2)
        return;
    if (!askSaveAll(tabs_->Forms(tabs_->TabIndex())))
        return;
    const int keep = tabs_->TabIndex();
    const int n = tabs_->FormCount();
    for (int i = 0; i < n; ++i) {
        if (i == keep)
            continue;
        if (TEd_Child *p = tabs_->Forms(i))
            p->close();
    }
}

// A null page means askSaveAll asks about every page; if it refuses, everything stays open.
void TDocumentController::Close_All_sidesExecute()
{
    if (!askSaveAll(nullptr))
        return;
    tabs_->CloseAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    clearSectionTree();
}

void TDocumentController::setupFileBrowser()
{
    fileListPopup_ = new QMenu(window_);
    fileListPopup_->setObjectName(QStringLiteral("FileListPopup"));
    index_.addPart(fileListPopup_);
    if (n_.sidePanel)
        n_.sidePanel->setFileListMenu(fileListPopup_);
}

// A null entry gives index -1, and QStringList::value returns an empty string for any index out of
// range (for example index 5 in a list of three), so nothing happens. A path that is no longer a
// file gets an error message.
void TDocumentController::ReopenClick(QAction *entry)
{
    const int i = entry ? entry->data().toInt() : -1;
    const QString path = recentFiles_.value(i);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        Dialogs::error(window_, QStringLiteral("%1 nicht gefunden!").arg(path));
        return;
    }
    OpenPath(path);
}

void TDocumentController::refreshStatus()
{
    if (n_.statusBar)
        n_.statusBar->Statusbar_AktExecute();
}

void TDocumentController::clearSectionTree()
{
    if (n_.sidePanel)
        n_.sidePanel->ClearSectionTree();
}

// Without an exit controller this counts as agreement.
bool TDocumentController::askSaveAll(TEd_Child *keep)
{
    return !n_.exit || n_.exit->askSaveAll(keep);
}

int TDocumentController::tabIndex() const
{
    return tabs_ ? tabs_->currentIndex() : -1;
}

int TDocumentController::tabCount() const
{
    return tabs_ ? tabs_->count() : 0;
}

TEd_Child *TDocumentController::pageAt(int tab) const
{
    return tabs_ ? tabs_->Forms(tab) : nullptr;
}

// The tab is looked up by page, so its position in the bar does not matter.
void TDocumentController::updateTabCaption(TEd_Child *page)
{
    if (tabs_ && page)
        tabs_->SetTabCaption(tabs_->indexOfForm(page), page->Caption());
}

// Nothing happens when the page is already active.
void TDocumentController::activate(TEd_Child *page)
{
    if (page && area_ && area_->activeSubWindow() != page)
        area_->setActiveSubWindow(page);
}

// The sub-windows come in creation order, not in tab order.
QList<QMdiSubWindow *> TDocumentController::windows() const
{
    return area_ ? area_->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow *>();
}

void TDocumentController::closeAll()
{
    if (tabs_)
        tabs_->CloseAll();
}

// Replaces the whole list, then rebuilds the menu from it.
void TDocumentController::setRecentFiles(const QStringList &paths)
{
    recentFiles_ = paths;
    BuildReopenMenu();
}

// The path goes first and the list is capped at ten; an equal entry stays, so opening one file
// twice lists it twice.
void TDocumentController::addRecentFile(const QString &path)
{
    DocumentCommands::addRecent(recentFiles_, path);
    BuildReopenMenu();
}
