#pragma once
// The main window.  It places the components the program reaches by name,
// makes its commands from the command table (CommandTable.h), and is the
// host of every page (TPageHost).  The large groups of behaviour live in
// controllers - documents and saving (DocumentController), search
// (SearchController), folding and long jobs (FoldJobController), settings
// I/O (SettingsController), window layout (WindowLayoutController), the
// status bar (StatusBarController), the progress panel
// (ProgressPanelController), tools and links (ToolsController), printing
// (PrintController) - and the handlers here forward to them
// (TForm1_Handlers.cpp).  It is also the host
// of the preferences dialog (PrefsHost, TForm1_Prefs.cpp).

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
class QLineEdit;
class QListView;
class QListWidget;
class QMdiArea;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QWidget;
class QsciScintilla;
class QFileSystemModel;
class TFileListModel;
class TMDITab;
class TEd_Child;
class TIniFile;
class TStatusExitState;
enum class TMenuId;

class TForm1 : public QMainWindow, public TPageHost, public PrefsHost, public PickerHost
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The dialog windows it shows (created hidden right after it, see
    // CreateDialogWindows); each is nullptr until handed over.
    const TDialogWindows &dialogWindows() const { return dialogs_; }
    void setDialogWindows(const TDialogWindows &dialogs) { dialogs_ = dialogs; }

    // --- menus and commands (TForm1_Commands.cpp, shell/CommandTable.cpp) ----
    // The menus ("Datei1" ... "Hilfe1", the submenus "NeuOeffnen1",
    // "ScriptVorlagen1", "Links1", the pop-ups "EditFeldPopup", "MDIPopUp",
    // "PopupMenu1", "FileListPopup") and the tool bar "ToolBar1" are parts of
    // the window: commandBar() gives them by their place, menu() by name.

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
    // Creates (once) an action with object name, caption and shortcut and
    // registers it with the main window so its shortcut works everywhere.
    QAction *addAction_(const QString &name, const QString &caption,
                        const QKeySequence &shortcut = QKeySequence());

    // --- side panel ---------------------------------------------------------
    QWidget *Inspector = nullptr;
    QTabWidget *PageControl_Inspector = nullptr;
    QSplitter *Splitter1 = nullptr;     // folder list / file list
    QSplitter *Splitter2 = nullptr;     // side panel / pages
    QTreeView *JvDirectoryListBox1 = nullptr;
    QListView *JvFileListBox1 = nullptr;
    QLineEdit *MaskEdit = nullptr;
    QFileSystemModel *DirModel = nullptr;
    TFileListModel *FileModel = nullptr;
    QTreeWidget *TreeView1 = nullptr;

    // File browser: current folder and mask ("*.scp;*.txt").
    QString browserDir() const;
    void setBrowserDir(const QString &dir);
    QString browserMask() const;
    void setBrowserMask(const QString &mask);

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

    // --- error list ---------------------------------------------------------
    QWidget *Panel2 = nullptr;
    QListWidget *ErrLog = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton6 = nullptr;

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
    QTimer *LoadRunner = nullptr;

    // Keeps StartPanel in the middle of the window.
    void FormResize();

    // Refreshes the status bar from the active page.
    void Statusbar_AktExecute();

    // --- status bar, error list, command enabling, exit ---------------------
    // (TForm1_Status.cpp, TForm1_Commands.cpp, TForm1_Exit.cpp,
    //  TForm1_Recovery.cpp)
    void setupStatus();
    void setupEnabling();
    void setupExit();
    void ShowCaretPos(int line, int column);   // panel 1 "Zeile:%d, Spalte:%d"
    void ShowNoPageStatus();                   // texts when no page is open
    void UpdateLockKeyPanels();
    void ChildeWindowStateTesterTimer();
    void ErrLogChange();
    void ShowErrLogExecute();     // "Error Log": the error list on or off
    void ShowTreeviewExecute();   // "Baum Menü": the side panel on or off
    void ErrLogDblClick();
    void SpeedButton1Click();
    // Caret to the start of the 1-based line, scrolled to the middle.
    // Re-evaluates the enabled state of every command (runs by itself on
    // page switches, editor changes, focus changes and when idle).
    void UpdateActions();
    // The same once the event loop turns: many requests, one update.
    void ScheduleActionUpdate();
    struct CommandContext CommandSituation();
    // True while a page job locks the window (and the tab bar with it).
    bool JobLocksWindow() const;
    bool JobLocksTabs() const;
    bool FormCloseQuery();
    void FormClose();
    // Offers every modified page for saving; false when the user chose
    // Cancel or a save failed.  Pages answered No close without a further question; those
    // that stay open (all after a Cancel, `keep` otherwise) stay modified.
    bool AskSaveAll(TEd_Child *keep = nullptr);
    void Pendrake_CloseExecute();
    void Button1Click();
    void ApplicationEvents1Exception(const QString &message);
    void SnapshotPage(class TEd_Child *page, bool force);
    void RefreshRecoveryCopies();

    // --- settings file (SettingsController) ---------------------------------
    QString VersionText;          // the program's version text
    QString IniPath;              // "Pendrake.ini" beside the program
    TIniFile *IniFile = nullptr;  // open from FormCreate until WriteSettings
    // Reads "Pendrake.ini" into Settings and the window; enables LoadRunner.
    void FormCreate();
    // Writes Settings and the window's values to "Pendrake.ini", then
    // releases IniFile.  False when the file could not be written.
    bool WriteSettings();

    // --- editing commands, search, templates, profiles ----------------------
    // (TForm1_Edit.cpp, SearchController, TForm1_Templates.cpp,
    //  TForm1_Profiles.cpp)
    void setupTemplates();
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
    void QuickSearch();
    class TFileListBox *JvFileListBox2 = nullptr;  // hidden file list
    void LoadTemplates();
    void TempClickExecute(QObject *sender);
    void LoadProfiles();
    void ApplyProfile(const QString &fileName);

    // --- script check and re-indent (FoldJobController) ---------------------
    // Both run on the active page while StartPanel shows (the busy sign).
    void ScriptCheckExecute();
    void ScriptSortExecute();

    // --- highlighter, word lists, start-up loader (TForm1_Loader.cpp) -------
    void setupLoader();
    TSynUniSyn *SynUniSyn1 = nullptr;   // the one highlighter of every page
    void LoadRunnerTimer();
    void LoadSyntaxFile(const QString &fileName);
    void LoadHintList(const QString &fileName);
    void LoadAllInOneList(const QString &fileName);
    void BuildReopenMenu();
    void BuildToolsMenu();
    void BuildLinksMenu();
    // "Hilfe" > "Info": the info window with the highlighter's information
    // scrolling (TForm1_Info.cpp).
    void ShowInfoScreenExecute();

    // --- window menu and navigation, tools and links menus, file browser
    //     commands (WindowLayoutController, ToolsController,
    //     DocumentController) -------------------------------------------------
    void setupFileBrowser();
    class QToolButton *SpeedButton4 = nullptr;  // closes the side panel
    void BuildWindowMenu();
    void MDIShortMenuExecute(QAction *item);
    void MDI_NextExecute();
    void MDI_BackExecute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowMinimizeExecute();
    void SpeedButton4Click();
    void RunToolClick(QAction *tool);
    QString ExpandToolParams(const QString &line) const;
    void LinkClick(QAction *link);
    void ReopenClick(QAction *entry);
    void FileRenameExecute();
    void FileDeleteExecute();
    void MaskEditKeyUp(int key);

    // --- section tree and folding (TForm1_SectionTree.cpp,
    //     FoldJobController) --------------------------------------------------
    void setupSectionTree();
    QPushButton *SpeedButton5 = nullptr;        // "Aktualisieren"
    // Builds the tree for the active page.  The nodes are kept with each
    // page: while its text is unchanged, building again only puts them back.
    void BuildSectionTree();
    void ClearSectionRoots();
    // Empties the tree (the shown page keeps its nodes) and its roots.
    void ClearSectionTree();
    // The tree's root node of each section kind (table order), nullptr until
    // the kind's first header is added; reset whenever the tree is cleared.
    std::array<class QTreeWidgetItem *, 12> SectionRoots{};
    void TreeView1DblClick();
    void TreeView1Collapsed(class QTreeWidgetItem *node);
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
    void AddRecentFile(const QString &path) override;
    QString StartFolder() const override { return browserDir(); }
    bool SaveToFTP(TEd_Child *page) override;
    TSynUniSyn *Highlighter() const override { return SynUniSyn1; }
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
    TSettings &settings() override;
    TSynUniSyn *highlighter() override { return SynUniSyn1; }
    TFileListBox *profileFileList() override { return JvFileListBox2; }
    void rebuildToolsMenu() override { BuildToolsMenu(); }
    void applyToOpenPages() override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The window's run-time state of status bar, command enabling and exit
    // (StatusExitState.h), made on first use.
    friend TStatusExitState *statusExitState(TForm1 *form);
    QPointer<TStatusExitState> statusState_;

    // Actions from the command table; menus and tool bar from its places;
    // the table's check (a mismatch stops the program at start).
    void createCommands();
    void BuildCommandMenus();
    void CheckCommands();
    void buildMenus();
    void buildSidePanel();
    void buildPageArea();

    QWidget *central_ = nullptr;
    TDialogWindows dialogs_;
    // The commands by name, and the window's parts the command table names.
    QHash<QString, QAction *> commands_;
    QHash<QString, QPointer<QObject>> parts_;
    // Set when the destructor starts: the pages closing then report tab
    // changes while the window's children are half gone.
    bool tearingDown_ = false;
    QString browserMask_;
    // The FTP part's save of a server page (setFtpSave).
    std::function<bool(TEd_Child *)> ftpSave_;
    // The controllers the handlers forward to.
    QPointer<class TDocumentController> documents_;
    QPointer<class TSearchController> search_;
    QPointer<class TFoldJobController> foldJobs_;
    QPointer<class TWindowLayoutController> layout_;
    QPointer<class TSettingsController> settings_;
    QPointer<class TStatusBarController> statusBar_;
    QPointer<class TProgressPanelController> progress_;
    QPointer<class TToolsController> tools_;
    QPointer<class TPrintController> print_;
    // The page nodes the section tree shows now, and those kept with each
    // page (TForm1_SectionTree.cpp).
    QPointer<QObject> shownSectionNodes_;
    QHash<const QObject *, QObject *> sectionNodes_;
    // The tree was not brought up to the active page while it was hidden.
    bool sectionTreeStale_ = false;
};

