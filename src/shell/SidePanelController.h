#pragma once
// The side panel left of the pages (`Inspector`): its title with the close
// button, the file browser on the page "Dateien" (folder list, file list,
// filter edit) and the section tree on the page "Code Explorer"; the
// splitters that size it.  It owns these widgets (each registered in the
// window's index of parts under its name).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class QBoxLayout;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFileListModel;
class TPageList;
class TPartIndex;
class TSettingsStore;

class TSidePanelController : public QObject
{
    Q_OBJECT
public:
    // Builds the panel (not yet placed) with the file browser on the home
    // folder and the mask "*.scp;*.txt".  Its parts enter `index`, where it
    // also finds its view command "ShowTreeview"; the section tree shows the
    // active page of `pages` while the settings' Objins is on; `window` is
    // the parent of its questions.
    TSidePanelController(QWidget *window, TPartIndex &index, TPageList &pages, const TSettingsStore &settings);
    ~TSidePanelController() override;

    // Puts the panel left of `pageArea`, the splitter between them, at the
    // end of `layout`, taking the room left over.
    void placeBeside(QWidget *pageArea, QBoxLayout *layout);

    // --- showing and sizes ("Baum Menü", "Splitter1", "Splitter2") ---------
    bool isShown() const;
    // Shows or hides the panel with its splitter; hidden, it keeps its sizes.
    void setShown(bool on);
    // Brings the page "Dateien" (the file browser) to the front.
    void showFilesPage();
    // The folder list's height and the panel's width: as they are while
    // they show, else as they were last seen.
    int folderListHeight();
    int panelWidth();
    // Sizes the folder list and the panel; neighbours get the rest.
    void setPaneSizes(int folderListHeight, int panelWidth);
    // Lays the kept sizes out again (once the window has its first layout).
    void reapplyPaneSizes();
    // "Baum Menü": the panel follows the command's check mark.
    void ShowTreeviewExecute();
    // The close button on the title: unchecks "Baum Menü", hides the panel.
    void SpeedButton4Click();

    // --- file browser -------------------------------------------------------
    // Current folder (cleaned, absolute) and mask ("*.scp;*.txt").
    QString browserDir() const;
    void setBrowserDir(const QString &dir);
    QString browserMask() const;
    void setBrowserMask(const QString &mask);
    // Entries the file list shows, and whether one of them is selected.
    int shownFileCount() const;
    bool hasSelectedFile() const;
    // The menu the file list pops up on a right-click (which selects the
    // entry under the mouse first).
    void setFileListMenu(QMenu *menu);
    // A double-click in the file list: the selected file is to be opened
    // (`fileChosen`; nothing without a selection).
    void JvFileListBox1DblClick();
    // Enter in the filter edit: its text becomes the mask, the list is read
    // again.
    void MaskEditKeyUp(int key);
    void FileRenameExecute();
    void FileDeleteExecute();

    // --- section tree ("Code Explorer") --------------------------------------
    // Builds the tree for the active page.  The nodes are kept with each
    // page: while its text is unchanged, building again only puts them back.
    void BuildSectionTree();
    void ClearSectionRoots();
    // Empties the tree (the shown page keeps its nodes) and its roots.
    void ClearSectionTree();
    // The tree's root node of section kind `kind` (table order), nullptr
    // until the kind's first header is added; reset whenever the tree is
    // cleared.
    QTreeWidgetItem *sectionRoot(int kind) const;
    void TreeView1DblClick();
    void TreeView1Collapsed(QTreeWidgetItem *node);
    void TreeView1Expanded(QTreeWidgetItem *node);
    void TreeView1Click();
    void SpeedButton5Click();

signals:
    // The user chose a file of the browser to open (full path).
    void fileChosen(const QString &path);
    // The file list's selection or entries changed by a command of its own
    // (its menu pops up, a file was deleted): the command enabling follows
    // at once.
    void browserChanged();

private:
    void buildFilesPage();
    void buildSectionTreePage();
    void rememberPaneSizes();
    // A root node's expanded state goes to the active page, for its kind.
    void rememberExpanded(QTreeWidgetItem *node, bool expanded);

    QWidget *window_;
    TPartIndex &index_;
    TPageList &pages_;
    const TSettingsStore &settings_;
    QWidget *Inspector = nullptr;
    QTabWidget *PageControl_Inspector = nullptr;
    QToolButton *SpeedButton4 = nullptr;        // closes the panel
    QSplitter *Splitter1 = nullptr;             // folder list / file list
    QSplitter *Splitter2 = nullptr;             // side panel / pages
    QTreeView *JvDirectoryListBox1 = nullptr;
    QListView *JvFileListBox1 = nullptr;
    QLineEdit *MaskEdit = nullptr;
    QFileSystemModel *DirModel = nullptr;
    TFileListModel *FileModel = nullptr;
    QPointer<QTreeWidget> TreeView1;
    QPushButton *SpeedButton5 = nullptr;        // "Aktualisieren"
    QPointer<QMenu> fileListMenu_;

    QString browserMask_;
    // Last known pane sizes, kept while the panel is hidden.
    int folderListHeight_ = 127;
    int panelWidth_ = 137;

    // See sectionRoot().
    std::array<QTreeWidgetItem *, 12> SectionRoots{};
    // The page nodes the section tree shows now, and those kept with each
    // page.
    QPointer<QObject> shownSectionNodes_;
    QHash<const QObject *, QObject *> sectionNodes_;
    // The tree was not brought up to the active page while it was hidden.
    bool sectionTreeStale_ = false;
};
