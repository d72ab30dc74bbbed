#pragma once
// The documents and their saving: pages made, found, opened, saved, cleared and
// closed; the recent-files list and its menu.  It owns the pages' area
// ("MdiArea") with its tab bar ("MDITab1"), the menu "Neu öffnen"
// ("NeuOeffnen1") and the file browser's pop-up ("FileListPopup", which the
// side panel's file list shows).  The main window's handlers forward here.

#include "shell/MDITab.h"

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
class TForm1;

class TDocumentController : public QObject
{
    Q_OBJECT
public:
    explicit TDocumentController(TForm1 *form);

    // Makes the tab bar and below it the pages' area, in the layout given.
    void buildPageArea(QBoxLayout *host);
    void setupDocuments();
    TEd_Child *NewChild(const QString &caption);
    TEd_Child *ActiveChild() const;
    QList<TEd_Child *> Pages() const;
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
    void activate(TEd_Child *page);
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
    // Connects the page's document to the window, once.
    void watchDocument(TEd_Child *page);

    TForm1 *f_;
    // Both go with the window's client area, before this controller.
    QPointer<TMDITab> tabs_;
    QPointer<QMdiArea> area_;
    QMenu *reopenMenu_ = nullptr;     // "NeuOeffnen1"
    QMenu *fileListPopup_ = nullptr;  // "FileListPopup"
    QStringList recentFiles_;
};
