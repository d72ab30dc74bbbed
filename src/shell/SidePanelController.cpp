// The side panel: its title, the file browser and its commands, the pane
// sizes.  The section tree is in SidePanelController_SectionTree.cpp.

#include "shell/SidePanelController.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "language/FileListBox.h"
#include "shell/PageList.h"
#include "shell/WindowParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinPane = 30;   // what a splitter leaves the neighbour at least

class FolderIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return type == File ? file_ : folder_; }
    QIcon icon(const QFileInfo &info) const override { return info.isDir() ? folder_ : file_; }
    // The model asks for every changed entry's type as well; the base class
    // would look it up in the MIME database, which compiles a pattern for
    // each glob it tries.
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Ordner") : QStringLiteral("Datei");
    }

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

// The first pane of a splitter gets `first` pixels, the second the rest.
void setFirst(QSplitter *sp, int first)
{
    const QList<int> now = sp->sizes();
    int total = 0;
    for (int v : now)
        total += v;
    QList<int> sizes{first};
    for (int i = 1; i < now.size(); ++i)
        sizes << (i == 1 ? std::max(total - first, kMinPane) : now[i]);
    sp->setSizes(sizes);
}

QString renameFailedText()
{
    return QStringLiteral("Die Datei konnte nicht umbenannt werden\n");
}

} // namespace

TSidePanelController::TSidePanelController(QWidget *window, TPartIndex &index, TPageList &pages,
                                           const TSettingsStore &settings)
    : QObject(window), window_(window), index_(index), pages_(pages), settings_(settings)
{
    setObjectName(QStringLiteral("SidePanelController"));

    Inspector = namedPart(index_, new QWidget, QStringLiteral("Inspector"));
    auto *lay = new QVBoxLayout(Inspector);
    lay->setContentsMargins(0, 0, 0, 0);

    // The title with its close button.
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("InspectorTitle"));
    auto *tl = new QHBoxLayout(title);
    tl->setContentsMargins(2, 0, 2, 0);
    tl->addStretch(1);
    SpeedButton4 = namedPart(index_, new QToolButton(title), QStringLiteral("SpeedButton4"));
    SpeedButton4->setAutoRaise(true);
    SpeedButton4->setFocusPolicy(Qt::NoFocus);
    SpeedButton4->setFixedSize(18, 18);
    SpeedButton4->setText(QStringLiteral("×"));
    SpeedButton4->setToolTip(QStringLiteral("Schließen"));
    SpeedButton4->setAccessibleName(QStringLiteral("Schließen"));
    tl->addWidget(SpeedButton4);
    lay->addWidget(title);
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });

    PageControl_Inspector = namedPart(index_, new QTabWidget, QStringLiteral("PageControl_Inspector"),
                                      QStringLiteral("Seitenleiste"));
    lay->addWidget(PageControl_Inspector);
    buildFilesPage();
    buildSectionTreePage();

    setBrowserMask(QStringLiteral("*.scp;*.txt"));
    setBrowserDir(QDir::homePath());
}

TSidePanelController::~TSidePanelController()
{
    // The tree's nodes belong to their pages: hand them back before the
    // tree goes (the window does so first when it goes itself).
    if (TreeView1)
        ClearSectionTree();
    for (QObject *nodes : std::as_const(sectionNodes_))
        QObject::disconnect(nodes, &QObject::destroyed, this, nullptr);
    sectionNodes_.clear();
}

void TSidePanelController::buildFilesPage()
{
    // Page "Dateien": folder list above, file list with mask below.
    auto *files = new QWidget;
    files->setObjectName(QStringLiteral("TabSheet_Dateien"));
    auto *fl = new QVBoxLayout(files);
    fl->setContentsMargins(2, 2, 2, 2);
    Splitter1 = namedPart(index_, new QSplitter(Qt::Vertical), QStringLiteral("Splitter1"));

    DirModel = new QFileSystemModel(this);
    DirModel->setObjectName(QStringLiteral("DirModel"));
    // One folder icon and one type for every entry: the default provider
    // looks up each entry's file type (and so reads the MIME database)
    // whenever a watched folder changes, a file written in it included.
    DirModel->setIconProvider(&folderIcons());
    DirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    DirModel->setRootPath(QString());
    JvDirectoryListBox1 = namedPart(index_, new QTreeView, QStringLiteral("JvDirectoryListBox1"), QStringLiteral("Ordner"));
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
    JvFileListBox1 = namedPart(index_, new TFileListView, QStringLiteral("JvFileListBox1"), QStringLiteral("Dateien"));
    JvFileListBox1->setUniformItemSizes(true);
    JvFileListBox1->setModel(FileModel);

    auto *bottom = new QWidget;
    auto *bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(JvFileListBox1);
    MaskEdit = namedPart(index_, new QLineEdit, QStringLiteral("MaskEdit"), QStringLiteral("Dateimaske"));
    bl->addWidget(MaskEdit);

    Splitter1->addWidget(JvDirectoryListBox1);
    Splitter1->addWidget(bottom);
    Splitter1->setSizes({127, 300});
    // The folder list keeps its height when the window is sized.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    fl->addWidget(Splitter1);
    PageControl_Inspector->addTab(files, QStringLiteral("Dateien"));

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
    connect(JvFileListBox1, &QAbstractItemView::doubleClicked, this, [this] { JvFileListBox1DblClick(); });
    // The right mouse button selects the entry under it, then the commands
    // are brought up to date and the file list's menu pops up.
    connect(JvFileListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex idx = JvFileListBox1->indexAt(p);
        if (idx.isValid())
            JvFileListBox1->setCurrentIndex(idx);
        emit browserChanged();
        if (fileListMenu_)
            fileListMenu_->popup(JvFileListBox1->viewport()->mapToGlobal(p));
    });
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { rememberPaneSizes(); });
}

void TSidePanelController::placeBeside(QWidget *pageArea, QBoxLayout *layout)
{
    Splitter2 = namedPart(index_, new QSplitter(Qt::Horizontal), QStringLiteral("Splitter2"));
    Splitter2->addWidget(Inspector);
    Splitter2->addWidget(pageArea);
    // The panel keeps its width when the window is sized.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({137, 580});
    connect(Splitter2, &QSplitter::splitterMoved, this, [this] { rememberPaneSizes(); });
    layout->addWidget(Splitter2, 1);
}

// --- showing and sizes -------------------------------------------------------

bool TSidePanelController::isShown() const
{
    return !Inspector->isHidden();
}

void TSidePanelController::setShown(bool on)
{
    if (!on)
        rememberPaneSizes();
    Inspector->setVisible(on);
    // Shown again: the kept width once the layout has room for it.
    if (on && window_->isVisible())
        QTimer::singleShot(0, this, [this] { reapplyPaneSizes(); });
}

void TSidePanelController::showFilesPage()
{
    PageControl_Inspector->setCurrentIndex(0);
}

void TSidePanelController::rememberPaneSizes()
{
    if (JvDirectoryListBox1->isVisible())
        folderListHeight_ = JvDirectoryListBox1->height();
    if (Inspector->isVisible())
        panelWidth_ = Inspector->width();
}

int TSidePanelController::folderListHeight()
{
    rememberPaneSizes();
    return folderListHeight_;
}

int TSidePanelController::panelWidth()
{
    rememberPaneSizes();
    return panelWidth_;
}

void TSidePanelController::setPaneSizes(int folderListHeight, int panelWidth)
{
    folderListHeight_ = folderListHeight;
    panelWidth_ = panelWidth;
    setFirst(Splitter1, folderListHeight_);
    if (Splitter2)
        setFirst(Splitter2, panelWidth_);
}

void TSidePanelController::reapplyPaneSizes()
{
    if (JvDirectoryListBox1->isVisible())
        setFirst(Splitter1, folderListHeight_);
    if (Inspector->isVisible() && Splitter2)
        setFirst(Splitter2, panelWidth_);
}

void TSidePanelController::ShowTreeviewExecute()
{
    const QAction *tree = index_.action(QStringLiteral("ShowTreeview"));
    setShown(tree && tree->isChecked());
}

void TSidePanelController::SpeedButton4Click()
{
    if (QAction *tree = index_.action(QStringLiteral("ShowTreeview")))
        tree->setChecked(false);
    Inspector->hide();
}

// --- file browser -----------------------------------------------------------

QString TSidePanelController::browserDir() const
{
    return FileModel->rootPath();
}

void TSidePanelController::setBrowserDir(const QString &dir)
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

QString TSidePanelController::browserMask() const
{
    return browserMask_;
}

void TSidePanelController::setBrowserMask(const QString &mask)
{
    const TFileMask m(mask);
    browserMask_ = m.text();
    FileModel->setNameFilters(m.nameFilters());
    MaskEdit->setText(browserMask_);
}

int TSidePanelController::shownFileCount() const
{
    return FileModel->rowCount(JvFileListBox1->rootIndex());
}

bool TSidePanelController::hasSelectedFile() const
{
    return JvFileListBox1->currentIndex().isValid();
}

void TSidePanelController::setFileListMenu(QMenu *menu)
{
    fileListMenu_ = menu;
    JvFileListBox1->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TSidePanelController::JvFileListBox1DblClick()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString path = FileModel->filePath(idx);
    if (path.isEmpty() || FileModel->isDir(idx))
        return;
    emit fileChosen(path);
}

void TSidePanelController::MaskEditKeyUp(int key)
{
    if (key != 13)
        return;
    // The list is read again also when the mask stays as it was.
    const QStringList before = FileModel->nameFilters();
    setBrowserMask(MaskEdit->text());
    if (FileModel->nameFilters() == before)
        FileModel->refresh();
}

void TSidePanelController::FileRenameExecute()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString oldName = FileModel->fileName(idx);
    QString newName = oldName;
    if (!Dialogs::inputBox(window_, QStringLiteral("Datei umbennenen"), QStringLiteral("Neuen Namen eingeben"), newName))
        newName = oldName;
    if (!IsValidFileName(newName)) {
        Dialogs::messageBox(window_, Dialogs::Kind::Error,
                            renameFailedText()
                                + QStringLiteral("Der neue Dateiname enthält min. ein nicht erlaubtes Zeichen\n"
                                                 "Nicht erlaubt Zeichen sind \\ / : * ? \" < > |"),
                            Dialogs::Cancel);
        return;
    }
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    QString dir = QFileInfo(FileModel->filePath(idx)).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // QFile::rename never replaces another file of that name.
    if (!QFile::rename(dir + oldName, dir + newName)) {
        Dialogs::messageBox(window_, Dialogs::Kind::Error,
                            renameFailedText()
                                + QStringLiteral("Möglicherweise greift ein anderes Programm auf diese Datei zu"),
                            Dialogs::Cancel);
        return;
    }
    // The entry takes the new name (the folder is not read again).
    FileModel->renameRow(idx.row(), newName);
    const QModelIndex renamed = FileModel->index(dir + newName);
    if (renamed.isValid())
        JvFileListBox1->setCurrentIndex(renamed);
}

void TSidePanelController::FileDeleteExecute()
{
    const QModelIndex idx = JvFileListBox1->currentIndex();
    if (!idx.isValid())
        return;
    const QString path = FileModel->filePath(idx);
    if (Dialogs::messageBox(window_, Dialogs::Kind::Warning, QStringLiteral("Diese Datei wirklich Löschen?"),
                            Dialogs::Yes | Dialogs::No)
        == Dialogs::No)
        return;
    QFile::remove(path);
    // The entry leaves the list also when the file could not be deleted.
    JvFileListBox1->setCurrentIndex(QModelIndex());
    FileModel->removeRow(idx.row());
    emit browserChanged();
}
