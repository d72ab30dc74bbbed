#include "shell/TForm1.h"

#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/FoldJobController.h"
#include "shell/MDITab.h"
#include "shell/SearchController.h"
#include "shell/PrintController.h"
#include "shell/ProgressPanelController.h"
#include "shell/StatusBarController.h"
#include "shell/ToolsController.h"
#include "shell/SettingsController.h"
#include "shell/WindowLayoutController.h"
#include "base/Paths.h"
#include "language/FileListBox.h"
#include "shell/TPrintForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>


#include <algorithm>
#include <type_traits>

namespace {
// Lists, trees and editors have no visible text of their own: give them
// their name as accessible name too.
template <typename W>
W *named(W *w, const QString &name, bool accessible = false)
{
    w->setObjectName(name);
    if constexpr (std::is_base_of_v<QWidget, W>) {
        if (accessible)
            w->setAccessibleName(name);
    }
    return w;
}
} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pendrake (Beta Version)"));
    resize(717, 550);
    move(259, 110);

    central_ = new QWidget(this);
    central_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central_);

    // The documents own the pages and their tabs, placed by buildPageArea.
    documents_ = new TDocumentController(this);
    buildMenus();
    buildSidePanel();
    buildPageArea();
    const auto activePage = [this] { return ActiveChild(); };
    // The status bar along the bottom, below the error list.
    statusBar_ = new TStatusBarController(this, qobject_cast<QBoxLayout *>(central_->layout()), activePage);
    progress_ = new TProgressPanelController(this);
    tools_ = new TToolsController(
        this, activePage, [this] { return qobject_cast<QMenu *>(commandBar(TMenuId::Tools)); },
        [this] { return menu(QStringLiteral("Links1")); });
    connect(tools_, &TToolsController::errorLine, this, [this](const QString &text) { AddErrorLine(text); });
    print_ = new TPrintController(this, activePage);
    for (QObject *part : statusBar_->parts() + progress_->parts() + tools_->parts())
        addPart(part);

    LoadRunner = named(new QTimer(this), QStringLiteral("LoadRunner"));
    LoadRunner->setInterval(10);
    LoadRunner->setSingleShot(true);

    search_ = new TSearchController(this);
    foldJobs_ = new TFoldJobController(this, search_);
    layout_ = new TWindowLayoutController(this);
    settings_ = new TSettingsController(this);
    createCommands();
    documents_->setupDocuments();
    setupStatus();
    search_->setupSearch();
    setupTemplates();
    setupLoader();
    setupSectionTree();
    layout_->setupWindows();
    setupFileBrowser();
    BuildCommandMenus();
    CheckCommands();

    // Reading the settings is the window's creation handler: keep it the
    // last step of construction, after every component exists.
    FormCreate();
}

TForm1::~TForm1()
{
    tearingDown_ = true;
    // The preview shows the printer's pages: let go of it before it goes.
    if (TPrintForm *preview = dialogs_.PrintForm; preview && print_ && preview->ConnectedPrinter() == &print_->printer())
        preview->Connect(nullptr);
    // The tree's nodes belong to their pages, which may outlive the tree
    // while the children go: hand them back first.
    if (TreeView1)
        ClearSectionTree();
    // The pages' nodes go with their pages, after this window's index of them.
    for (QObject *nodes : std::as_const(sectionNodes_))
        QObject::disconnect(nodes, &QObject::destroyed, this, nullptr);
    sectionNodes_.clear();
    // The pages and their tabs go after this window's own parts: their last
    // activation and tab changes must not reach its handlers any more.
    if (documents_)
        documents_->disconnectPages(this);
    // Nor the focus moves while the window closes and its widgets go.
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

TSearchController *TForm1::searchController() const
{
    return search_;
}

QAction *TForm1::action(const QString &name) const
{
    return commands_.value(name);
}

QAction *TForm1::addAction_(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    if (QAction *a = action(name))
        return a;
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    QMainWindow::addAction(a);
    commands_.insert(name, a);
    return a;
}

void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The menus and bars are kept in the window's index of parts only: the
    // command table and the code that fills them find them by place or name.
    auto addMenu = [&](const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        addPart(m);
    };
    addMenu(QStringLiteral("Datei1"), QStringLiteral("Datei"));
    addMenu(QStringLiteral("Bearbeiten1"), QStringLiteral("Bearbeiten"));
    addMenu(QStringLiteral("Suchen1"), QStringLiteral("Suchen"));
    addMenu(QStringLiteral("Ansicht1"), QStringLiteral("Ansicht"));
    addMenu(QStringLiteral("Script1"), QStringLiteral("Script"));
    addMenu(QStringLiteral("ScriptVorlagen1"), QStringLiteral("Script Vorlagen"));
    addMenu(QStringLiteral("Makro1"), QStringLiteral("Makro"));
    addMenu(QStringLiteral("Tools1"), QStringLiteral("Tools"));
    addMenu(QStringLiteral("Fenster1"), QStringLiteral("Fenster"));
    addMenu(QStringLiteral("Hilfe1"), QStringLiteral("Hilfe"));
    addPart(named(new QMenu(QStringLiteral("Links"), this), QStringLiteral("Links1")));

    addPart(named(new QMenu(this), QStringLiteral("EditFeldPopup")));
    addPart(named(new QMenu(this), QStringLiteral("MDIPopUp")));
    addPart(named(new QMenu(this), QStringLiteral("PopupMenu1")));

    auto *tools = named(new QToolBar(QStringLiteral("Werkzeugleiste"), this), QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    // Icons only, named by their tool tips: so the whole bar, the quick
    // search included, fits the window at its first size.
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tools);
    addPart(tools);
}

QMenu *TForm1::menu(const QString &name) const
{
    return qobject_cast<QMenu *>(ownObject(name));
}

TDocumentController *TForm1::documents() const
{
    return documents_;
}

namespace {

class FolderIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return type == File ? file_ : folder_; }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? folder_ : file_; }

private:
    QIcon folder_ = QFileIconProvider().icon(QFileIconProvider::Folder);
    QIcon file_ = QFileIconProvider().icon(QFileIconProvider::File);
};

// Made once and kept to the end of the process (the models of every main
// window use it; icons are not to outlive the application object).
QAbstractFileIconProvider &folderIcons()
{
    static auto *provider = new FolderIconProvider;
    return *provider;
}

} // namespace

void TForm1::buildSidePanel()
{
    Inspector = named(new QWidget, QStringLiteral("Inspector"));
    auto *lay = new QVBoxLayout(Inspector);
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl_Inspector = named(new QTabWidget, QStringLiteral("PageControl_Inspector"), true);
    lay->addWidget(PageControl_Inspector);

    // Page "Dateien": folder list above, file list with mask below.
    auto *files = new QWidget;
    files->setObjectName(QStringLiteral("TabSheet_Dateien"));
    auto *fl = new QVBoxLayout(files);
    fl->setContentsMargins(2, 2, 2, 2);
    Splitter1 = named(new QSplitter(Qt::Vertical), QStringLiteral("Splitter1"));

    DirModel = new QFileSystemModel(this);
    DirModel->setObjectName(QStringLiteral("DirModel"));
    // One folder icon for every entry: the default provider looks up each
    // entry's file type (and so reads the MIME database) whenever a watched
    // folder changes.
    DirModel->setIconProvider(&folderIcons());
    DirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    DirModel->setRootPath(QString());
    JvDirectoryListBox1 = named(new QTreeView, QStringLiteral("JvDirectoryListBox1"), true);
    JvDirectoryListBox1->setModel(DirModel);
    for (int c = 1; c < DirModel->columnCount(); ++c)
        JvDirectoryListBox1->hideColumn(c);
    JvDirectoryListBox1->header()->hide();

    // The files are listed by a model of their own: the folder's entries
    // are read once without a look-up per file, the view fetches them in
    // chunks, and a change in the folder touches only the names it concerns.
    FileModel = new TFileListModel(this);
    FileModel->setObjectName(QStringLiteral("FileModel"));
    FileModel->setFileIcon(folderIcons().icon(QAbstractFileIconProvider::File));
    JvFileListBox1 = named(new QListView, QStringLiteral("JvFileListBox1"), true);
    JvFileListBox1->setUniformItemSizes(true);
    JvFileListBox1->setModel(FileModel);

    auto *bottom = new QWidget;
    auto *bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(JvFileListBox1);
    MaskEdit = named(new QLineEdit, QStringLiteral("MaskEdit"), true);
    bl->addWidget(MaskEdit);

    Splitter1->addWidget(JvDirectoryListBox1);
    Splitter1->addWidget(bottom);
    Splitter1->setSizes({127, 300});
    fl->addWidget(Splitter1);
    PageControl_Inspector->addTab(files, QStringLiteral("Dateien"));

    // Page "Code Explorer": the section tree.
    TreeView1 = named(new QTreeWidget, QStringLiteral("TreeView1"), true);
    TreeView1->setHeaderHidden(true);
    PageControl_Inspector->addTab(TreeView1, QStringLiteral("Code Explorer"));

    connect(JvDirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid())
                    setBrowserDir(DirModel->filePath(cur));
            });
    // The folder list fills in the background, and every folder read above
    // the current one moves it down: keep it in view until the user scrolls.
    connect(DirModel, &QAbstractItemModel::rowsInserted, JvDirectoryListBox1, [this](const QModelIndex &parent) {
        if (!JvDirectoryListBox1->property("followCurrent").toBool())
            return;
        const QModelIndex cur = JvDirectoryListBox1->currentIndex();
        for (QModelIndex p = cur.parent(); cur.isValid(); p = p.parent()) {
            if (p == parent) {
                JvDirectoryListBox1->scrollTo(cur);
                return;
            }
            if (!p.isValid())
                return;
        }
    });
    connect(DirModel, &QAbstractItemModel::layoutChanged, JvDirectoryListBox1, [this] {
        if (JvDirectoryListBox1->property("followCurrent").toBool() && JvDirectoryListBox1->currentIndex().isValid())
            JvDirectoryListBox1->scrollTo(JvDirectoryListBox1->currentIndex());
    });
    connect(JvDirectoryListBox1->verticalScrollBar(), &QAbstractSlider::actionTriggered, JvDirectoryListBox1,
            [this] { JvDirectoryListBox1->setProperty("followCurrent", false); });
    connect(MaskEdit, &QLineEdit::returnPressed, this, [this] { MaskEditKeyUp(13); });

    setBrowserMask(QStringLiteral("*.scp;*.txt"));
    setBrowserDir(QDir::homePath());
}

QString TForm1::browserDir() const
{
    return FileModel->rootPath();
}

void TForm1::setBrowserDir(const QString &dir)
{
    if (dir.isEmpty() || !QDir(dir).exists())
        return;
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    if (FileModel->rootPath() != clean) {
        JvFileListBox1->setRootIndex(FileModel->setRootPath(clean));
    }
    const QModelIndex di = DirModel->index(clean);
    if (di.isValid() && JvDirectoryListBox1->currentIndex() != di) {
        JvDirectoryListBox1->setCurrentIndex(di);
        JvDirectoryListBox1->scrollTo(di);
        JvDirectoryListBox1->setProperty("followCurrent", true);
    }
}

QString TForm1::browserMask() const
{
    return browserMask_;
}

void TForm1::setBrowserMask(const QString &mask)
{
    const TFileMask m(mask);
    browserMask_ = m.text();
    FileModel->setNameFilters(m.nameFilters());
    MaskEdit->setText(browserMask_);
}

void TForm1::buildPageArea()
{
    Splitter2 = named(new QSplitter(Qt::Horizontal), QStringLiteral("Splitter2"));
    Splitter2->addWidget(Inspector);

    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("PageArea"));
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    documents_->buildPageArea(rl);
    Splitter2->addWidget(right);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({137, 580});

    // Error list below the pages.
    Panel2 = named(new QWidget, QStringLiteral("Panel2"));
    auto *pl = new QVBoxLayout(Panel2);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("Panel2Header"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral(
        "#Panel2Header { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #d8d8e8, stop:1 #ffffff); }"));
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 1, 2, 1);
    SpeedButton1 = named(new QPushButton(QStringLiteral("×")), QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setFixedSize(16, 16);
    SpeedButton1->setAccessibleName(QStringLiteral("Schließen"));
    auto *title = new QLabel(QStringLiteral("Fehler Information"));
    title->setObjectName(QStringLiteral("Panel2Title"));
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    SpeedButton6 = named(new QPushButton(QStringLiteral("×")), QStringLiteral("SpeedButton6"));
    SpeedButton6->setFlat(true);
    SpeedButton6->setFixedSize(16, 16);
    SpeedButton6->setAccessibleName(QStringLiteral("Schließen"));
    hl->addWidget(SpeedButton1);
    hl->addWidget(title, 1);
    hl->addWidget(SpeedButton6);
    pl->addWidget(header);
    ErrLog = named(new QListWidget, QStringLiteral("ErrLog"), true);
    ErrLog->setToolTip(QStringLiteral("Doppelklick um in Fehlerzeile zu springen...."));
    ErrLog->setContextMenuPolicy(Qt::CustomContextMenu);
    pl->addWidget(ErrLog);
    Panel2->setFixedHeight(80);
    Panel2->hide();

    auto *cl = new QVBoxLayout(central_);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    cl->addWidget(Splitter2, 1);
    cl->addWidget(Panel2);
}

void TForm1::FormResize()
{
    if (progress_)
        progress_->centre();
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}
