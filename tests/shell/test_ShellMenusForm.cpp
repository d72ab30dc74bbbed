// The window, tools, links and macro menus, the file browser's commands and
// the page's macro recorder, driven offscreen on a real main window.

#include "FormTest.h"

#include "editor/MacroRecorder.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/CommandTable.h"
#include "shell/MDITab.h"
#include "shell/SidePanelController.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/ToolsController.h"
#include "shell/WindowLayoutController.h"
#include "shell/WindowPageHost.h"
#include "shell/CommandController.h"
#include "shell/DocumentController.h"
#include "uikit/KitShapeHint.h"
#include "uikit/KitStarter.h"

#include <QWidget>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "language/FileListBox.h"

#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The lines a file holds, once it holds at least `count` of them (a
// started program writes it in its own time).
QStringList linesOf(const QString &path, int count)
{
    // Polls for up to 10 seconds, every 10 ms. It reopens the file each round because the started
    // program appends in its own time. On timeout it returns what it has, so a caller's comparison
    // fails instead of hanging.
    QDeadlineTimer deadline(10000);
    QStringList lines;
    for (;;) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() >= count || deadline.hasExpired())
            return lines;
        QThread::msleep(10);
    }
}

// The process handles this process holds open.
int openProcessHandles()
{
    int n = 0;
    // Counts this process's open descriptors whose link target mentions pidfd. This is how Linux
    // shows process file descriptors, so the test runs only where /proc exists.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        n += fd.symLinkTarget().contains(QLatin1String("pidfd"));
    return n;
}

// A real main window per test, with a fake desktop opener on PATH and helpers that write files,
// start recording tools, send keys and select files in the browser.
class ShellMenusForm : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        setUpSettings()->Close = false;
        // The desktop's opener is ours: it notes every address or file it
        // is asked to open.
        QDir(files_.path()).mkdir(QStringLiteral("bin"));
        opened_ = QDir(files_.path()).filePath(QStringLiteral("opened.log"));
        executable(QStringLiteral("bin/xdg-open"),
                   QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(opened_).toUtf8());
        // The old PATH is kept so TearDown can restore it.
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(QDir(files_.path()).filePath(QStringLiteral("bin"))) + ':' + path_);
        settle();
    }
    void TearDown() override
    {
        // Pages are marked Saved before the window is destroyed, so closing it meets no modified
        // pages.
        if (form_) {
            for (TEd_Child *p : form_->Pages())
                p->SetState(PageState::Saved);
        }
        form_.reset();
        settle();
        qputenv("PATH", path_);
        FormTest::TearDown();
    }

    // A file of the test's folder that may be run.
    QString executable(const QString &name, const QByteArray &bytes) const
    {
        const QString path = write(name, bytes);
        // Adds the owner-execute bit and keeps the other permission bits.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    // The tools menu with a recorder (below) in slot 2, started with the
    // parameter line `params`; its menu entry.
    QAction *recordingTool(const QString &params, const QString &log)
    {
        // Slot index 1 is the second tool slot.
        setUpSettings()->Prg[1] = recorder(QStringLiteral("tool.sh"), log);
        setUpSettings()->PrgName[1] = QStringLiteral("Werkzeug");
        setUpSettings()->PrgParam[1] = params;
        form_->tools()->BuildToolsMenu();
        // The first shown program sits at index 3, after the two picker entries and a separator.
        // value returns nullptr when it is missing, and callers catch that with ASSERT_TRUE.
        return part<QMenu>("Tools1")->actions().value(3);
    }
    // A program that writes its working folder and its arguments, each in
    // brackets, as one line to `log`.
    QString recorder(const QString &name, const QString &log) const
    {
        // One write per line: programs started one after the other may run
        // at the same time.
        return executable(name, QStringLiteral("#!/bin/sh\nline=\"$PWD|\"\nfor a in \"$@\"; do line=\"$line[$a]\"; done\n"
                                               "printf '%s\\n' \"$line\" >> '%1'\n")
                                    .arg(log)
                                    .toUtf8());
    }

    QString write(const QString &name, const QByteArray &bytes = "x\r\n") const
    {
        return FormTest::write(name, bytes);
    }

    TEd_Child *open(const QString &name)
    {
        // Writes the file first so OpenPath finds it. settle lets the new page become the active
        // one.
        TEd_Child *page = form_->documents()->OpenPath(write(name));
        settle();
        return page;
    }

    static void key(QWidget *w, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
    {
        // Sends a press and its matching release straight to the widget, so no window focus is
        // needed.
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(w, &up);
    }
    static void type(QWidget *w, const QString &text)
    {
        for (QChar c : text) {
            // Letters map to Qt::Key_A and onward by their upper-case offset. Other characters use
            // their code, which equals the Qt key for ASCII digits and punctuation; for example,
            // '1' gives 0x31, which is Qt::Key_1.
            const int k = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode());
            key(w, k, Qt::NoModifier, QString(c));
        }
    }

    QAction *act(const char *name) const { return form_->action(QString::fromLatin1(name)); }
    TFileListModel *fileModel() const
    {
        return qobject_cast<TFileListModel *>(part<QListView>("JvFileListBox1")->model());
    }

    // The file browser on the temporary folder with `path` selected.
    QModelIndex selectInBrowser(const QString &path)
    {
        // Allows up to 500 rounds of event processing for the folder to be listed.
        form_->sidePanel()->setBrowserDir(files_.path());
        QModelIndex idx;
        for (int i = 0; i < 500 && !idx.isValid(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            idx = fileModel()->index(path);
            // An index is accepted only once the view's root has rows, because the model can know
            // the path before the listing is filled.
            if (idx.isValid() && fileModel()->rowCount(part<QListView>("JvFileListBox1")->rootIndex()) == 0)
                idx = QModelIndex();
        }
        if (idx.isValid())
            part<QListView>("JvFileListBox1")->setCurrentIndex(idx);
        return idx;
    }

    // Separators are written as "-", the caption the link table uses for them.
    QStringList menuTexts(QMenu *m) const
    {
        QStringList t;
        for (QAction *a : m->actions())
            t << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return t;
    }

    QString opened_;     // what the desktop's opener was asked to open
    QByteArray path_;
};

// --- window menu -------------------------------------------------------------

// Menus, bars, tabs, the search parts and the window list are found by
// their names (automation, screen readers): in the window's index of parts,
// with their accessible names, and the menus also by their place.
TEST_F(ShellMenusForm, PagesSearchAndMenusAreNamedParts)
{
    const struct {
        const char *name;
        const char *className;
        const char *accessibleName;   // nullptr: not checked
    } rows[] = {
        {"MdiArea", "QMdiArea", "Seiten"},
        {"MDITab1", "TMDITab", "Offene Seiten"},
        {"MDIShort", "QToolButton", "Fensterliste"},
        {"SpeedButton2", "QToolButton", nullptr},
        {"SpeedButton3", "QToolButton", nullptr},
        {"MDIShortMenu_Popup", "QMenu", nullptr},
        {"GoToPanel", "QFrame", nullptr},
        {"GoTo_Edit", "QSpinBox", "Spring in Zeile"},
        {"FindDialog1", "TFindDialog", nullptr},
        {"ReplaceDialog1", "TReplaceDialog", nullptr},
        {"ComboBox1", "QComboBox", "Suchen"},
        {"SuchenLabel", "QLabel", nullptr},
        {"NeuOeffnen1", "QMenu", nullptr},
        {"ScriptVorlagen1", "QMenu", nullptr},
        {"Links1", "QMenu", nullptr},
        {"PopupMenu1", "QMenu", nullptr},
        {"FileListPopup", "QMenu", nullptr},
    };
    for (const auto &r : rows) {
        // Each part must be found under its name in the window's index and must inherit the given
        // class.
        QObject *o = form_->ownObject(QString::fromLatin1(r.name));
        ASSERT_NE(o, nullptr) << r.name;
        EXPECT_EQ(o->objectName(), QString::fromLatin1(r.name));
        EXPECT_TRUE(o->inherits(r.className)) << r.name << " is " << o->metaObject()->className();
        if (r.accessibleName) {
            EXPECT_EQ(qobject_cast<QWidget *>(o)->accessibleName(), QString::fromUtf8(r.accessibleName)) << r.name;
        }
        // Menus must also be reachable through the command controller under the same name.
        if (qobject_cast<QMenu *>(o)) {
            EXPECT_EQ(form_->commands()->menu(QString::fromLatin1(r.name)), o) << r.name;
        }
    }
    // Each menu place has a command bar whose object name comes from MenuObjectName. It is the
    // same object the window's index returns under that name.
    for (TMenuId place : {TMenuId::Datei, TMenuId::Bearbeiten, TMenuId::Suchen, TMenuId::Ansicht, TMenuId::Script,
                          TMenuId::Makro, TMenuId::Tools, TMenuId::Fenster, TMenuId::Hilfe, TMenuId::EditorPopup,
                          TMenuId::TabPopup, TMenuId::FileListPopup, TMenuId::ToolBar}) {
        const QString name = QString::fromLatin1(MenuObjectName(place));
        QWidget *bar = form_->commands()->commandBar(place);
        ASSERT_NE(bar, nullptr) << name.toStdString();
        EXPECT_EQ(bar->objectName(), name);
        EXPECT_EQ(bar, qobject_cast<QWidget *>(form_->ownObject(name)));
    }
    // The editor's context menu and the tab popup are the command bars of those two places, not
    // separate menus.
    EXPECT_EQ(form_->pageHost()->PageContextMenu(), form_->commands()->commandBar(TMenuId::EditorPopup));
    EXPECT_EQ(part<TMDITab>("MDITab1")->popupMenu(), form_->commands()->commandBar(TMenuId::TabPopup));
}

TEST_F(ShellMenusForm, WindowMenuCommands)
{
    for (const char *n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimize",
                          "MDI_Next", "MDI_Back"}) {
        // Each window command must match its row in the command table and belong to the category
        // "Fenster".
        ExpectActionAsInTable(*form_, n);
        EXPECT_EQ(act(n)->property("category").toString(), QStringLiteral("Fenster")) << n;
    }
    for (const char *n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"})
        EXPECT_TRUE(part<QToolBar>("ToolBar1")->actions().contains(act(n))) << n;
    EXPECT_EQ(part<QToolButton>("SpeedButton2")->defaultAction(), act("MDI_Next"));
    EXPECT_EQ(part<QToolButton>("SpeedButton3")->defaultAction(), act("MDI_Back"));
}

TEST_F(ShellMenusForm, NextAndPreviousFollowTheTabs)
{
    QAction *next = act("MDI_Next");
    QAction *back = act("MDI_Back");
    // Enabled states change only when updateActions runs, so every check of isEnabled below comes
    // after a call to it.
    form_->commands()->updateActions();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(back->isEnabled());
    for (const char *n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"})
        EXPECT_FALSE(act(n)->isEnabled()) << n;

    TEd_Child *a = open(QStringLiteral("a.scp"));
    TEd_Child *b = open(QStringLiteral("b.scp"));
    TEd_Child *c = open(QStringLiteral("c.scp"));
    // Choosing the middle of three tabs makes both directions possible.
    part<TMDITab>("MDITab1")->setCurrentIndex(1);
    settle();
    ASSERT_EQ(form_->ActiveChild(), b);
    form_->commands()->updateActions();
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(act("WindowCascade1")->isEnabled());

    next->trigger();
    settle();
    EXPECT_EQ(form_->ActiveChild(), c);
    EXPECT_EQ(part<TMDITab>("MDITab1")->currentIndex(), 2);
    form_->commands()->updateActions();
    EXPECT_FALSE(next->isEnabled());  // on the last tab
    // QAction::trigger does nothing on a disabled action, so this also confirms that updateActions
    // disabled it.
    next->trigger();                  // nothing happens there
    EXPECT_EQ(form_->ActiveChild(), c);

    // From the second tab, "back" must reach the first page, a.
    part<TMDITab>("MDITab1")->setCurrentIndex(1);
    settle();
    back->trigger();
    settle();
    EXPECT_EQ(form_->ActiveChild(), a);
    form_->commands()->updateActions();
    EXPECT_FALSE(back->isEnabled());  // on the first tab
    EXPECT_TRUE(next->isEnabled());
}

TEST_F(ShellMenusForm, WindowListShowsTheTabsAndBringsPagesToTheFront)
{
    // No page: the list pops up empty.
    part<QToolButton>("MDIShort")->click();
    // Shown with no page open, the list holds no entries. It is hidden afterwards so no popup
    // stays open.
    EXPECT_TRUE(part<QMenu>("MDIShortMenu_Popup")->actions().isEmpty());
    part<QMenu>("MDIShortMenu_Popup")->hide();

    TEd_Child *a = open(QStringLiteral("eins.scp"));
    open(QStringLiteral("zwei.scp"));
    TEd_Child *c = open(QStringLiteral("drei.scp"));
    // A modified page is listed with a trailing "*". Each entry's data is its tab index, 0..2.
    c->MarkModified();
    form_->windowLayout()->BuildWindowMenu();
    const QList<QAction *> items = part<QMenu>("MDIShortMenu_Popup")->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(menuTexts(part<QMenu>("MDIShortMenu_Popup")), QStringList({"eins.scp", "zwei.scp", "drei.scp*"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->data().toInt(), i);
    items[0]->trigger();
    settle();
    EXPECT_EQ(form_->ActiveChild(), a);
    EXPECT_EQ(part<TMDITab>("MDITab1")->currentIndex(), 0);

    // Rebuilt on every click: a closed page is gone from the list.
    c->SetState(PageState::Saved);
    c->close();
    settle();
    form_->windowLayout()->BuildWindowMenu();
    EXPECT_EQ(menuTexts(part<QMenu>("MDIShortMenu_Popup")), QStringList({"eins.scp", "zwei.scp"}));

    // An entry left over from a list built before a page closed only
    // rebuilds the list.
    QAction *stale = part<QMenu>("MDIShortMenu_Popup")->actions().value(1);
    TEd_Child *b = part<TMDITab>("MDITab1")->Forms(1);
    b->SetState(PageState::Saved);
    b->close();
    settle();
    // The stale entry only rebuilds the list. It brings no other page forward, so a stays active
    // and one entry is left.
    form_->windowLayout()->MDIShortMenuExecute(stale);
    EXPECT_EQ(menuTexts(part<QMenu>("MDIShortMenu_Popup")), QStringList({"eins.scp"}));
    EXPECT_EQ(form_->ActiveChild(), a);
    part<QMenu>("MDIShortMenu_Popup")->hide();
}

TEST_F(ShellMenusForm, ArrangingMakesNewPagesNormal)
{
    for (const char *n : {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1"}) {
        // Set to maximised again in each round, because every arranging command resets it to
        // normal.
        setUpSettings()->ChildState = TWindowState::wsMaximized;
        TEd_Child *p = open(QStringLiteral("m%1.scp").arg(QString::fromLatin1(n)));
        ASSERT_TRUE(p->isMaximized()) << n;
        act(n)->trigger();
        settle();
        EXPECT_EQ(settings().ChildState, TWindowState::wsNormal) << n;
        EXPECT_FALSE(p->isMaximized()) << n;
        // A page made after arranging opens normal, since ChildState is now wsNormal. It is marked
        // Saved so TearDown meets no modified page.
        TEd_Child *q = form_->NewChild(QStringLiteral("neu.scp"));
        settle();
        EXPECT_FALSE(q->isMaximized()) << n;
        q->SetState(PageState::Saved);
    }
}

TEST_F(ShellMenusForm, TilingSplitsTheArea)
{
    setUpSettings()->ChildState = TWindowState::wsNormal;
    TEd_Child *a = open(QStringLiteral("a.scp"));
    TEd_Child *b = open(QStringLiteral("b.scp"));
    TriggerCommand(*form_, "WindowTileVertical1");
    settle();
    // The tiles share the MDI area's viewport, so its size and not the area widget's is the
    // measure.
    const int w = part<QMdiArea>("MdiArea")->viewport()->width();
    EXPECT_EQ(a->geometry().height(), part<QMdiArea>("MdiArea")->viewport()->height());
    // Vertical tiling puts the pages side by side as full-height columns, whose widths add up to
    // the viewport. Horizontal tiling below stacks full-width rows.
    EXPECT_EQ(a->geometry().width() + b->geometry().width(), w);
    EXPECT_NE(a->geometry().left(), b->geometry().left());
    TriggerCommand(*form_, "WindowTileHorizontal1");
    settle();
    EXPECT_EQ(a->geometry().width(), w);
    EXPECT_EQ(b->geometry().width(), w);
    EXPECT_NE(a->geometry().top(), b->geometry().top());
}

TEST_F(ShellMenusForm, MinimiseActsOnTheActivePageOnly)
{
    // With no page the command must do nothing and must not fail.
    act("WindowMinimize")->trigger();  // no page: nothing
    TEd_Child *a = open(QStringLiteral("a.scp"));
    TEd_Child *b = open(QStringLiteral("b.scp"));
    ASSERT_EQ(form_->ActiveChild(), b);
    act("WindowMinimize")->trigger();
    settle();
    EXPECT_TRUE(b->isMinimized());
    EXPECT_FALSE(a->isMinimized());
}

TEST_F(ShellMenusForm, SidePanelCloseButtonUnchecksTheTreeCommand)
{
    QAction *tree = act("ShowTreeview");
    ASSERT_TRUE(tree);
    tree->setChecked(true);
    part<QWidget>("Inspector")->show();
    // The side panel's close button hides the Inspector and unchecks ShowTreeview. Triggering the
    // command checks it again and shows the panel.
    part<QToolButton>("SpeedButton4")->click();
    EXPECT_FALSE(tree->isChecked());
    EXPECT_TRUE(part<QWidget>("Inspector")->isHidden());
    tree->trigger();
    EXPECT_TRUE(tree->isChecked());
    EXPECT_FALSE(part<QWidget>("Inspector")->isHidden());
}

// --- tools and links ---------------------------------------------------------

TEST_F(ShellMenusForm, ToolsMenuListsExistingProgramsWithTheirSlots)
{
    // Slot 2 is empty and slot 4 is a folder, so only slots 1 and 3 are listed. Their data and
    // object names carry the 1-based slot number.
    setUpSettings()->Prg[0] = write(QStringLiteral("tool1.sh"));
    setUpSettings()->PrgName[0] = QStringLiteral("Packer");
    setUpSettings()->Prg[1] = QString();
    setUpSettings()->Prg[2] = write(QStringLiteral("tool3.sh"));
    setUpSettings()->PrgName[2] = QStringLiteral("Prüfer");
    setUpSettings()->Prg[3] = files_.path();   // a folder is no program file
    setUpSettings()->PrgName[3] = QStringLiteral("Kein Name");
    form_->tools()->BuildToolsMenu();
    EXPECT_EQ(menuTexts(part<QMenu>("Tools1")), QStringList({"Hues-Farbauswahl", "Art-Auswahl", "-", "Packer", "Prüfer"}));
    const QList<QAction *> items = part<QMenu>("Tools1")->actions();
    EXPECT_EQ(items[3]->data().toInt(), 1);
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("MyToolAction1"));
    EXPECT_EQ(items[4]->data().toInt(), 3);
    EXPECT_EQ(items[4]->objectName(), QStringLiteral("MyToolAction3"));
    EXPECT_FALSE(items[3]->icon().isNull());

    // A rebuild replaces the earlier entries.
    setUpSettings()->Prg[0].clear();
    form_->tools()->BuildToolsMenu();
    EXPECT_EQ(menuTexts(part<QMenu>("Tools1")), QStringList({"Hues-Farbauswahl", "Art-Auswahl", "-", "Prüfer"}));
    // After the rebuild one action is left under ToolsActionList, so earlier entries are deleted,
    // not just hidden.
    EXPECT_EQ(part<QObject>("ToolsActionList")->findChildren<QAction *>().size(), 1);
}

// A record applied to the settings store rebuilds the tools menu and
// restyles the open pages without being asked.
TEST_F(ShellMenusForm, AppliedSettingsReachTheToolsMenuAndOpenPages)
{
    TEd_Child *page = form_->NewChild(QStringLiteral("a.scp"));
    settle();
    QStringList order;
    // Qt calls slots in the order they were connected. This listener joined after the window's
    // own, so it sees the state after the menu and the page have reacted.
    QObject::connect(&form_->settingsStore(), &TSettingsStore::changed, [&] {
        order << (menuTexts(part<QMenu>("Tools1")).contains(QStringLiteral("Packer")) ? "menu" : "no menu");
        order << QString::number(page->TabWidth());
    });
    TSettings s = form_->settingsStore().current();
    s.Prg[0] = write(QStringLiteral("tool1.sh"));
    s.PrgName[0] = QStringLiteral("Packer");
    s.Tabweite = 7;
    // apply emits changed, which must rebuild the tools menu and set the new tab width on the open
    // page.
    form_->settingsStore().apply(s);
    // The test's listener came last: menu and page had both followed.
    EXPECT_EQ(order, (QStringList{"menu", "7"}));
    EXPECT_EQ(menuTexts(part<QMenu>("Tools1")), QStringList({"Hues-Farbauswahl", "Art-Auswahl", "-", "Packer"}));
}

TEST_F(ShellMenusForm, PickerCommandsNeedAPageAndTheArtPickerItsControl)
{
    // The art control alone enables nothing without a page. The hues picker needs only a page,
    // while the art picker needs both.
    setUpSettings()->ArtControlPresent = true;
    form_->commands()->updateActions();
    EXPECT_FALSE(act("ArtFormStart")->isEnabled());
    EXPECT_FALSE(act("HuesFormStart")->isEnabled());
    setUpSettings()->ArtControlPresent = false;
    open(QStringLiteral("a.scp"));
    form_->commands()->updateActions();
    EXPECT_FALSE(act("ArtFormStart")->isEnabled());
    EXPECT_TRUE(act("HuesFormStart")->isEnabled());
    setUpSettings()->ArtControlPresent = true;
    form_->commands()->updateActions();
    EXPECT_TRUE(act("ArtFormStart")->isEnabled());
}

TEST_F(ShellMenusForm, RunningAToolStartsItWithItsParametersInItsFolder)
{
    const QString log = path(QStringLiteral("tool.log"));
    const QString prog = recorder(QStringLiteral("tool.sh"), log);
    QDir(files_.path()).mkdir(QStringLiteral("arbeit"));
    // The canonical path is used, so a symlinked temporary folder still compares equal to the
    // folder the tool reports.
    const QString work = QFileInfo(path(QStringLiteral("arbeit"))).canonicalFilePath();
    setUpSettings()->Prg[4] = prog;
    setUpSettings()->PrgName[4] = QStringLiteral("Werkzeug");
    setUpSettings()->PrgWorkDir[4] = work;
    // Lower-case %p gives the folder with its trailing "/", and %D gives the bare name. The quotes
    // around %F only group and never reach the tool.
    setUpSettings()->PrgParam[4] = QStringLiteral("-f \"%F\" -d %p -n %D");
    form_->tools()->BuildToolsMenu();
    QAction *tool = part<QMenu>("Tools1")->actions().value(3);
    ASSERT_TRUE(tool);

    // No page: the parameters are empty.
    tool->trigger();
    // With no page the whole parameter line is dropped, so the tool logs only its working folder.
    EXPECT_EQ(linesOf(log, 1).value(0), work + QLatin1Char('|'));

    TEd_Child *p = open(QStringLiteral("mein script.scp"));
    tool->trigger();
    const QString folder = files_.path() + QLatin1Char('/');
    // The name with a blank arrives as one bracketed argument, and %p ends in "/".
    EXPECT_EQ(linesOf(log, 2).value(1),
              QStringLiteral("%1|[-f][%2][-d][%3][-n][mein script.scp]").arg(work, p->FileName(), folder));
    // ExpandToolParams quotes a name with a blank, so splitting the line gives back exactly one
    // argument.
    EXPECT_EQ(KitSplitCommandLine(form_->tools()->ExpandToolParams(QStringLiteral("%F"))), QStringList{p->FileName()});
    EXPECT_EQ(part<QListWidget>("ErrLog")->count(), 0);

    // A working folder that is not there is left out: the tool runs in
    // the program's own.
    setUpSettings()->PrgWorkDir[4] = path(QStringLiteral("fehlt"));
    setUpSettings()->PrgParam[4].clear();
    tool->trigger();
    // The missing working folder is dropped and no error is logged. The tool then runs in the test
    // process's current folder.
    EXPECT_EQ(linesOf(log, 3).value(2), QDir::currentPath() + QLatin1Char('|'));
    EXPECT_EQ(part<QListWidget>("ErrLog")->count(), 0);
}

// A file name cannot add arguments: quotes, blanks and "$" in it reach the
// tool inside the one argument its placeholder stands in, and no shell
// sees them.
TEST_F(ShellMenusForm, FileNamesReachAToolAsOneArgument)
{
    const QString log = path(QStringLiteral("tool.log"));
    QAction *tool = recordingTool(QStringLiteral("-f \"%F\" -n %D"), log);
    ASSERT_TRUE(tool);
    // The names hold quotes, command substitution, backticks, $HOME and a tab. A shell would split
    // or expand each of them.
    const QStringList names = {
        QStringLiteral("x\" --evil \"y.scp"),
        QStringLiteral("$(touch pwned) `touch pwned`.scp"),
        QStringLiteral("it's \"quoted\" $HOME\t.scp"),
    };
    // runs is the number of lines expected so far, and linesOf waits for that many before the
    // newest is compared.
    int runs = 0;
    for (const QString &name : names) {
        TEd_Child *p = open(name);
        ASSERT_TRUE(p) << name.toStdString();
        tool->trigger();
        ++runs;
        EXPECT_EQ(linesOf(log, runs).value(runs - 1).toStdString(),
                  QStringLiteral("%1|[-f][%2][-n][%3]").arg(QDir::currentPath(), p->FileName(), name).toStdString());
    }
    // No file "pwned" in the test folder or the current folder shows that neither substitution was
    // run.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    EXPECT_EQ(part<QListWidget>("ErrLog")->count(), 0);
}

// A backslash is part of a Linux file name: the page's tab, its caption,
// the recent-files menu and a tool's "%P" and "%D" take the whole name.
TEST_F(ShellMenusForm, ABackslashInAFileNameIsPartOfTheName)
{
    const QString log = path(QStringLiteral("tool.log"));
    QAction *tool = recordingTool(QStringLiteral("%P %D"), log);
    ASSERT_TRUE(tool);
    int runs = 0;
    // The names put a backslash in the middle, a backslash at the end, and a Windows-looking path.
    // On this system each is one file name.
    for (const QString &name : {QStringLiteral("back\\slash.scp"), QStringLiteral("endet\\"), QStringLiteral("C:\\a\\b.scp")}) {
        TEd_Child *p = open(name);
        ASSERT_TRUE(p) << name.toStdString();
        EXPECT_EQ(p->Caption(), name);
        EXPECT_EQ(part<TMDITab>("MDITab1")->tabText(part<TMDITab>("MDITab1")->indexOfForm(p)), name);
        // The name just opened is the first entry of the recent-files menu.
        EXPECT_EQ(part<QMenu>("NeuOeffnen1")->actions().value(0) ? part<QMenu>("NeuOeffnen1")->actions()[0]->text()
                                                                 : QString(),
                  name);
        tool->trigger();
        ++runs;
        // QFileInfo splits only at "/", which matches the folder the tool gets for %P.
        const QString folder = QFileInfo(p->FileName()).absolutePath() + QLatin1Char('/');
        EXPECT_EQ(linesOf(log, runs).value(runs - 1).toStdString(),
                  QStringLiteral("%1|[%2][%3]").arg(QDir::currentPath(), folder, name).toStdString());
    }
}

TEST_F(ShellMenusForm, AToolThatCannotStartIsReported)
{
    // Every start result up to 32 is a failure: a missing file (2) as well
    // as a program file the system cannot run (11).
    struct Case {
        const char *name;
        QByteArray bytes;   // empty: no file
        int result;
    } cases[] = {
        {"fehlt.sh", {}, KitStartResult::FileNotFound},
        {"kaputt", QByteArray("\x7f" "ELF" "kein Programm", 17), KitStartResult::BadFormat},
    };
    for (const Case &c : cases) {
        // The file exists while the menu is built, because only existing files get an entry. It is
        // removed or overwritten afterwards.
        const QString prog = executable(QString::fromLatin1(c.name), "x");
        setUpSettings()->Prg[0] = prog;
        setUpSettings()->PrgName[0] = QStringLiteral("Werkzeug");
        form_->tools()->BuildToolsMenu();
        if (c.bytes.isEmpty())
            QFile::remove(prog);   // gone after the menu was built
        else
            executable(QString::fromLatin1(c.name), c.bytes);
        // The error list is cleared so the one expected line comes from this start alone.
        part<QListWidget>("ErrLog")->clear();
        part<QMenu>("Tools1")->actions().value(3)->trigger();
        EXPECT_EQ(part<TKitStarter>("KitStarter1")->ErrorCode(), c.result) << c.name;
        ASSERT_EQ(part<QListWidget>("ErrLog")->count(), 1) << c.name;
        EXPECT_EQ(part<QListWidget>("ErrLog")->item(0)->text(), QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(prog));
    }
}

TEST_F(ShellMenusForm, ToolsKeepOneProcessHandleAtMost)
{
    // Counted before any tool starts, as the baseline for the checks below.
    const int before = openProcessHandles();
    setUpSettings()->Prg[0] = recorder(QStringLiteral("tool.sh"), path(QStringLiteral("tool.log")));
    setUpSettings()->PrgName[0] = QStringLiteral("Werkzeug");
    form_->tools()->BuildToolsMenu();
    QAction *tool = part<QMenu>("Tools1")->actions().value(3);
    tool->trigger();
    tool->trigger();
    tool->trigger();
    // Waiting for three log lines makes sure all three starts have happened before the handles are
    // counted.
    EXPECT_EQ(linesOf(path(QStringLiteral("tool.log")), 3).size(), 3);
    // The starter keeps a handle, but at most one more than the baseline may be open: handles of
    // earlier starts must be released.
    EXPECT_NE(part<TKitStarter>("KitStarter1")->ProcessHandle(), 0);
    EXPECT_LE(openProcessHandles(), before + 1);
    // The starter goes with the window, and the handle with it.
    form_.reset();
    EXPECT_EQ(openProcessHandles(), before);
}

TEST_F(ShellMenusForm, AToolThatIsADocumentOpensThroughTheDesktop)
{
    // A text file is no program, so it goes to the desktop opener. The opener is given only the
    // path, without the slot's parameters.
    setUpSettings()->Prg[1] = write(QStringLiteral("notizen.txt"), "Notizen\n");
    setUpSettings()->PrgName[1] = QStringLiteral("Notizen");
    setUpSettings()->PrgParam[1] = QStringLiteral("--egal");
    form_->tools()->BuildToolsMenu();
    part<QMenu>("Tools1")->actions().value(3)->trigger();
    EXPECT_EQ(linesOf(opened_, 1), QStringList({settings().Prg[1]}));
}

TEST_F(ShellMenusForm, LinksMenuHasFourLinksAndASeparator)
{
    form_->tools()->BuildLinksMenu();
    // The second build must not add a second copy of the entries.
    form_->tools()->BuildLinksMenu();  // built again: still once
    EXPECT_EQ(part<QMenu>("Links1")->findChildren<QAction *>(QStringLiteral("MyLinkMenuAction1")).size(), 1);
    const QList<QAction *> items = part<QMenu>("Links1")->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_TRUE(items[1]->isSeparator());
    // Data and object names use the link table's 1-based row numbers. Row 2 is the separator, so
    // the links are 1, 3, 4 and 5.
    const int rows[] = {1, 3, 4, 5};
    int k = 0;
    QStringList urls;
    for (QAction *a : items) {
        if (a->isSeparator())
            continue;
        EXPECT_EQ(a->objectName(), QStringLiteral("MyLinkMenuAction%1").arg(rows[k]));
        EXPECT_EQ(a->data().toInt(), rows[k]);
        urls << a->toolTip();
        a->trigger();
        ++k;
        // The desktop's opener is asked for the address alone.
        EXPECT_EQ(linesOf(opened_, k).value(k - 1), urls.last());
    }
    for (const QString &u : urls)
        EXPECT_TRUE(u.startsWith(QStringLiteral("https://"))) << u.toStdString();
    EXPECT_EQ(QSet<QString>(urls.begin(), urls.end()).size(), 4);
    // Opening links leaves no parameters or default folder in the starter for the next tool start.
    EXPECT_EQ(part<TKitStarter>("KitStarter1")->Parameters(), QString());
    EXPECT_EQ(part<TKitStarter>("KitStarter1")->DefaultDir(), QString());
}

TEST_F(ShellMenusForm, ToolTipsAreTheKitsShapedHints)
{
    ASSERT_NE(part<TKitShapeHint>("KitShapeHint1"), nullptr);
    EXPECT_EQ(part<TKitShapeHint>("KitShapeHint1")->objectName(), QStringLiteral("KitShapeHint1"));
    // The global hint owner must be the window's own shaped-hint part.
    EXPECT_EQ(ShapeHintOwner, part<TKitShapeHint>("KitShapeHint1"));
    EXPECT_EQ(part<TKitShapeHint>("KitShapeHint1")->Style(), hsRect);
    EXPECT_EQ(part<TKitShapeHint>("KitShapeHint1")->Position(), hpBelowRight);
    form_->show();
    settle();
    QToolButton *button = part<QToolButton>("SpeedButton4");
    ASSERT_FALSE(button->toolTip().isEmpty());
    // The cursor is moved to the point the help event names, so the hint appears where a real
    // hover would place it.
    const QPoint global = button->mapToGlobal(QPoint(3, 3));
    QCursor::setPos(global);
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), global);
    QApplication::sendEvent(button, &help);
    auto *hint = qobject_cast<TKitShapeHintWindow *>(KitHints()->HintWindow());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Caption(), button->toolTip());
    EXPECT_EQ(hint->HintOwner(), part<TKitShapeHint>("KitShapeHint1"));
    // The hint is cancelled so it does not outlive the test.
    KitHints()->CancelHint();
}

// --- macros ------------------------------------------------------------------

TEST_F(ShellMenusForm, MacroCommandsAreAlwaysGrey)
{
    const char *names[] = {"MacroStart", "MacroEnd", "MacroPlay", "ShowMacroList"};
    EXPECT_EQ(menuTexts(part<QMenu>("Makro1")),
              QStringList({"Aufzeichnen", "Aufzeichnung beenden", "Ausführen", "-", "Macro Liste"}));
    EXPECT_EQ(act("MacroPlay")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    form_->commands()->updateActions();
    for (const char *n : names)
        EXPECT_FALSE(act(n)->isEnabled()) << n;
    TEd_Child *p = open(QStringLiteral("a.scp"));
    // A selection does not enable any macro command either.
    p->SynEdit1->selectAll();
    form_->commands()->updateActions();
    for (const char *n : names)
        EXPECT_FALSE(act(n)->isEnabled()) << n;
}

TEST_F(ShellMenusForm, RecordedKeysPlayBackInTheirOwnPageOnly)
{
    TEd_Child *p = open(QStringLiteral("a.scp"));
    TEd_Child *q = open(QStringLiteral("b.scp"));
    // Each page has its own recorder, found through the page.
    TSynMacroRecorder *rec = TSynMacroRecorder::of(p);
    ASSERT_TRUE(rec);
    ASSERT_TRUE(TSynMacroRecorder::of(q));
    EXPECT_NE(rec, TSynMacroRecorder::of(q));
    EXPECT_EQ(rec->objectName(), QStringLiteral("SynMacro"));

    // The text is emptied and the page marked Saved, so the only change comes from the recording.
    p->SynEdit1->setText(QString());
    p->SetState(PageState::Saved);
    // Shift+F11 starts and stops recording, and Shift+F12 plays the recording back.
    key(p->SynEdit1, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(rec->state(), TSynMacroRecorder::Recording);
    type(p->SynEdit1, QStringLiteral("ab"));
    key(p->SynEdit1, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    key(p->SynEdit1, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(rec->state(), TSynMacroRecorder::Stopped);
    EXPECT_FALSE(rec->isEmpty());
    const QString once = p->SynEdit1->text();
    // Return inserts a CRLF line end.
    EXPECT_EQ(once, QStringLiteral("ab\r\n"));

    // Played back at the caret, as if typed: the page becomes modified.
    p->SetState(PageState::Saved);
    // An untitled name gives a caption on which the "*" can be checked.
    p->SetUntitledName(QStringLiteral("a.scp"));
    key(p->SynEdit1, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(p->SynEdit1->text(), QStringLiteral("ab\r\nab\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*')));

    // The other page has no macro of its own.
    q->SynEdit1->setText(QStringLiteral("x"));
    // Playback in q changes nothing, because q's recorder holds nothing.
    key(q->SynEdit1, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(q->SynEdit1->text(), QStringLiteral("x"));

    // A new recording replaces the old one.
    key(p->SynEdit1, Qt::Key_F11, Qt::ShiftModifier);
    type(p->SynEdit1, QStringLiteral("z"));
    key(p->SynEdit1, Qt::Key_F11, Qt::ShiftModifier);
    key(p->SynEdit1, Qt::Key_F12, Qt::ShiftModifier);
    // The new recording typed one "z". Playback adds a second at the caret, which is at the end.
    EXPECT_EQ(p->SynEdit1->text(), QStringLiteral("ab\r\nab\r\nzz"));
}

// --- file browser and recent files -------------------------------------------

TEST_F(ShellMenusForm, FileBrowserPopupHoldsRenameAndDelete)
{
    ASSERT_TRUE(part<QMenu>("FileListPopup"));
    EXPECT_EQ(menuTexts(part<QMenu>("FileListPopup")), QStringList({"Umbenennen", "Löschen"}));
    EXPECT_EQ(part<QMenu>("FileListPopup")->actions()[0], act("FileRename"));
    EXPECT_EQ(part<QMenu>("FileListPopup")->actions()[1], act("FileDelete"));
    const QString f = write(QStringLiteral("sel.scp"));
    form_->sidePanel()->setBrowserDir(files_.path());
    // With no current entry in the browser, rename is disabled.
    part<QListView>("JvFileListBox1")->setCurrentIndex(QModelIndex());
    form_->commands()->updateActions();
    EXPECT_FALSE(act("FileRename")->isEnabled());
    ASSERT_TRUE(selectInBrowser(f).isValid());
    form_->commands()->updateActions();
    EXPECT_TRUE(act("FileRename")->isEnabled());
    EXPECT_TRUE(act("FileDelete")->isEnabled());
}

TEST_F(ShellMenusForm, RenameRules)
{
    struct Case {
        const char *answer;
        unsigned button;
        bool renamed;
        const char *message;  // the error box's text, or null for none
    };
    const QString invalid = QStringLiteral(
        "Die Datei konnte nicht umbenannt werden\nDer neue Dateiname enthält min. ein nicht erlaubtes Zeichen\n"
        "Nicht erlaubt Zeichen sind \\ / : * ? \" < > |");
    const Case cases[] = {
        {"a:b.scp", Dialogs::Ok, false, "invalid"},
        {"a?b.scp", Dialogs::Ok, false, "invalid"},
        {"ALT.SCP", Dialogs::Ok, false, nullptr},    // a change of case alone does nothing
        {"ganz neu.scp", Dialogs::Cancel, false, nullptr},  // cancelled
        {"neu.scp", Dialogs::Ok, true, nullptr},
    };
    for (const Case &c : cases) {
        const QString old = write(QStringLiteral("alt.scp"));
        ASSERT_TRUE(selectInBrowser(old).isValid());
        DialogScript d;
        d.answerText(QString::fromUtf8(c.answer), c.button);
        TriggerCommand(*form_, "FileRename");
        ASSERT_GE(d.requests().size(), 1) << c.answer;
        EXPECT_EQ(d.requests()[0].type, Dialogs::Request::Input);
        EXPECT_EQ(d.requests()[0].title, QStringLiteral("Datei umbennenen"));
        EXPECT_EQ(d.requests()[0].text, QStringLiteral("Neuen Namen eingeben"));
        EXPECT_EQ(d.requests()[0].value, QStringLiteral("alt.scp"));
        const QString target = QDir(files_.path()).filePath(QString::fromUtf8(c.answer));
        if (c.renamed) {
            EXPECT_FALSE(QFileInfo::exists(old)) << c.answer;
            EXPECT_TRUE(QFileInfo::exists(target)) << c.answer;
            // The successful rename is undone so the next case finds alt.scp again.
            QFile::rename(target, old);
        } else {
            EXPECT_TRUE(QFileInfo::exists(old)) << c.answer;
            EXPECT_TRUE(QDir(files_.path()).entryList({QStringLiteral("alt.scp")}).contains(QStringLiteral("alt.scp")));
        }
        if (c.message) {
            ASSERT_EQ(d.requests().size(), 2) << c.answer;
            EXPECT_EQ(d.requests()[1].text, invalid);
            // Error boxes offer only Cancel.
            EXPECT_EQ(d.requests()[1].buttons, unsigned(Dialogs::Cancel));
        } else {
            EXPECT_EQ(d.requests().size(), 1) << c.answer;
        }
    }
}

TEST_F(ShellMenusForm, RenameOntoAnExistingFileFails)
{
    const QString old = write(QStringLiteral("alt.scp"), "ALT");
    const QString other = write(QStringLiteral("da.scp"), "DA");
    ASSERT_TRUE(selectInBrowser(old).isValid());
    DialogScript d;
    d.answerText(QStringLiteral("da.scp"));
    TriggerCommand(*form_, "FileRename");
    ASSERT_EQ(d.requests().size(), 2);
    EXPECT_EQ(d.requests()[1].text, QStringLiteral("Die Datei konnte nicht umbenannt werden\n"
                                                   "Möglicherweise greift ein anderes Programm auf diese Datei zu"));
    EXPECT_EQ(d.requests()[1].buttons, unsigned(Dialogs::Cancel));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The other file's content is unchanged, so it was not overwritten.
    EXPECT_EQ(f.readAll(), QByteArray("DA"));
    EXPECT_TRUE(QFileInfo::exists(old));
}

TEST_F(ShellMenusForm, DeleteAsksFirst)
{
    const QString f = write(QStringLiteral("weg.scp"));
    ASSERT_TRUE(selectInBrowser(f).isValid());
    {
        DialogScript d;
        // Answering No must leave the file in place.
        d.answer(Dialogs::No);
        TriggerCommand(*form_, "FileDelete");
        ASSERT_EQ(d.requests().size(), 1);
        EXPECT_EQ(d.requests()[0].text, QStringLiteral("Diese Datei wirklich Löschen?"));
        // The question is a warning with Yes and No.
        EXPECT_EQ(d.requests()[0].kind, Dialogs::Kind::Warning);
        EXPECT_EQ(d.requests()[0].buttons, unsigned(Dialogs::Yes | Dialogs::No));
        EXPECT_TRUE(QFileInfo::exists(f));
    }
    // A page of the file is opened before it is deleted.
    TEd_Child *page = form_->documents()->OpenPath(f);
    settle();
    {
        DialogScript d;
        d.answer(Dialogs::Yes);
        TriggerCommand(*form_, "FileDelete");
        EXPECT_FALSE(QFileInfo::exists(f));
    }
    // An open page of the file stays open.
    EXPECT_EQ(form_->Pages().value(0), page);
}

TEST_F(ShellMenusForm, MaskAppliesOnEnterOnly)
{
    form_->sidePanel()->setBrowserMask(QStringLiteral("*.scp;*.txt"));
    part<QLineEdit>("MaskEdit")->setText(QStringLiteral("*.dat"));
    // A key other than Enter leaves the applied mask unchanged.
    key(part<QLineEdit>("MaskEdit"), Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    EXPECT_EQ(form_->sidePanel()->browserMask(), QStringLiteral("*.scp;*.txt"));
    part<QLineEdit>("MaskEdit")->setText(QStringLiteral("*.dat"));
    key(part<QLineEdit>("MaskEdit"), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(form_->sidePanel()->browserMask(), QStringLiteral("*.dat"));
}

// Enter in the mask edit reads the folder again, with the same mask too:
// an entry taken out of the list (as "Löschen" does with a file another
// program holds) comes back while the file is there.
TEST_F(ShellMenusForm, EnterInTheMaskReadsTheFolderAgain)
{
    const QString f = write(QStringLiteral("bleibt.scp"));
    ASSERT_TRUE(selectInBrowser(f).isValid());
    // removeRow takes the entry out of the model only. The file stays on disk.
    fileModel()->removeRow(fileModel()->index(f).row());
    EXPECT_FALSE(fileModel()->index(f).isValid());
    part<QLineEdit>("MaskEdit")->setText(form_->sidePanel()->browserMask());
    key(part<QLineEdit>("MaskEdit"), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(fileModel()->index(f).isValid());
}

TEST_F(ShellMenusForm, ReopenBringsAnOpenPageForwardWhateverTheCase)
{
    TEd_Child *p = open(QStringLiteral("Axt.scp"));
    open(QStringLiteral("other.scp"));
    // The recent list holds the path in upper case, and its menu shows it as written.
    form_->documents()->setRecentFiles({p->FileName().toUpper()});
    form_->documents()->BuildReopenMenu();
    ASSERT_EQ(part<QMenu>("NeuOeffnen1")->actions().size(), 1);
    EXPECT_EQ(part<QMenu>("NeuOeffnen1")->actions()[0]->text(), QStringLiteral("AXT.SCP"));
    // The upper-case path does not exist on this file system: "nicht gefunden".
    part<QMenu>("NeuOeffnen1")->actions()[0]->trigger();
    settle();
    // On a file system that ignores case, the upper-case path exists and no error box is expected.
    if (!QFileInfo::exists(p->FileName().toUpper())) {
        ASSERT_FALSE(dialogs_.requests().isEmpty());
        EXPECT_EQ(dialogs_.requests().last().text, QStringLiteral("%1 nicht gefunden!").arg(p->FileName().toUpper()));
        EXPECT_EQ(dialogs_.requests().last().buttons, unsigned(Dialogs::Ok));
    }
    // An existing path whose page is open only brings the page forward.
    form_->documents()->setRecentFiles({p->FileName()});
    form_->documents()->BuildReopenMenu();
    part<QMenu>("NeuOeffnen1")->actions()[0]->trigger();
    settle();
    EXPECT_EQ(form_->ActiveChild(), p);
    // Only the existing page comes forward, and no third page is opened.
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 2);
}

} // namespace
