#include "shell/TForm1.h"

#include "shell/CommandController.h"
#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/ExitController.h"
#include "shell/FoldJobController.h"
#include "shell/MDITab.h"
#include "shell/RecoveryController.h"
#include "shell/SearchController.h"
#include "shell/PrintController.h"
#include "shell/ProgressPanelController.h"
#include "shell/StatusBarController.h"
#include "shell/ToolsController.h"
#include "shell/SettingsController.h"
#include "shell/SidePanelController.h"
#include "shell/WindowLayoutController.h"
#include "shell/WindowParts.h"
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


TForm1::TForm1(TSettingsStore &settings, TLanguageService &language, QWidget *parent)
    : QMainWindow(parent), settingsStore_(settings), language_(language)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pendrake (Beta Version)"));
    resize(717, 550);
    move(259, 110);

    central_ = new QWidget(this);
    central_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central_);

    // The commands and the index of parts come first: every part registers.
    commands_ = new TCommandController(this);

    // The documents own the pages and their tabs, placed by buildPageArea.
    documents_ = new TDocumentController(this);
    recovery_ = new TRecoveryController(this, [this] { return Pages(); });
    buildMenus();
    buildSidePanel();
    buildPageArea();
    const auto activePage = [this] { return ActiveChild(); };
    // The status bar along the bottom, below the error list.
    statusBar_ =
        new TStatusBarController(this, qobject_cast<QBoxLayout *>(central_->layout()), settingsStore_, activePage);
    progress_ = new TProgressPanelController(this);
    tools_ = new TToolsController(
        this, settingsStore_, activePage, [this] { return qobject_cast<QMenu *>(commandBar(TMenuId::Tools)); },
        [this] { return menu(QStringLiteral("Links1")); });
    connect(tools_, &TToolsController::errorLine, this, [this](const QString &text) { AddErrorLine(text); });
    print_ = new TPrintController(this, activePage);
    for (QObject *part : statusBar_->parts() + progress_->parts() + tools_->parts())
        addPart(part);


    search_ = new TSearchController(this);
    foldJobs_ = new TFoldJobController(this, search_);
    layout_ = new TWindowLayoutController(this);
    settings_ = new TSettingsController(this);
    commands_->createCommands();
    documents_->setupDocuments();
    setupStatus();
    commands_->setupEnabling();
    exit_ = new TExitController(this);
    search_->setupSearch();
    buildLoader();
    setupPrefs();
    layout_->setupWindows();
    setupFileBrowser();
    commands_->placeCommands();
    // The client area tops the window's children. Each repaint of a page or
    // of the status bar looks through the children stacked above it for
    // opaque ones that cover it; they were the commands, controllers,
    // dialogs and menus, over a hundred objects, on every key typed. Menu
    // bar and tool bar sit beside it; the overlays (go-to line, progress)
    // raise themselves over it when they show or the window is laid out.
    central_->raise();

    // Reading the settings is the window's creation handler: keep it the
    // last step of construction, after every component exists.
    FormCreate();
}

TForm1::~TForm1()
{
    if (commands_)
        commands_->stop();
    // The preview shows the printer's pages: let go of it before it goes.
    if (TPrintForm *preview = dialogs_.PrintForm; preview && print_ && preview->ConnectedPrinter() == &print_->printer())
        preview->Connect(nullptr);
    // The tree's nodes belong to their pages, which may outlive the tree
    // while the children go: hand them back first.
    if (sidePanel_)
        sidePanel_->ClearSectionTree();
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

TCommandController *TForm1::commands() const
{
    return commands_;
}

QAction *TForm1::action(const QString &name) const
{
    return commands_ ? commands_->action(name) : nullptr;
}

QObject *TForm1::ownObject(const QString &name) const
{
    return commands_ ? commands_->part(name) : nullptr;
}

void TForm1::addPart(QObject *part)
{
    if (commands_)
        commands_->addPart(part);
}

QWidget *TForm1::commandBar(TMenuId menu) const
{
    return commands_ ? commands_->commandBar(menu) : nullptr;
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
    namedPart(this, new QMenu(QStringLiteral("Links"), this), QStringLiteral("Links1"));

    namedPart(this, new QMenu(this), QStringLiteral("EditFeldPopup"));
    namedPart(this, new QMenu(this), QStringLiteral("MDIPopUp"));
    namedPart(this, new QMenu(this), QStringLiteral("PopupMenu1"));

    auto *tools = namedPart(this, new QToolBar(QStringLiteral("Werkzeugleiste"), this), QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    // Icons only, named by their tool tips: so the whole bar, the quick
    // search included, fits the window at its first size.
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tools);
}

QMenu *TForm1::menu(const QString &name) const
{
    return commands_ ? commands_->menu(name) : nullptr;
}

TDocumentController *TForm1::documents() const
{
    return documents_;
}

void TForm1::buildSidePanel()
{
    sidePanel_ = new TSidePanelController(this);
    connect(sidePanel_, &TSidePanelController::fileChosen, this, [this](const QString &path) { OpenPath(path); });
}

TSidePanelController *TForm1::sidePanel() const
{
    return sidePanel_;
}

TErrorListController *TForm1::errorList() const
{
    return errors_;
}

void TForm1::buildPageArea()
{
    auto *right = new QWidget;
    right->setObjectName(QStringLiteral("PageArea"));
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    documents_->buildPageArea(rl);

    // The side panel left of the pages, the error list below them.
    auto *cl = new QVBoxLayout(central_);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    sidePanel_->placeBeside(right, cl);
    errors_ = new TErrorListController(this, cl);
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
