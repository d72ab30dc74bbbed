#pragma once
// The documents and their saving: pages made, found, opened, saved, cleared and
// closed; the recent-files list and its menu.  It owns the pages' area
// ("MdiArea") with its tab bar ("MDITab1"), the menu "Neu öffnen"
// ("NeuOeffnen1") and the file browser's pop-up ("FileListPopup", which the
// side panel's file list shows).  It is the window's list of pages
// (TPageList) for the parts that act on the active page.

#include "shell/MDITab.h"
#include "shell/PageList.h"

#include <QList>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QBoxLayout;
class QMdiSubWindow;
class QMenu;
class TEd_Child;
class TErrorListController;
class TExitController;
class TPageHost;
class TPartIndex;
class TSettingsStore;
class TSidePanelController;
class TStatusBarController;

class TDocumentController : public QObject, public TPageList
{
    Q_OBJECT
public:
    // The documents of `window` (the dialogs' parent); their parts enter
    // `index`; new pages open in the window state the settings keep.
    TDocumentController(QWidget *window, TPartIndex &index, const TSettingsStore &settings);

    // The neighbours the documents work with, once they exist.
    struct Neighbours {
        TPageHost *pageHost = nullptr;             // every page's host
        TSidePanelController *sidePanel = nullptr; // the open dialog's folder, the section tree
        TStatusBarController *statusBar = nullptr; // shows a changed page's state
        TErrorListController *errors = nullptr;    // takes what a page's document notes
        TExitController *exit = nullptr;           // the save questions of the close commands
    };

    // Makes the tab bar and below it the pages' area, in the layout given.
    void buildPageArea(QBoxLayout *host);
    void setupDocuments(const Neighbours &neighbours);
    TEd_Child *NewChild(const QString &caption);
    TEd_Child *ActiveChild() const override;
    QList<TEd_Child *> Pages() const override;
    TEd_Child *OpenPath(const QString &path);
    void BuildReopenMenu();
    void Neue_SeiteExecute();
    void Open_FileExecute();
    void Save_FileExecute();
    void SaveAs_FileExecute();
    void Close_SeiteExecute();
    void Clear_SeiteExecute();
    void Close_all_ausser_ak_DateiExecute();
    void Close_All_sidesExecute();
    void setupFileBrowser();
    void ReopenClick(QAction *entry);

    // --- the tabs and the pages' windows ------------------------------------
    // The selected tab (-1 for none) and the number of tabs.
    int tabIndex() const;
    int tabCount() const;
    // The page of a tab, nullptr when out of range.
    TEd_Child *pageAt(int tab) const;
    // The page's tab shows its caption again.
    void updateTabCaption(TEd_Child *page);
    // Makes the page the active child window (its tab follows).
    void activate(TEd_Child *page) override;
    // The child windows, open or closing, in the order they were made.
    QList<QMdiSubWindow *> windows() const;
    // Asks every page to close (CloseAll of the tab bar), without questions
    // of its own.
    void closeAll();
    // The tab bar and the pages' area, for the window layout that arranges
    // them and puts its buttons beside the bar.
    TMDITab *tabBar() const { return tabs_; }
    QMdiArea *pageArea() const { return area_; }
    // The pages' area, tab bar and documents stop reporting to `receiver`
    // and to this controller (the window is being torn down).
    void disconnectPages(QObject *receiver);

    // --- recent files ("last.sav") --------------------------------------------
    // Full paths, newest first, at most ten.
    const QStringList &recentFiles() const { return recentFiles_; }
    void setRecentFiles(const QStringList &paths);
    // The path first in the list (no check for an equal entry); the menu
    // "Neu öffnen" is made again.
    void addRecentFile(const QString &path);

signals:
    // A child window became active, or none (nullptr) is.
    void pageActivated(QMdiSubWindow *window);
    // The selected tab changed (a page made, closed or chosen).
    void currentTabChanged(int index);

private:
    // The status bar shows the active page's state again.
    void refreshStatus();
    // Empties the section tree and resets its roots.
    void clearSectionTree();
    // The save questions before pages close (false on Cancel); `keep` stays
    // open.
    bool askSaveAll(TEd_Child *keep);

    // Connects the page's document to the window, once.
    void watchDocument(TEd_Child *page);

    QWidget *window_;
    TPartIndex &index_;
    const TSettingsStore &settings_;
    Neighbours n_;
    // Both go with the window's client area, before this controller.
    QPointer<TMDITab> tabs_;
    QPointer<QMdiArea> area_;
    QMenu *reopenMenu_ = nullptr;     // "NeuOeffnen1"
    QMenu *fileListPopup_ = nullptr;  // "FileListPopup"
    QStringList recentFiles_;
};
