#pragma once
// The main window.  It makes the controllers that own its parts and do its
// work, hands each the few things it works with, and places their widgets:
// the commands made from the command table with the index of parts and the
// command enabling (CommandController), quitting and the crash handler
// (ExitController), documents and saving, which also keeps the list of
// pages (DocumentController, TPageList), search (SearchController), the
// long jobs (FoldJobController), settings I/O (SettingsController), window
// layout (WindowLayoutController), the side panel with file browser and
// section tree (SidePanelController), the error list (ErrorListController),
// the status bar (StatusBarController), the progress panel
// (ProgressPanelController), tools and links (ToolsController), printing
// (PrintController), the start-up loader (StartupLoader), templates and
// profiles (TemplatesController, ProfilesController), the recovery copies
// (RecoveryController) and what the pages need of the window
// (WindowPageHost).  The command table binds each command to its handler on
// these parts.  The window is also the host of the preferences dialog
// (PrefsHost, TForm1_Prefs.cpp) and of the game data pickers (PickerHost).

#include "shell/DialogWindows.h"
#include "prefs/PrefsHost.h"
#include "pickers/PickerHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;
class TEd_Child;
class TFileListBox;
class TLanguageService;
class TSettingsStore;
class TSynUniSyn;

class TForm1 : public QMainWindow, public PrefsHost, public PickerHost
{
    Q_OBJECT
public:
    // The window works with the program's settings and language services,
    // which its maker creates first and keeps until the window is gone.
    TForm1(TSettingsStore &settings, TLanguageService &language, QWidget *parent = nullptr);
    ~TForm1() override;

    // --- services ----------------------------------------------------------
    // The settings store (pages, dialogs and controllers reach it here).
    TSettingsStore &settingsStore() override { return settingsStore_; }
    TLanguageService &language() const override { return language_; }

    // The dialog windows it shows (created hidden right after it, see
    // CreateDialogWindows); each is nullptr until handed over.
    const TDialogWindows &dialogWindows() const { return dialogs_; }
    void setDialogWindows(const TDialogWindows &dialogs) { dialogs_ = dialogs; }

    // --- the controllers ---------------------------------------------------
    // The commands, the index of parts and the command enabling.  The menus
    // ("Datei1" ... "Hilfe1", the submenus "NeuOeffnen1", "ScriptVorlagen1",
    // "Links1", the pop-ups "EditFeldPopup", "MDIPopUp", "PopupMenu1",
    // "FileListPopup") and the tool bar "ToolBar1" are parts of the window:
    // commands()->commandBar() gives them by their place, menu() by name.
    class TCommandController *commands() const;
    // Pages, tabs and document commands; the list of pages.
    class TDocumentController *documents() const;
    // What the pages need of the window (their host).
    class TWindowPageHost *pageHost() const;
    // The side panel: file browser, section tree, its sizes.
    class TSidePanelController *sidePanel() const;
    // The error list below the pages.
    class TErrorListController *errorList() const;
    // The status bar along the bottom.
    class TStatusBarController *statusBar() const;
    // The panel in the middle of the window that shows while the loader or
    // a long job runs ("StartPanel"), with "Abbrechen".
    class TProgressPanelController *progressPanel() const;
    // Search and replace, with the options of the last search.
    class TSearchController *searchController() const;
    // The script check, the re-indent and the lock of the window while one
    // runs.
    class TFoldJobController *foldJobs() const;
    // Arranging pages, the next and previous page, the window list.
    class TWindowLayoutController *windowLayout() const;
    // Reading and writing "Pendrake.ini".
    class TSettingsController *settingsController() const;
    // Quitting and the crash handler.
    class TExitController *exitController() const;
    // The tools and links menus.
    class TToolsController *tools() const;
    // Prints the active page's script; the preview shows its printout.
    class TPrintController *printController() const;
    // The recovery copies of the modified pages.
    class TRecoveryController *recovery() const;
    // The start-up loader (with its one-shot timer) and the template and
    // profile loaders.
    class TStartupLoader *loader() const;
    class TTemplatesController *templates() const;
    class TProfilesController *profiles() const;

    // --- what tests and tools reach most --------------------------------------
    // All commands of the main window by their names ("Neue_Seite", ...).
    QAction *action(const QString &name) const;
    // A menu, submenu or widget of the window itself that the command table
    // names (not one of a dialog's), by its name.
    QObject *ownObject(const QString &name) const;
    // Creates a page with the caption (origin 0, no file) and gives it a tab.
    TEd_Child *NewChild(const QString &caption);
    // The active page, or nullptr.
    TEd_Child *ActiveChild() const;
    // All pages in tab order.
    QList<TEd_Child *> Pages() const;
    // The text of status bar text panel 0 to 3.
    QString StatusPanelText(int panel) const;

    // --- game data pickers (PickerHost, TForm1_Pickers.cpp) -----------------
    QString gameFolder() const override;
    bool hasActivePage() const override { return ActiveChild() != nullptr; }
    void insertIntoActivePage(const QString &text) override;

    // --- the preferences dialog (PrefsHost, TForm1_Prefs.cpp) -----------------
    TSynUniSyn *highlighter() override;
    TFileListBox *profileFileList() override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Applied settings rebuild the tools menu (TForm1_Prefs.cpp).
    void setupPrefs();
    void buildMenus();
    void buildSidePanel();
    void buildPageArea();
    // The status bar's tick and the error list's commands.
    void setupStatus();
    // The start-up loader with the template and profile loaders, wired to
    // the window (TForm1_Loader.cpp).
    void buildLoader();

    TSettingsStore &settingsStore_;
    TLanguageService &language_;
    QWidget *central_ = nullptr;
    TDialogWindows dialogs_;
    // The commands and the window's index of parts; quitting.
    QPointer<class TCommandController> commands_;
    QPointer<class TExitController> exit_;
    // The controllers that own the window's parts and do its work.
    QPointer<class TDocumentController> documents_;
    QPointer<class TWindowPageHost> pageHost_;
    QPointer<class TSearchController> search_;
    QPointer<class TFoldJobController> foldJobs_;
    QPointer<class TWindowLayoutController> layout_;
    QPointer<class TSettingsController> settings_;
    QPointer<class TSidePanelController> sidePanel_;
    QPointer<class TErrorListController> errors_;
    QPointer<class TStatusBarController> statusBar_;
    QPointer<class TProgressPanelController> progress_;
    QPointer<class TToolsController> tools_;
    QPointer<class TPrintController> print_;
    QPointer<class TRecoveryController> recovery_;
    // The start-up loader and the template and profile loaders.
    QPointer<class TProfilesController> profiles_;
    QPointer<class TTemplatesController> templates_;
    QPointer<class TStartupLoader> loader_;
};
