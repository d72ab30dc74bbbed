#pragma once
// The main window.  It places the components the program reaches by name,
// has its commands made from the command table (CommandTable.h) by the
// command controller (CommandController, with the index of parts and the
// command enabling), and is the host of every page (TPageHost).  The large
// groups of behaviour live in controllers that own their widgets - quitting
// and the crash handler (ExitController), documents and saving
// (DocumentController), search (SearchController), folding and long jobs
// (FoldJobController), settings I/O (SettingsController), window layout
// (WindowLayoutController), the side panel with file browser and section
// tree (SidePanelController), the error list (ErrorListController), the
// status bar (StatusBarController), the progress panel
// (ProgressPanelController), tools and links (ToolsController), printing
// (PrintController), the start-up loader (StartupLoader), templates and
// profiles (TemplatesController, ProfilesController) and the recovery copies
// (RecoveryController) - and the handlers here forward to them
// (TForm1_Handlers.cpp).  It is also the host of the preferences dialog
// (PrefsHost, TForm1_Prefs.cpp).

#include "editor/PageHost.h"
#include "shell/DialogWindows.h"
#include "prefs/PrefsHost.h"
#include "pickers/PickerHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QWidget;
class QsciScintilla;
class TMDITab;
class TEd_Child;
class TIniFile;
class TLanguageService;
class TSettingsStore;
struct TSettings;
enum class TMenuId;

class TForm1 : public QMainWindow, public TPageHost, public PrefsHost, public PickerHost
{
    Q_OBJECT
public:
    // The window works with the program's settings and language services,
    // which its maker creates first and keeps until the window is gone.
    TForm1(TSettingsStore &settings, TLanguageService &language, QWidget *parent = nullptr);
    ~TForm1() override;

    // --- services ----------------------------------------------------------
    // The settings store (pages, dialogs and controllers reach it here) and
    // the record as it stands.
    TSettingsStore &settingsStore() override { return settingsStore_; }
    const TSettings &settings() const;
    TLanguageService &language() const override { return language_; }

    // The dialog windows it shows (created hidden right after it, see
    // CreateDialogWindows); each is nullptr until handed over.
    const TDialogWindows &dialogWindows() const { return dialogs_; }
    void setDialogWindows(const TDialogWindows &dialogs) { dialogs_ = dialogs; }

    // --- menus and commands (CommandController, shell/CommandTable.cpp) -----
    // The menus ("Datei1" ... "Hilfe1", the submenus "NeuOeffnen1",
    // "ScriptVorlagen1", "Links1", the pop-ups "EditFeldPopup", "MDIPopUp",
    // "PopupMenu1", "FileListPopup") and the tool bar "ToolBar1" are parts of
    // the window: commandBar() gives them by their place, menu() by name.
    // The commands, the index of parts and the command enabling.
    class TCommandController *commands() const;

    // All commands of the main window by their names ("Neue_Seite", ...).
    QAction *action(const QString &name) const;
    // A menu, submenu or widget of the window itself that the command table
    // names (not one of a dialog's), by its name.
    QObject *ownObject(const QString &name) const;
    // Makes a part of the window known to the command table by its name.
    void addPart(QObject *part);
    // The menu or bar a command table place names.
    QWidget *commandBar(TMenuId menu) const;
    // A menu, submenu or pop-up menu of the window by its name, or nullptr.
    QMenu *menu(const QString &name) const;

    // --- side panel and error list (SidePanelController, ErrorListController)
    // The side panel: file browser, section tree, its sizes.
    class TSidePanelController *sidePanel() const;
    // The error list below the pages.
    class TErrorListController *errorList() const;

    // --- pages --------------------------------------------------------------
    // Pages, tabs and document commands (DocumentController).
    class TDocumentController *documents() const;
    // Creates a page with the caption (origin 0, no file) and gives it a tab.
    TEd_Child *NewChild(const QString &caption);
    // The active page, or nullptr.
    TEd_Child *ActiveChild() const;
    // All pages in tab order.
    QList<TEd_Child *> Pages() const;
    // Opens a file in a page, or brings the page that holds it to the front.
    TEd_Child *OpenPath(const QString &path);
    void Neue_SeiteExecute();
    void Open_FileExecute();
    void Save_FileExecute();
    void SaveAs_FileExecute();
    void Close_SeiteExecute();
    void Clear_SeiteExecute();
    void Close_all_ausser_ak_DateiExecute();
    void Close_All_sidesExecute();
    void JvFileListBox1DblClick();
    // "Öffnen vom FTP" and "Speichere auf FTP": the FTP dialog
    // (FtpPageHost.cpp).
    void FTPOpenExecute();
    void FTPSaveExecute();

    // --- status bar (StatusBarController) ------------------------------------
    // The kit's status bar "KitStatusBar1": four text panels (state, caret,
    // folds, origin), then a panel hosting the lock keys and the clock.  The
    // text of text panel 0 to 3.
    QString StatusPanelText(int panel) const;

    // --- progress panel (ProgressPanelController) ---------------------------
    // The panel in the middle of the window that shows while the loader or
    // a long job runs ("StartPanel"), with "Abbrechen".
    class TProgressPanelController *progressPanel() const;

    // --- timers and hidden helpers -----------------------------------------
    // The start-up loader's one-shot timer (LoadRunnerTimer on its tick).
    QTimer *loadRunner() const;

    // Keeps StartPanel in the middle of the window.
    void FormResize();

    // Refreshes the status bar from the active page.
    void Statusbar_AktExecute();

    // --- status bar, error list, exit ---------------------------------------
    // (TForm1_Status.cpp, TForm1_Exit.cpp with ExitController,
    //  RecoveryController)
    void setupStatus();
    void ShowCaretPos(int line, int column);   // panel 1 "Zeile:%d, Spalte:%d"
    void ShowNoPageStatus();                   // texts when no page is open
    void UpdateLockKeyPanels();
    void ChildeWindowStateTesterTimer();
    void ErrLogChange();
    void ShowErrLogExecute();     // "Error Log": the error list on or off
    void ShowTreeviewExecute();   // "Baum Menü": the side panel on or off
    void ErrLogDblClick();
    void SpeedButton1Click();
    // True while a page job locks the window (and the tab bar with it).
    bool JobLocksWindow() const;
    bool JobLocksTabs() const;
    // Quitting (TExitController, reached through closeEvent): the question
    // loop over the modified pages (false on Cancel or a failed
    // save; pages answered No that stay open, `keep`, stay modified).
    bool AskSaveAll(TEd_Child *keep = nullptr);
    void Pendrake_CloseExecute();
    void Button1Click();
    void ApplicationEvents1Exception(const QString &message);
    // The recovery copies of the modified pages.
    class TRecoveryController *recovery() const;

    // --- settings file (SettingsController) ---------------------------------
    // The program's version text, "Pendrake.ini" beside the program and the
    // file while it is open (from FormCreate until WriteSettings; else null).
    QString versionText() const;
    QString iniPath() const;
    TIniFile *iniFile() const;
    // Reads "Pendrake.ini" into the settings and the window; starts the
    // loader's timer.
    void FormCreate();
    // Writes the settings and the window's values to "Pendrake.ini", then
    // releases the file.  False when the file could not be written.
    bool WriteSettings();

    // --- editing commands, search, templates, profiles ----------------------
    // (TForm1_Edit.cpp, SearchController, TemplatesController,
    //  ProfilesController)
    // False while the find or replace dialog or another dialog shows, or
    // the quick-search box has the focus: clipboard, select-all, undo and
    // redo then leave the editor alone.
    bool EditorMayAct() const;
    void EditUndo1Execute();
    void EditRedo1Execute();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void EditDelete1Execute();
    void EditSelectAll1Execute();
    void EditDeleteLineExecute();
    void UpperCharExecute();
    void LowerCharExecute();
    void FirstUpperCharExecute();
    void AuskommentierenExecute();
    void EntkommentierenExecute();
    void Hex2DecExecute();
    void Dec2HexExecute();
    void GotoZeileExecute();
    void SuchenExecute();
    void WeitersuchenExecute();
    void ErsetzenExecute();
    // Search and replace, with the options of the last search.
    class TSearchController *searchController() const;
    void ComboBox1KeyUp(int key, Qt::KeyboardModifiers shift);
    void LoadTemplates();
    void TempClickExecute(QObject *sender);
    void LoadProfiles();

    // --- script check and re-indent (FoldJobController) ---------------------
    // Both run on the active page while StartPanel shows (the busy sign).
    void ScriptCheckExecute();
    void ScriptSortExecute();

    // --- highlighter, word lists, start-up loader (StartupLoader) ----------
    void LoadRunnerTimer();
    void LoadSyntaxFile(const QString &fileName);
    void BuildReopenMenu();
    void BuildToolsMenu();
    void BuildLinksMenu();
    // "Hilfe" > "Info": the info window with the highlighter's information
    // scrolling (TForm1_Info.cpp).
    void ShowInfoScreenExecute();

    // --- window menu and navigation, tools and links menus, file browser
    //     commands (WindowLayoutController, ToolsController,
    //     SidePanelController) -------------------------------------------------
    void setupFileBrowser();
    void BuildWindowMenu();
    void MDIShortMenuExecute(QAction *item);
    void MDI_NextExecute();
    void MDI_BackExecute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeExecute();
    QString ExpandToolParams(const QString &line) const;
    void FileRenameExecute();
    void FileDeleteExecute();

    // --- section tree (SidePanelController) and folding (FoldJobController) -
    // Builds the tree for the active page.
    void BuildSectionTree();
    void TreeView1DblClick();
    void TreeView1Expanded(class QTreeWidgetItem *node);
    void TreeView1Click();
    void SpeedButton5Click();
    QString FirstLineOf(const QString &Text) const;
    void FaltenExecute();
    void EntfaltenExecute();
    void All_FaltenExecute();
    void All_EntfaltenExecute();

    // --- game data pickers and printing (TForm1_Pickers.cpp,
    //     PrintController) ----------------------------------------------------
    void HuesFormStartExecute();
    void ArtFormStartExecute();
    QString gameFolder() const override;
    bool hasActivePage() const override { return ActiveChild() != nullptr; }
    void insertIntoActivePage(const QString &text) override;
    // Prints the active page's script; the preview shows its printout.
    class TPrintController *printController() const;
    void DruckVorschauExecute();
    void DruckSettingsExecute();
    void DruckenExecute();

    // --- what the pages need from the window (TPageHost) ----------------------
    void PageStatusChanged(TEd_Child *page) override;
    void PageCaretMoved(TEd_Child *page, int line, int column) override;
    void PageCaptionChanged(TEd_Child *page) override;
    void PageKeyReleased(TEd_Child *page) override;
    void AddErrorLine(const QString &text) override;
    TEd_Child *NewPage(const QString &caption) override { return NewChild(caption); }
    TEd_Child *ActivePage() const override { return ActiveChild(); }
    void ActivatePage(TEd_Child *page) override;
    bool IsFileOpen(const QString &fileName) const override;
    void PageClosing(TEd_Child *page) override;
    QMenu *PageContextMenu() const override;
    QString StartFolder() const override;
    bool SaveToFTP(TEd_Child *page) override;
    TSynUniSyn *Highlighter() const override;
    TSettingsStore &SettingsStore() const override { return settingsStore_; }
    TLanguageService &Language() const override { return language_; }
    void RebuildSectionTree() override { BuildSectionTree(); }
    void ReindentPage(TEd_Child *page) override;
    bool JobRunning() const override;
    void JobStarted(TEd_Child *page, const TPageJob &job) override;
    void JobProgress(int index) override;
    void JobFinished(TEd_Child *page) override;
    void StopJob() override;
    // Where the FTP part plugs in its save of a page that came from a
    // server; without it such a page cannot be sent and the user is told.
    void setFtpSave(std::function<bool(TEd_Child *)> save);

    // --- the preferences dialog (TForm1_Prefs.cpp) ----------------------------
    // "Einstellungen": fills the dialog and shows it modally.
    void Open_SettingsExecute();
    TSynUniSyn *highlighter() override { return Highlighter(); }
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
    // The FTP part's save of a server page (setFtpSave).
    std::function<bool(TEd_Child *)> ftpSave_;
    // The controllers the handlers forward to.
    QPointer<class TDocumentController> documents_;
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

