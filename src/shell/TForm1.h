#pragma once
// The main window.  It owns the shared state of the program and places the
// components that the other parts of the program reach by name.  Behaviour
// lives in controller classes; the handlers here forward to them.

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMdiArea;
class QMenu;
class QProgressBar;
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
class TMDITab;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // --- menus and commands -------------------------------------------------
    QMenu *Datei1 = nullptr;          // "Datei"
    QMenu *NeuOeffnen1 = nullptr;     // "Neu öffnen" (recent files)
    QMenu *Bearbeiten1 = nullptr;     // "Bearbeiten"
    QMenu *Suchen1 = nullptr;         // "Suchen"
    QMenu *Ansicht1 = nullptr;        // "Ansicht"
    QMenu *Script1 = nullptr;         // "Script"
    QMenu *ScriptVorlagen1 = nullptr; // "Script Vorlagen"
    QMenu *Makro1 = nullptr;          // "Makro"
    QMenu *Tools1 = nullptr;          // "Tools"
    QMenu *Fenster1 = nullptr;        // "Fenster"
    QMenu *Hilfe1 = nullptr;          // "Hilfe"
    QMenu *Links1 = nullptr;          // "Hilfe" > "Links"
    QMenu *EditFeldPopup = nullptr;   // the editor pages' context menu
    QMenu *MDIPopUp = nullptr;        // the tab bar's pop-up menu
    QMenu *PopupMenu1 = nullptr;      // the error list's pop-up menu
    QToolBar *ToolBar1 = nullptr;

    // All commands of the main window by their names ("Neue_Seite", ...).
    QAction *action(const QString &name) const;
    // Creates (once) an action with object name, caption and shortcut and
    // registers it with the main window so its shortcut works everywhere.
    QAction *addAction_(const QString &name, const QString &caption,
                        const QKeySequence &shortcut = QKeySequence());
    QList<QAction *> actions_() const;

    // --- side panel ---------------------------------------------------------
    QWidget *Inspector = nullptr;
    QTabWidget *PageControl_Inspector = nullptr;
    QSplitter *Splitter1 = nullptr;     // folder list / file list
    QSplitter *Splitter2 = nullptr;     // side panel / pages
    QTreeView *JvDirectoryListBox1 = nullptr;
    QListView *JvFileListBox1 = nullptr;
    QLineEdit *MaskEdit = nullptr;
    QFileSystemModel *DirModel = nullptr;
    QFileSystemModel *FileModel = nullptr;
    QTreeWidget *TreeView1 = nullptr;

    // File browser: current folder and mask ("*.scp;*.txt").
    QString browserDir() const;
    void setBrowserDir(const QString &dir);
    QString browserMask() const;
    void setBrowserMask(const QString &mask);

    // --- pages --------------------------------------------------------------
    QMdiArea *MdiArea = nullptr;
    TMDITab *MDITab1 = nullptr;

    // --- error list ---------------------------------------------------------
    QWidget *Panel2 = nullptr;
    QListWidget *ErrLog = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton6 = nullptr;

    // --- status bar ---------------------------------------------------------
    QWidget *KitStatusBar1 = nullptr;
    QLabel *StatusPanel[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *Panel4 = nullptr;  // "Num:"
    QLabel *Panel6 = nullptr;  // "Roll:"
    QLabel *Panel3 = nullptr;  // "Caps:"
    QLabel *KitInformationLabel1 = nullptr;  // clock

    // --- progress panel -----------------------------------------------------
    QFrame *StartPanel = nullptr;
    QLabel *SText1 = nullptr;
    QProgressBar *PBar1 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button1 = nullptr;

    // --- timers and hidden helpers -----------------------------------------
    QTimer *LoadRunner = nullptr;
    QTimer *ChildeWindowStateTester = nullptr;
    QsciScintilla *SynTemp = nullptr;

    // Keeps StartPanel in the middle of the window.
    void FormResize();

    // Refreshes the status bar from the active page.
    void Statusbar_AktExecute();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildMenus();
    void buildSidePanel();
    void buildPageArea();
    void buildStatusBar();
    void buildStartPanel();

    QWidget *central_ = nullptr;
};

// The one main window, assigned before its constructor builds anything.
extern TForm1 *Form1;
