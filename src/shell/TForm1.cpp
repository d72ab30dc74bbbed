#include "shell/TForm1.h"

#include "shell/CommandController.h"
#include "shell/CommandTable.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/ExitController.h"
#include "shell/FoldJobController.h"
#include "shell/RecoveryController.h"
#include "shell/SearchController.h"
#include "shell/PrintController.h"
#include "shell/ProgressPanelController.h"
#include "shell/StatusBarController.h"
#include "shell/ToolsController.h"
#include "shell/SettingsController.h"
#include "shell/SidePanelController.h"
#include "shell/WindowLayoutController.h"
#include "shell/WindowPageHost.h"
#include "shell/WindowParts.h"
#include "shell/StartupLoader.h"
#include "shell/TemplatesController.h"
#include "shell/ProfilesController.h"
#include "shell/TPrintForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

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
    commands_ = new TCommandController(this, settingsStore_);

    // The documents own the pages and their tabs, placed by buildPageArea;
    // they are the list of pages the other parts act on.
    documents_ = new TDocumentController(this, *commands_, settingsStore_);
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
        this, settingsStore_, activePage, [this] { return qobject_cast<QMenu *>(commands_->commandBar(TMenuId::Tools)); },
        [this] { return commands_->menu(QStringLiteral("Links1")); });
    connect(tools_, &TToolsController::errorLine, errors_, &TErrorListController::addLine);
    print_ = new TPrintController(this, activePage);
    for (QObject *part : statusBar_->parts() + progress_->parts() + tools_->parts())
        commands_->addPart(part);

    search_ = new TSearchController(this, *commands_, *documents_);
    foldJobs_ = new TFoldJobController(this, *documents_, *progress_, errors_, statusBar_, search_);
    // A job that starts or ends locks or frees parts of the window at once.
    connect(foldJobs_, &TFoldJobController::locksChanged, commands_, &TCommandController::updateActions);
    pageHost_ = new TWindowPageHost(this, settingsStore_, language_,
                                    {.documents = documents_,
                                     .statusBar = statusBar_,
                                     .errors = errors_,
                                     .sidePanel = sidePanel_,
                                     .foldJobs = foldJobs_,
                                     .index = commands_});
    layout_ = new TWindowLayoutController(this, *commands_, *documents_, settingsStore_);
    settings_ = new TSettingsController({.window = this,
                                         .store = &settingsStore_,
                                         .index = commands_,
                                         .sidePanel = sidePanel_,
                                         .progress = progress_,
                                         .errors = errors_});

    commands_->createCommands({.window = this,
                               .documents = documents_,
                               .search = search_,
                               .foldJobs = foldJobs_,
                               .layout = layout_,
                               .sidePanel = sidePanel_,
                               .errors = errors_,
                               .statusBar = statusBar_,
                               .print = print_,
                               .dialogs = &dialogs_,
                               .language = &language_});

    exit_ = new TExitController({.window = this,
                                 .settings = &settingsStore_,
                                 .documents = documents_,
                                 .progress = progress_,
                                 .foldJobs = foldJobs_,
                                 .settingsFile = settings_,
                                 .search = search_,
                                 .recovery = recovery_});
    documents_->setupDocuments(
        {.pageHost = pageHost_, .sidePanel = sidePanel_, .statusBar = statusBar_, .errors = errors_, .exit = exit_});
    setupStatus();
    commands_->setupEnabling();
    search_->setupSearch();
    buildLoader();
    setupPrefs();
    layout_->setupWindows();
    documents_->setupFileBrowser();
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
    settings_->FormCreate();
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

TCommandController *TForm1::commands() const { return commands_; }
TDocumentController *TForm1::documents() const { return documents_; }
TWindowPageHost *TForm1::pageHost() const { return pageHost_; }
TSidePanelController *TForm1::sidePanel() const { return sidePanel_; }
TErrorListController *TForm1::errorList() const { return errors_; }
TStatusBarController *TForm1::statusBar() const { return statusBar_; }
TProgressPanelController *TForm1::progressPanel() const { return progress_; }
TSearchController *TForm1::searchController() const { return search_; }
TFoldJobController *TForm1::foldJobs() const { return foldJobs_; }
TWindowLayoutController *TForm1::windowLayout() const { return layout_; }
TSettingsController *TForm1::settingsController() const { return settings_; }
TExitController *TForm1::exitController() const { return exit_; }
TToolsController *TForm1::tools() const { return tools_; }
TPrintController *TForm1::printController() const { return print_; }
TRecoveryController *TForm1::recovery() const { return recovery_; }
TStartupLoader *TForm1::loader() const { return loader_; }
TTemplatesController *TForm1::templates() const { return templates_; }
TProfilesController *TForm1::profiles() const { return profiles_; }

// --- what tests and tools reach most ------------------------------------------------

QAction *TForm1::action(const QString &name) const
{
    return commands_ ? commands_->action(name) : nullptr;
}

QObject *TForm1::ownObject(const QString &name) const
{
    return commands_ ? commands_->part(name) : nullptr;
}

TEd_Child *TForm1::NewChild(const QString &caption)
{
    return documents_ ? documents_->NewChild(caption) : nullptr;
}

TEd_Child *TForm1::ActiveChild() const
{
    return documents_ ? documents_->ActiveChild() : nullptr;
}

QList<TEd_Child *> TForm1::Pages() const
{
    return documents_ ? documents_->Pages() : QList<TEd_Child *>();
}

QString TForm1::StatusPanelText(int panel) const
{
    return statusBar_ ? statusBar_->StatusPanelText(panel) : QString();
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
        commands_->addPart(m);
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
    namedPart(*commands_, new QMenu(QStringLiteral("Links"), this), QStringLiteral("Links1"));

    namedPart(*commands_, new QMenu(this), QStringLiteral("EditFeldPopup"));
    namedPart(*commands_, new QMenu(this), QStringLiteral("MDIPopUp"));
    namedPart(*commands_, new QMenu(this), QStringLiteral("PopupMenu1"));

    auto *tools = namedPart(*commands_, new QToolBar(QStringLiteral("Werkzeugleiste"), this), QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    // Icons only, named by their tool tips: so the whole bar, the quick
    // search included, fits the window at its first size.
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tools);
}

void TForm1::buildSidePanel()
{
    sidePanel_ = new TSidePanelController(this, *commands_, *documents_, settingsStore_);
    connect(sidePanel_, &TSidePanelController::fileChosen, documents_, &TDocumentController::OpenPath);
    // The file commands follow the browser's selection at once.
    connect(sidePanel_, &TSidePanelController::browserChanged, commands_, &TCommandController::updateActions);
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
    errors_ = new TErrorListController(this, *commands_, *documents_, cl);
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // StartPanel stays in the middle of the window.
    if (progress_)
        progress_->centre();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    exit_->handleClose(e);
}
