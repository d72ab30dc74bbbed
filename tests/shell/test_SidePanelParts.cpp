// The side panel and the error list as automation and screen readers find
// them: every named part under its name, in the window, with the same
// accessible name; the right mouse button on the file list and the error
// list pops up their menus.

#include "FormTest.h"

#include "language/FileListBox.h"
#include "shell/ErrorListController.h"
#include "shell/SidePanelController.h"
#include "shell/TForm1.h"
#include "shell/CommandController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SidePanelParts : public FormTest
{
protected:
    // A right-click at the middle of `row`'s rectangle in the view, or
    // without a row at the bottom of the view (below the rows).
    static void rightClick(QAbstractItemView *view, const QModelIndex &row)
    {
        const QPoint at = row.isValid() ? view->visualRect(row).center() : QPoint(2, view->viewport()->height() - 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &e);
    }
};

} // namespace

TEST_F(SidePanelParts, NamedPartsAreFoundByNameInTheWindow)
{
    struct Part {
        const char *name;
        const char *accessible;   // the accessible name it carries
    };
    const Part parts[] = {
        {"Inspector", ""},
        {"PageControl_Inspector", "Seitenleiste"},
        {"Splitter1", ""},
        {"Splitter2", ""},
        {"JvDirectoryListBox1", "Ordner"},
        {"JvFileListBox1", "Dateien"},
        {"MaskEdit", "Dateimaske"},
        {"TreeView1", "Code Explorer"},
        {"SpeedButton4", "Schließen"},
        {"SpeedButton5", ""},
        {"Panel2", ""},
        {"ErrLog", "Fehler Information"},
        {"SpeedButton1", "Schließen"},
        {"SpeedButton6", "Schließen"},
    };
    for (const Part &p : parts) {
        SCOPED_TRACE(p.name);
        auto *w = qobject_cast<QWidget *>(form_->ownObject(QString::fromLatin1(p.name)));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(p.name));
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(p.accessible));
        // Inside the window, where automation looks for it by name.
        EXPECT_EQ(form_->findChild<QWidget *>(QString::fromLatin1(p.name)), w);
    }
    // The hidden file list of the template and profile loaders.
    EXPECT_EQ(form_->ownObject(QStringLiteral("JvFileListBox2")), static_cast<QObject *>(form_->profileFileList()));

    // The panel left of the pages, its pages "Dateien" and "Code Explorer";
    // the error list hidden below.
    auto *split = part<QSplitter>("Splitter2");
    EXPECT_EQ(split->widget(0), part<QWidget>("Inspector"));
    auto *tabs = part<QTabWidget>("PageControl_Inspector");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Dateien"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Code Explorer"));
    EXPECT_TRUE(tabs->widget(1)->isAncestorOf(part<QTreeWidget>("TreeView1")));
    EXPECT_TRUE(part<QWidget>("Panel2")->isHidden());
    EXPECT_EQ(part<QListWidget>("ErrLog")->toolTip(), QStringLiteral("Doppelklick um in Fehlerzeile zu springen...."));
}

// The folder tree's model asks for the type of every entry that changes in a
// watched folder (a log written beside the scripts, say). The type comes from
// the entry alone, not from the MIME database, whose glob patterns cost a
// regular expression each time.
TEST_F(SidePanelParts, FolderTreeTypesEntriesWithoutTheMimeDatabase)
{
    auto *model = form_->findChild<QFileSystemModel *>(QStringLiteral("DirModel"));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->iconProvider(), nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile(dir.filePath(QStringLiteral("bild.png"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("server.log"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("scripts"));
    const QAbstractFileIconProvider *icons = model->iconProvider();
    const QString png = icons->type(QFileInfo(dir.filePath(QStringLiteral("bild.png"))));
    EXPECT_EQ(png, icons->type(QFileInfo(dir.filePath(QStringLiteral("server.log")))));
    EXPECT_NE(png, icons->type(QFileInfo(dir.filePath(QStringLiteral("scripts")))));
}

TEST_F(SidePanelParts, RightClickOnAFileSelectsItAndPopsUpTheFileMenu)
{
    write(QStringLiteral("a.scp"), "[ITEMDEF a]\r\n");
    write(QStringLiteral("b.scp"), "[ITEMDEF b]\r\n");
    form_->sidePanel()->setBrowserDir(files_.path());
    auto *list = part<QListView>("JvFileListBox1");
    QModelIndex b;
    for (int i = 0; i < 500 && !b.isValid(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (list->model()->rowCount(list->rootIndex()) == 2)
            b = list->model()->index(1, 0, list->rootIndex());
    }
    ASSERT_TRUE(b.isValid());
    list->setCurrentIndex(QModelIndex());
    form_->commands()->updateActions();
    ASSERT_FALSE(form_->action(QStringLiteral("FileRename"))->isEnabled());

    rightClick(list, b);
    EXPECT_EQ(list->currentIndex(), b);
    // The commands know of the selection before the menu shows.
    EXPECT_TRUE(form_->action(QStringLiteral("FileRename"))->isEnabled());
    QMenu *menu = part<QMenu>("FileListPopup");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // On empty space the selection stays.
    ASSERT_FALSE(list->indexAt(QPoint(2, list->viewport()->height() - 2)).isValid());
    rightClick(list, QModelIndex());
    EXPECT_EQ(list->currentIndex(), b);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(SidePanelParts, RightClickOnTheErrorListPopsUpItsMenu)
{
    form_->errorList()->addLine(QStringLiteral("Zeile 3: x"));
    settle();
    auto *list = part<QListWidget>("ErrLog");
    rightClick(list, list->model()->index(0, 0));
    QMenu *menu = part<QMenu>("PopupMenu1");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    QAction *clear = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Text Löschen"))
            clear = a;
    ASSERT_TRUE(clear);
    menu->hide();
    clear->trigger();
    EXPECT_EQ(form_->errorList()->lineCount(), 0);
    EXPECT_TRUE(form_->errorList()->isShown());
}
