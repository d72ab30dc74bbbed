// The main window's status bar, error list, command enabling, quitting and
// crash path, driven offscreen on a real window with real pages.

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/AppPaths.h"
#include "shell/CrashGuard.h"
#include "uikit/KitLockKeys.h"
#include "shell/MDITab.h"
#include "base/SettingsStore.h"
#include "shell/RecoveryController.h"
#include "shell/TForm1.h"
#include "shell/ErrorListController.h"
#include "shell/StartupLoader.h"
#include "shell/StatusBarController.h"
#include "shell/WindowPageHost.h"
#include "shell/CommandController.h"
#include "shell/DocumentController.h"
#include "uikit/KitInformationLabel.h"
#include "uikit/KitTimers.h"

#include "FormTest.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class StatusExitForm : public FormTest
{
protected:
    void SetUp() override
    {
        CrashGuard::resetCrashing();
        FormTest::SetUp();
        setUpSettings()->Close = false;
    }
    void TearDown() override
    {
        CrashGuard::setTerminator({});
        CrashGuard::resetCrashing();
        KitSetLockKeyReader(nullptr);
        FormTest::TearDown();
    }

    // A page on a file of the temporary folder, modified when asked.
    TEd_Child *page(const QString &name, bool modified, const QByteArray &bytes = "text\r\n")
    {
        dir.write(name, bytes);
        TEd_Child *p = form->NewChild(name);
        EXPECT_TRUE(TDocumentService::LoadFile(*p->Document(), dir.file(name)));
        if (modified) {
            p->SynEdit1->append(QStringLiteral("neu\r\n"));
            p->MarkModified();
        }
        return p;
    }

    void settle()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QListWidget *errLog() const { return partOf<QListWidget>(*form, "ErrLog"); }
    bool panelShown() const { return partOf<QWidget>(*form, "Panel2")->isVisibleTo(form.get()); }
    QAction *act(const char *name) { return form->commands()->addAction(QString::fromLatin1(name), QString::fromLatin1(name)); }

    // The names these tests give the window and the program folder.
    std::unique_ptr<TForm1> &form = form_;
    TempProgramDir &dir = dir_;
};

} // namespace

TEST_F(StatusExitForm, ErrorListOpensOnAddAndDeleteNotOnEmptying)
{
    QAction *show = form->action(QStringLiteral("ShowErrLog"));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->text(), QStringLiteral("Error Log"));
    EXPECT_TRUE(show->isCheckable());
    EXPECT_TRUE(partOf<QMenu>(*form, "Ansicht1")->actions().contains(show));
    EXPECT_FALSE(panelShown());

    errLog()->addItem(QStringLiteral("Warnung: \"x\" konnte nicht geladen werden!"));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(show->isChecked());

    // Both header buttons close it; the lines stay.
    for (QPushButton *b : {partOf<QPushButton>(*form, "SpeedButton1"), partOf<QPushButton>(*form, "SpeedButton6")}) {
        form->errorList()->ErrLogChange();
        b->click();
        EXPECT_FALSE(panelShown());
        EXPECT_FALSE(show->isChecked());
        EXPECT_EQ(errLog()->count(), 1);
    }

    // Emptying does not open it ...
    errLog()->clear();
    EXPECT_FALSE(panelShown());
    // ... deleting one line does.
    errLog()->addItem(QStringLiteral("a"));
    errLog()->addItem(QStringLiteral("b"));
    form->errorList()->SpeedButton1Click();
    delete errLog()->takeItem(0);
    EXPECT_TRUE(panelShown());

    // "Text Löschen" empties the list and leaves the panel open.
    QAction *clear = nullptr;
    for (QAction *a : partOf<QMenu>(*form, "PopupMenu1")->actions())
        if (a->text() == QString::fromUtf8("Text Löschen"))
            clear = a;
    ASSERT_TRUE(clear);
    clear->trigger();
    EXPECT_EQ(errLog()->count(), 0);
    EXPECT_TRUE(panelShown());

    // The view command shows and hides by its check mark.
    show->trigger();
    EXPECT_FALSE(panelShown());
    show->trigger();
    EXPECT_TRUE(panelShown());
}

TEST_F(StatusExitForm, StatusBarFollowsThePage)
{
    EXPECT_EQ(form->StatusPanelText(0), QString::fromUtf8("Verändert"));
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("Gefaltet:100"));
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Typ: Datei"));

    TEd_Child *p = form->NewChild(QStringLiteral("unbekannt.scp"));
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(form->StatusPanelText(0), QStringLiteral("Neu"));
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("Gefaltet:0"));
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Type: Datei"));

    p->SetOrigin(PageOrigin::FTP);
    for (int slot = 0; slot < 3; ++slot)
        p->Document()->SetFold(slot, QStringLiteral("[ITEMDEF f%1]").arg(slot));
    p->SetState(static_cast<PageState>(7));
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(form->StatusPanelText(0), QString());
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("Gefaltet:3"));
    EXPECT_EQ(form->StatusPanelText(3), QStringLiteral("Type: FTP"));
    p->Document()->ClearFolds();
    p->SetState(PageState::Saved);
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("Gefaltet:0"));
    p->Document()->SetFold(4, QStringLiteral("[ITEMDEF g]"));
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(form->StatusPanelText(2), QStringLiteral("Gefaltet:1"));
    p->Document()->ClearFolds();

    form->statusBar()->ShowCaretPos(4, 2);
    EXPECT_EQ(form->StatusPanelText(1), QStringLiteral("Zeile:4, Spalte:2"));

    p->close();
    settle();
    const char *none[4] = {"..ooOOoo..", "Zeile:0, Spalte:0", "Gefaltet:0", "Typ: Leer"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->StatusPanelText(i), QString::fromUtf8(none[i])) << i;
}

TEST_F(StatusExitForm, LockKeyPanels)
{
    form->NewChild(QStringLiteral("a.scp"));
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(partOf<QLabel>(*form, "Panel4")->text(), QStringLiteral("Num:Aus"));  // nothing to read offscreen
    KitSetLockKeyReader([] {
        TKitLockKeys s;
        s.CapsLock = true;
        s.NumLock = true;
        s.NumHeld = true;
        s.ScrollLock = false;
        return s;
    });
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(partOf<QLabel>(*form, "Panel3")->text(), QStringLiteral("Caps:Ein"));
    EXPECT_EQ(partOf<QLabel>(*form, "Panel4")->text(), QStringLiteral("Num:Aus"));  // held down right now
    EXPECT_EQ(partOf<QLabel>(*form, "Panel6")->text(), QStringLiteral("Roll:Aus"));
}

TEST_F(StatusExitForm, ClockAndWindowStateTick)
{
    EXPECT_TRUE(partOf<QTimer>(*form, "ChildeWindowStateTester")->isActive());
    EXPECT_EQ(partOf<QTimer>(*form, "ChildeWindowStateTester")->interval(), 500);
    // The clock refreshes itself every second.
    EXPECT_TRUE(partOf<TKitInformationLabel>(*form, "KitInformationLabel1")->Timer()->Enabled());
    EXPECT_EQ(partOf<TKitInformationLabel>(*form, "KitInformationLabel1")->Timer()->Interval(), 1000);
    const QString clock = partOf<TKitInformationLabel>(*form, "KitInformationLabel1")->ComposeText(false);
    ASSERT_EQ(clock.size(), 8);
    EXPECT_EQ(clock[2], QLatin1Char(':'));
    EXPECT_EQ(clock[5], QLatin1Char(':'));

    form->statusBar()->ChildeWindowStateTesterTimer();  // no page: nothing changes
    EXPECT_EQ(settings().ChildState, TWindowState::wsNormal);
    TEd_Child *p = form->NewChild(QStringLiteral("a.scp"));
    p->showMaximized();
    form->statusBar()->ChildeWindowStateTesterTimer();
    EXPECT_EQ(settings().ChildState, TWindowState::wsMaximized);
    TEd_Child *q = form->NewChild(QStringLiteral("b.scp"));
    EXPECT_TRUE(q->isMaximized());
    q->showNormal();
    form->statusBar()->ChildeWindowStateTesterTimer();
    EXPECT_EQ(settings().ChildState, TWindowState::wsNormal);
}

TEST_F(StatusExitForm, DoubleClickJumpsToTheLine)
{
    QByteArray text;
    for (int i = 1; i <= 200; ++i)
        text += "Zeile " + QByteArray::number(i) + "\r\n";
    TEd_Child *p = page(QStringLiteral("lang.scp"), false, text);
    p->SynEdit1->setCursorPosition(0, 3);

    struct Case {
        const char *line;
        int expectLine;  // 0-based line of the caret afterwards
    };
    const Case cases[] = {
        {"Zeile 120: fehlerhafte IF Konstruktion - x", 119},
        {"Warnung: \"x\" konnte nicht geladen werden!", 119},
        {"Zeile 12 ohne Doppelpunkt", 119},
        {"Zeile 12: Fehler in der Syntax.dat. - abc ist keine Zahl", 11},
        {"Zeile 5000: hinter dem Ende", 200},  // the empty line after the last break
    };
    for (const Case &c : cases) {
        errLog()->clear();
        errLog()->addItem(QString::fromUtf8(c.line));
        errLog()->setCurrentRow(0);
        form->errorList()->ErrLogDblClick();
        int line = -1, index = -1;
        p->SynEdit1->getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.expectLine) << c.line;
        EXPECT_EQ(index, 0) << c.line;
    }
    // No selected line: nothing happens.
    p->SynEdit1->setCursorPosition(3, 2);
    errLog()->clearSelection();
    errLog()->setCurrentRow(-1);
    form->errorList()->ErrLogDblClick();
    int line = -1, index = -1;
    p->SynEdit1->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
}

TEST_F(StatusExitForm, EnablingFollowsPagesAndSelection)
{
    QAction *save = act("Save_File");
    QAction *upper = act("UpperChar");
    QAction *allBut = act("Close_all_ausser_ak_Datei");
    QAction *art = act("ArtFormStart");
    QAction *macro = act("MacroPlay");
    form->commands()->updateActions();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(upper->isEnabled());
    EXPECT_FALSE(macro->isEnabled());

    TEd_Child *p = page(QStringLiteral("a.scp"), false, "abc def\r\n");
    form->commands()->updateActions();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(allBut->isEnabled());
    EXPECT_FALSE(art->isEnabled());  // no art control in this run

    // Selection on and off, noticed through the editor's own signals.
    p->SynEdit1->setSelection(0, 0, 0, 1);
    EXPECT_TRUE(upper->isEnabled());
    p->SynEdit1->setSelection(0, 1, 0, 1);
    EXPECT_FALSE(upper->isEnabled());

    TEd_Child *b = page(QStringLiteral("b.scp"), false, "xyz\r\n");
    form->commands()->updateActions();
    EXPECT_TRUE(allBut->isEnabled());

    // Each page's selection reaches the enabling while that page is the
    // active one, also after switching back and forth.
    for (int round = 0; round < 2; ++round) {
        for (TEd_Child *pg : {b, p}) {
            form->pageHost()->ActivatePage(pg);
            settle();
            pg->SynEdit1->setSelection(0, 0, 0, 2);
            EXPECT_TRUE(upper->isEnabled()) << round;
            pg->SynEdit1->setSelection(0, 2, 0, 2);
            EXPECT_FALSE(upper->isEnabled()) << round;
        }
    }
}

TEST_F(StatusExitForm, QuickSearchBoxFollowsSuchen)
{
    // The search part places the box and its label; make them when absent.
    QWidget *box = nullptr, *label = nullptr;
    for (QWidget *w : form->findChildren<QWidget *>(QStringLiteral("ComboBox1")))
        if (w->window() == form.get())
            box = w;
    for (QWidget *w : form->findChildren<QWidget *>(QStringLiteral("SuchenLabel")))
        if (w->window() == form.get())
            label = w;
    if (!box) {
        box = new QWidget(partOf<QToolBar>(*form, "ToolBar1"));
        box->setObjectName(QStringLiteral("ComboBox1"));
    }
    if (!label) {
        label = new QLabel(QStringLiteral("Suchen"), partOf<QToolBar>(*form, "ToolBar1"));
        label->setObjectName(QStringLiteral("SuchenLabel"));
    }
    form->commands()->updateActions();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    TEd_Child *p = form->NewChild(QStringLiteral("a.scp"));
    form->commands()->updateActions();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    p->close();
    settle();
    form->commands()->updateActions();
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(StatusExitForm, QuitCommandAndAbortButton)
{
    QAction *quit = form->action(QStringLiteral("Pendrake_Close"));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->text(), QStringLiteral("Beenden"));
    EXPECT_TRUE(partOf<QMenu>(*form, "Datei1")->actions().contains(quit));

    // "Abbrechen" asks the running job to stop, and only that job.
    TPageJob job;
    job.cancel = std::make_shared<TCancelToken>();
    form->pageHost()->JobStarted(nullptr, job);
    ASSERT_TRUE(partOf<QPushButton>(*form, "Button1")->isEnabled());
    partOf<QPushButton>(*form, "Button1")->click();
    EXPECT_TRUE(job.cancel->cancelled());
    form->pageHost()->JobFinished(nullptr);
    TPageJob next;
    next.cancel = std::make_shared<TCancelToken>();
    form->pageHost()->JobStarted(nullptr, next);
    EXPECT_FALSE(next.cancel->cancelled());
    form->pageHost()->JobFinished(nullptr);
    // With no job running there is nothing to stop.
    partOf<QPushButton>(*form, "Button1")->setEnabled(true);
    partOf<QPushButton>(*form, "Button1")->click();
    EXPECT_FALSE(next.cancel->cancelled());
}

TEST_F(StatusExitForm, QuitWhileBusyIsRefusedAndRequestsAbort)
{
    setUpSettings()->Close = true;
    page(QStringLiteral("a.scp"), true);
    TPageJob job;
    job.cancel = std::make_shared<TCancelToken>();
    form->pageHost()->JobStarted(nullptr, job);
    DialogScript ds;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(job.cancel->cancelled());
    EXPECT_TRUE(ds.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("Pendrake.ini")));
    EXPECT_EQ(form->Pages().size(), 1);
}

TEST_F(StatusExitForm, QuitWithoutQuestionWritesEverything)
{
    page(QStringLiteral("a.scp"), false);
    form->documents()->setRecentFiles(QStringList{dir.file("a.scp"), QStringLiteral("/x/b.scp")});
    DialogScript ds;
    EXPECT_TRUE(form->close());
    settle();
    EXPECT_TRUE(ds.requests().isEmpty()) << ds.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("Pendrake.ini")));
    EXPECT_EQ(dir.read("last.sav"), (dir.file("a.scp") + "\r\n/x/b.scp\r\n").toUtf8());
    EXPECT_TRUE(form->Pages().isEmpty());
}

TEST_F(StatusExitForm, QuitAskFirstAnsweredNo)
{
    setUpSettings()->Close = true;
    DialogScript ds;
    ds.answer(Dialogs::No);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(ds.texts(), QStringList{QStringLiteral("Wirklich beenden?")});
    EXPECT_EQ(ds.requests().first().buttons, unsigned(Dialogs::Yes | Dialogs::No));
    EXPECT_FALSE(QFile::exists(dir.file("Pendrake.ini")));
}

struct QuitCase {
    const char *title;
    std::vector<unsigned> answers;  // to "%s speichern?" in tab order
    bool closes;
    std::vector<bool> saved;        // file on disk holds the new text
};

TEST_F(StatusExitForm, QuitWithThreeModifiedPages)
{
    const QuitCase cases[] = {
        {"no to all on the first", {Dialogs::NoToAll}, true, {false, false, false}},
        {"yes to all on the second", {Dialogs::No, Dialogs::YesToAll}, true, {false, true, true}},
        {"cancel on the second", {Dialogs::No, Dialogs::Cancel}, false, {false, false, false}},
        {"yes, no, yes", {Dialogs::Yes, Dialogs::No, Dialogs::Yes}, true, {true, false, true}},
    };
    for (const QuitCase &qc : cases) {
        SetUp();
        TEd_Child *pages[3] = {page(QStringLiteral("a.scp"), true), page(QStringLiteral("b.scp"), true),
                               page(QStringLiteral("c.scp"), true)};
        DialogScript ds;
        ds.setDefault(Dialogs::Answer{Dialogs::No, {}});
        for (unsigned a : qc.answers)
            ds.answer(a);
        EXPECT_EQ(form->close(), qc.closes) << qc.title;
        settle();
        QStringList asked;
        for (int i = 0; i < int(qc.answers.size()); ++i)
            asked << QStringLiteral("%1.scp* speichern?").arg(QChar('a' + i));
        EXPECT_EQ(ds.texts(), asked) << qc.title;
        for (const auto &r : ds.requests())
            EXPECT_EQ(r.buttons, unsigned(Dialogs::Yes | Dialogs::No | Dialogs::Cancel | Dialogs::NoToAll |
                                          Dialogs::YesToAll))
                << qc.title;
        for (int i = 0; i < 3; ++i) {
            const QByteArray disk = dir.read(QStringLiteral("%1.scp").arg(QChar('a' + i)));
            EXPECT_EQ(disk.contains("neu"), qc.saved[i]) << qc.title << " page " << i;
        }
        EXPECT_EQ(QFile::exists(dir.file("Pendrake.ini")), qc.closes) << qc.title;
        if (!qc.closes) {
            EXPECT_EQ(form->Pages().size(), 3) << qc.title;
            // The page answered No keeps its "*" and is asked again.
            EXPECT_TRUE(pages[0]->Caption().endsWith(QLatin1Char('*'))) << qc.title;
            DialogScript again;
            again.answer(Dialogs::NoToAll);
            EXPECT_TRUE(form->close()) << qc.title;
            EXPECT_EQ(again.texts(), QStringList{QStringLiteral("a.scp* speichern?")}) << qc.title;
            settle();
        }
        EXPECT_TRUE(form->Pages().isEmpty()) << qc.title;
        TearDown();
        QFile::remove(dir.file("Pendrake.ini"));
    }
}

TEST_F(StatusExitForm, AutosaveSavesWithoutQuestion)
{
    setUpSettings()->Autosave = true;
    page(QStringLiteral("a.scp"), true);
    page(QStringLiteral("b.scp"), true);
    DialogScript ds;
    EXPECT_TRUE(form->close());
    settle();
    EXPECT_TRUE(ds.requests().isEmpty());
    EXPECT_TRUE(dir.read("a.scp").contains("neu"));
    EXPECT_TRUE(dir.read("b.scp").contains("neu"));
}

TEST_F(StatusExitForm, UnwritableSettingsAreReported)
{
    // A folder in the way of the settings file: it cannot be written.
    QDir(dir.path()).mkdir(QStringLiteral("Pendrake.ini"));
    page(QStringLiteral("a.scp"), true);
    DialogScript ds;
    ds.answer(Dialogs::Yes);   // save a.scp
    ds.answer(Dialogs::Ok);    // the report
    EXPECT_TRUE(form->close());
    settle();
    ASSERT_EQ(ds.requests().size(), 2) << ds.texts().join('|').toStdString();
    EXPECT_EQ(ds.requests()[1].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(ds.requests()[1].text.contains(QStringLiteral("Einstellungen")));
    EXPECT_TRUE(dir.read("a.scp").contains("neu"));
}

TEST_F(StatusExitForm, ExceptionShowsMessageOffersPagesAndWritesNothing)
{
    dir.write("Pendrake.ini", "[Editor]\r\nClose=0\r\n");
    dir.write("such.sav", "alt\r\n");
    dir.write("last.sav", "/alt.scp\r\n");
    page(QStringLiteral("a.scp"), true);
    page(QStringLiteral("b.scp"), true);
    page(QStringLiteral("c.scp"), false);
    form->documents()->setRecentFiles(QStringList{QStringLiteral("/neu.scp")});
    int terminated = 0;
    CrashGuard::setTerminator([&] { ++terminated; });

    // Answers by question: the pages close in the tab bar's order.
    QList<Dialogs::Request> requests;
    Dialogs::setResponder([&](const Dialogs::Request &q) {
        requests << q;
        Dialogs::Answer a;
        a.button = q.text.startsWith(QLatin1String("a.scp")) ? Dialogs::Yes
                   : q.text.startsWith(QLatin1String("b.scp")) ? Dialogs::No
                                                               : Dialogs::Ok;
        return a;
    });
    const bool r = CrashGuard::dispatchGuarded([]() -> bool { throw std::runtime_error("Index außerhalb"); });
    EXPECT_FALSE(r);
    EXPECT_EQ(terminated, 1);

    Dialogs::setResponder({});
    ASSERT_GE(requests.size(), 1);
    const auto &msg = requests.first();
    EXPECT_EQ(msg.kind, Dialogs::Kind::Error);
    EXPECT_EQ(msg.buttons, unsigned(Dialogs::Ok));
    EXPECT_EQ(msg.text, QString::fromUtf8("Ups, da gab es wohl einen Fehler. :o(\n"
                                          "Das Programm wird noch soweit möglich alle Texte speichern und sich "
                                          "dann beenden.\nFehler Code: 0\nFehler Nachricht: Index außerhalb"));
    QStringList asked;
    for (const auto &q : requests.mid(1))
        asked << q.text;
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("a.scp* speichern?"), QStringLiteral("b.scp* speichern?")}));
    EXPECT_TRUE(dir.read("a.scp").contains("neu"));
    EXPECT_FALSE(dir.read("b.scp").contains("neu"));
    // Neither settings nor history files were touched.
    EXPECT_EQ(dir.read("Pendrake.ini"), QByteArray("[Editor]\r\nClose=0\r\n"));
    EXPECT_EQ(dir.read("such.sav"), QByteArray("alt\r\n"));
    EXPECT_EQ(dir.read("last.sav"), QByteArray("/alt.scp\r\n"));
    // Pages the user answered leave no recovery copy behind.
    EXPECT_FALSE(QDir(dir.file("Wiederherstellung")).exists());
}

TEST_F(StatusExitForm, RecoverySnapshotsFollowModifiedPages)
{
    TEd_Child *a = page(QStringLiteral("a.scp"), true, "alt\r\n");
    page(QStringLiteral("b.scp"), false);
    form->recovery()->RefreshRecoveryCopies();
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    const QStringList files = QDir(dir.file("Wiederherstellung")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QLatin1String("a.")));
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), a->SynEdit1->bytes());

    // After a save there is nothing to recover.
    ASSERT_TRUE(TDocumentService::Save(*a->Document()));
    form->recovery()->RefreshRecoveryCopies();
    QDir(dir.file("Wiederherstellung")).removeRecursively();
    EXPECT_EQ(RecoveryStore::writeAll(), 0);
}

TEST_F(StatusExitForm, UnwritableHistoryFileIsReported)
{
    QDir(dir.path()).mkdir(QStringLiteral("last.sav"));  // a folder in the way
    form->documents()->setRecentFiles(QStringList{QStringLiteral("/x/a.scp")});
    DialogScript ds;
    EXPECT_TRUE(form->close());
    ASSERT_EQ(ds.requests().size(), 1);
    EXPECT_EQ(ds.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(ds.requests()[0].text,
              QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(dir.file("last.sav")));
    EXPECT_TRUE(QFile::exists(dir.file("Pendrake.ini")));
}

namespace {
int g_lockReads = 0;
TKitLockKeys countedCapsOn()
{
    ++g_lockReads;
    TKitLockKeys s;
    s.CapsLock = true;
    return s;
}
} // namespace

// Typing reads no lock keys: the state is read again after a lock key went
// down or up (or when it is a second old), not for every key.
TEST_F(StatusExitForm, LockKeysAreReadWhenTheyMayHaveChanged)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false);
    g_lockReads = 0;
    KitSetLockKeyReader(countedCapsOn);
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(partOf<QLabel>(*form, "Panel3")->text(), QStringLiteral("Caps:Ein"));
    const int afterFirst = g_lockReads;
    EXPECT_EQ(afterFirst, 1);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(p->SynEdit1, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(p->SynEdit1, &up);
    }
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(g_lockReads, afterFirst);
    QKeyEvent caps(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(p->SynEdit1, &caps);
    form->statusBar()->Statusbar_AktExecute();
    const int afterCaps = g_lockReads;
    EXPECT_GT(afterCaps, afterFirst);
    form->statusBar()->Statusbar_AktExecute();
    form->statusBar()->Statusbar_AktExecute();
    EXPECT_EQ(g_lockReads, afterCaps);
}

// The enabling's knowledge of the caret line follows edits of that line and
// moves of the caret, though it is not worked out again on every update.
TEST_F(StatusExitForm, CaretLineEnablingFollowsEditsAndMoves)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false, "x=1\r\n[ITEMDEF a]\r\ny=2\r\n");
    QAction *fold = act("Falten");
    p->SynEdit1->setCursorPosition(1, 0);
    settle();
    EXPECT_TRUE(fold->isEnabled());
    p->SynEdit1->setCursorPosition(0, 0);
    settle();
    EXPECT_FALSE(fold->isEnabled());
    // Moves within a line, then to another line and back.
    const struct {
        int line, index;
        bool header;
    } moves[] = {{1, 5, true},  {1, 11, true}, {1, 2, true},  {2, 1, false}, {2, 3, false},
                 {1, 4, true},  {1, 0, true},  {0, 3, false}, {0, 1, false}, {0, 0, false}};
    for (const auto &m : moves) {
        p->SynEdit1->setCursorPosition(m.line, m.index);
        settle();
        EXPECT_EQ(fold->isEnabled(), m.header) << m.line << ":" << m.index;
    }
    // The line the caret is on becomes a header without a caret move.
    p->SynEdit1->insert(QStringLiteral("["));
    settle();
    EXPECT_TRUE(fold->isEnabled());
    form->commands()->updateActions();
    EXPECT_TRUE(fold->isEnabled());
}

// Keys that change nothing the rules read (the selection stays empty, undo
// stays available, the caret line stays no header) run no enabling pass;
// the key that makes the caret line a header does.
TEST_F(StatusExitForm, TypingRunsTheEnablingOnlyWhenAnInputChanged)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false, "x=1\r\ny=2\r\n");
    form->show();
    p->SynEdit1->setFocus();
    p->SynEdit1->setCursorPosition(1, 0);
    QAction *undo = act("EditUndo1");
    QAction *fold = act("Falten");
    QTest::keyClick(p->SynEdit1, Qt::Key_A);   // undo becomes available
    settle();
    EXPECT_TRUE(undo->isEnabled());
    TCommandController *commands = form->commands();
    const quint64 before = commands->enablingPasses();
    for (char c : QByteArray("bcdefghij")) {
        QTest::keyClick(p->SynEdit1, c);
        QCoreApplication::sendPostedEvents();
    }
    // The idle timer may have run meanwhile, once in 250 ms.
    EXPECT_LE(commands->enablingPasses() - before, 1u);
    EXPECT_FALSE(fold->isEnabled());
    QTest::keyClick(p->SynEdit1, Qt::Key_Home);
    QTest::keyClick(p->SynEdit1, '[');
    settle();
    EXPECT_TRUE(fold->isEnabled());
}

// A key that changes what the rules read (undo becomes available, and
// goes again) has the commands enabled as soon as the key is handled,
// before any other event: the paint that follows shows them as the text is.
TEST_F(StatusExitForm, KeyChangingARuleInputEnablesTheCommandsAtOnce)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false, "x=1\r\ny=2\r\n");
    form->show();
    p->SynEdit1->setFocus();
    p->SynEdit1->setCursorPosition(1, 0);
    settle();
    QAction *undo = act("EditUndo1");
    QTest::keyClick(p->SynEdit1, Qt::Key_A);
    QTest::keyClick(p->SynEdit1, Qt::Key_Z, Qt::ControlModifier);
    settle();
    ASSERT_FALSE(undo->isEnabled());
    QTest::keyClick(p->SynEdit1, Qt::Key_B);   // no event handled after it
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(p->SynEdit1, Qt::Key_Backspace);
    EXPECT_TRUE(undo->isEnabled());
    settle();
    EXPECT_TRUE(undo->isEnabled());
}

// The caret position is in the status bar as soon as the key is handled,
// before the editor paints (so both are drawn in one pass).
TEST_F(StatusExitForm, CaretPositionFollowsTheKeyBeforeThePaint)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false, "x=1\r\ny=2\r\n");
    form->show();
    p->SynEdit1->setFocus();
    p->SynEdit1->setCursorPosition(1, 0);
    settle();
    QTest::keyClick(p->SynEdit1, Qt::Key_A);   // no event handled after it
    EXPECT_EQ(form->StatusPanelText(1), QStringLiteral("Zeile:2, Spalte:2"));
    QTest::keyClick(p->SynEdit1, Qt::Key_End);
    EXPECT_EQ(form->StatusPanelText(1), QStringLiteral("Zeile:2, Spalte:5"));
}

// Findings are laid out all alike, as wide as the widest: none is cut off,
// however many come.
TEST_F(StatusExitForm, ErrorListLinesAreNeverCutOff)
{
    form->show();
    errLog()->addItem(QStringLiteral("kurz"));
    const QString wide = QStringLiteral("Zeile 123456: fehlerhafte While Konstruktion - EndWhile nicht gefunden "
                                        "und noch viel mehr Text dahinter, WWWWWWWWWWWWWW");
    errLog()->addItem(wide);
    for (int i = 0; i < 2000; ++i)
        errLog()->addItem(QStringLiteral("Zeile %1: x").arg(i));
    settle();
    const int need = errLog()->fontMetrics().horizontalAdvance(wide);
    EXPECT_GE(errLog()->visualItemRect(errLog()->item(1)).width(), need);
    EXPECT_GE(errLog()->visualItemRect(errLog()->item(0)).width(), need);
    errLog()->clear();
    errLog()->addItem(QStringLiteral("kurz"));
    settle();
    EXPECT_LT(errLog()->visualItemRect(errLog()->item(0)).width(), need);
}

// A snapshot of a Windows-1252 page is taken from the editor's bytes where
// they lie (the gap left by typing in the middle of a character's bytes
// included) and holds the file's bytes.
TEST_F(StatusExitForm, RecoverySnapshotReadsTheTextWhereItLies)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), false, "Gr\xF6\xDF" "e\r\nZeile 2\r\n");
    ASSERT_EQ(p->Format().encoding, TextEncoding::Ansi);
    p->SynEdit1->setCursorPosition(0, 3);
    p->SynEdit1->insert(QStringLiteral("\u00e4"));   // the gap now lies behind it
    p->MarkModified();
    form->recovery()->RefreshRecoveryCopies();
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    const QStringList files = QDir(dir.file("Wiederherstellung")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(dir.read("Wiederherstellung/" + files.first()), QByteArray("Gr\xF6\xE4\xDF" "e\r\nZeile 2\r\n"));
    QDir(dir.file("Wiederherstellung")).removeRecursively();
}
