// The start-up loader, the template and profile loaders and the recovery
// copies without a main window: a page host and a progress panel that
// record what they are told.

#include "base/AppPaths.h"
#include "base/SettingsStore.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/FileListBox.h"
#include "language/LanguageService.h"
#include "language/SynUniSyn.h"
#include "shell/CrashGuard.h"
#include "shell/ProfilesController.h"
#include "shell/RecoveryController.h"
#include "shell/StartupLoader.h"
#include "shell/TemplatesController.h"

#include "PageFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the loaders show, as one log of events shared with the host.
class RecordingProgress : public TLoaderProgress
{
public:
    // The log is shared by reference. The fixture declares log before host and progress, so the
    // log is built before them and outlives them.
    explicit RecordingProgress(QStringList &log) : log_(log) {}
    void centre() override { log_ << QStringLiteral("centre"); }
    void showPanel() override
    {
        shown = true;
        log_ << QStringLiteral("show");
    }
    void hidePanel() override
    {
        shown = false;
        log_ << QStringLiteral("hide");
    }
    void setTitle(const QString &text) override
    {
        title = text;
        // Titles go into the log as their own text, so the log shows which files reached the title
        // step.
        log_ << text;
    }
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { position = p; }
    // A batch on no bar does nothing, as ProgressBatchHoldsBackPaintingOnlyWhileItLives shows for
    // nullptr.
    TProgressBatch batchPainting() const override { return TProgressBatch(nullptr); }

    bool shown = false;
    QString title;
    // Both stay -1 until a loader sets them.
    int maximum = -1;
    int position = -1;

private:
    QStringList &log_;
};

class RecordingHost : public FakePageHost
{
public:
    explicit RecordingHost(QStringList &log) : log_(log) {}
    void AddErrorLine(const QString &text) override
    {
        errors << text;
        log_ << QStringLiteral("error");
    }
    // The loader, templates and profiles all share the language service's highlighter. A profile
    // loaded later colours the groups that the syntax file made.
    TSynUniSyn *Highlighter() const override { return Language().highlighter(); }
    // Counted so that inserting a template can be checked to rebuild the tree exactly once.
    void RebuildSectionTree() override { ++treeBuilds; }

    QStringList errors;
    int treeBuilds = 0;

private:
    QStringList &log_;
};

class LoaderParts : public ::testing::Test
{
protected:
    LoaderParts()
    {
        host.area = &area;
        setUpSettings()->Info = true;
        setUpSettings()->Profil = -1;
        // The order matters. Templates take the profile controller's file list, and the loader
        // takes both controllers.
        profiles = new TProfilesController(&window, host, progress);
        // The main menu is handed over through a lambda that returns &mainMenu.
        templates = new TTemplatesController(&window, host, *profiles->fileList(), progress, [this] { return &mainMenu; });
        loader = new TStartupLoader(&window, host.SettingsStore(), host.Language(), progress, *templates, *profiles);
        // Loader error lines go through the host, so they appear as "error" in the same log as the
        // panel events.
        QObject::connect(loader, &TStartupLoader::errorLine, [this](const QString &t) { host.AddErrorLine(t); });
        QObject::connect(loader, &TStartupLoader::searchHistoryLoaded, [this](const QStringList &e) {
            history = e;
            log << QStringLiteral("history");
        });
        QObject::connect(loader, &TStartupLoader::recentFilesLoaded, [this](const QStringList &e) {
            recent = e;
            log << QStringLiteral("recent");
        });
        QObject::connect(loader, &TStartupLoader::dataLoaded, [this] {
            // Records whether the panel was still showing when the data was done.
            // StartRunsItsStepsInOrder expects that it was, before "hide".
            log << (progress.shown ? QStringLiteral("data (panel shows)") : QStringLiteral("data"));
        });
        QObject::connect(loader, &TStartupLoader::loadingDone, [this] { log << QStringLiteral("done"); });
        QObject::connect(loader, &TStartupLoader::openFileWanted,
                         [this](const QString &p) { log << QStringLiteral("open ") + p; });
        QObject::connect(loader, &TStartupLoader::newPageWanted, [this] { log << QStringLiteral("new page"); });
        CrashGuard::resetCrashing();
        // The terminator writes to the log, so a declined notice shows up as "terminate" instead
        // of ending the process.
        CrashGuard::setTerminator([this] { log << QStringLiteral("terminate"); });
        SetStartupArguments({});
    }
    ~LoaderParts() override
    {
        CrashGuard::setTerminator({});
        ResetStartupArguments();
        for (TEd_Child *p : pages)
            p->SetState(PageState::Saved);
        qDeleteAll(area.subWindowList());
        settleEvents();
    }

    const TSettings &settings() const { return host.SettingsStore().current(); }
    // Changes the record for the test, as if read from "Pendrake.ini".
    SetUpSettings setUpSettings() { return SetUpSettings(host.SettingsStore()); }
    TLanguageService &language() { return host.Language(); }
    QString warning(const QString &name) const
    {
        return QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(AppPaths::file(name));
    }
    TEd_Child *page(const QString &caption, const QString &text)
    {
        TEd_Child *p = FakePageHost::makePage(&host, &area, caption);
        // The new page is made active, because template actions insert into the active page.
        area.setActiveSubWindow(p);
        p->SynEdit1->setText(text);
        pages << p;
        return p;
    }

    TempProgramDir dir;
    DialogScript dialogs;
    QStringList log;
    RecordingHost host{log};
    RecordingProgress progress{log};
    QWidget window;
    QMdiArea area;
    QMenu mainMenu;
    TProfilesController *profiles = nullptr;
    TTemplatesController *templates = nullptr;
    TStartupLoader *loader = nullptr;
    QStringList history, recent;
    QList<TEd_Child *> pages;
};

} // namespace

TEST_F(LoaderParts, StartRunsItsStepsInOrderAndAsksForAnEmptyPage)
{
    dir.write(QStringLiteral("such.sav"), "erstes\r\nzweites\r\n");
    dir.write(QStringLiteral("last.sav"), "/a.scp\r\n");
    dir.write(QStringLiteral("Defnames.dat"), "[i_]\r\ni_gold\r\n\r\n[c_]\r\nc_man\r\n");
    dir.write(QStringLiteral("AllInOne.dat"), "eins\r\n");
    // The timer is started before the handler is called directly, to check that the handler stops
    // it.
    loader->timer()->start();
    loader->LoadRunnerTimer();
    EXPECT_FALSE(loader->timer()->isActive());
    // The history and recent files are read before the panel is shown. Each missing file or folder
    // then adds an error line in loading order, and the panel hides before "done".
    EXPECT_EQ(log, (QStringList{QStringLiteral("centre"), QStringLiteral("history"), QStringLiteral("recent"),
                                QStringLiteral("show"), QStringLiteral("error"),   // Syntax.dat
                                QStringLiteral("error"),                           // no Template folder
                                QStringLiteral("error"), QStringLiteral("error"),  // no Profile folder
                                QStringLiteral("Lade Defnames..."),
                                QStringLiteral("error"),                           // Hint.dat
                                QStringLiteral("Lade AllInOne Liste..."), QStringLiteral("data (panel shows)"),
                                QStringLiteral("hide"), QStringLiteral("done"), QStringLiteral("new page")}));
    EXPECT_EQ(history, (QStringList{QStringLiteral("erstes"), QStringLiteral("zweites")}));
    EXPECT_EQ(recent, QStringList{QStringLiteral("/a.scp")});
    EXPECT_EQ(host.errors.filter(QStringLiteral(".dat\" konnte")),
              (QStringList{warning(QStringLiteral("Syntax.dat")), warning(QStringLiteral("Hint.dat"))}));
    EXPECT_EQ(progress.maximum, 1);   // the all-in-one list's one line
    EXPECT_EQ(language().DefnameInsertList(), (QStringList{QStringLiteral("i_"), QStringLiteral("c_")}));
    // Info is true in this fixture, so the notice is not shown.
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(LoaderParts, DeclinedNoticeEndsBeforeAnythingIsLoaded)
{
    setUpSettings()->Info = false;
    dir.write(QStringLiteral("such.sav"), "abc\r\n");
    dialogs.answer(Dialogs::No);
    loader->LoadRunnerTimer();
    // Only centering happens before the terminate, so the history is not read and the panel never
    // shows.
    EXPECT_EQ(log, (QStringList{QStringLiteral("centre"), QStringLiteral("terminate")}));
    // No stores nothing, so the notice comes back on the next start.
    EXPECT_FALSE(host.SettingsStore().current().Info);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().first().text, BetaNoticeText());
}

TEST_F(LoaderParts, CommandLineNamesTheStartFile)
{
    dir.write(QStringLiteral("da.scp"), "x\r\n");
    const struct {
        QString arg;
        QString last;
    } cases[] = {{dir.file(QStringLiteral("da.scp")), QStringLiteral("open ") + dir.file(QStringLiteral("da.scp"))},
                 {dir.file(QStringLiteral("weg.scp")), QStringLiteral("done")},
                 {QString(), QStringLiteral("done")}};
    for (const auto &c : cases) {
        // The same loader runs once per case, so the log is cleared each time.
        log.clear();
        SetStartupArguments({c.arg});
        loader->LoadRunnerTimer();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), c.last) << c.arg.toStdString();
        // Any command-line argument, even an empty one or one naming a missing file, stops the
        // request for an empty page.
        EXPECT_FALSE(log.contains(QStringLiteral("new page"))) << c.arg.toStdString();
    }
}

TEST_F(LoaderParts, TemplatesGoIntoBothMenusAndIntoTheActivePage)
{
    dir.write(QStringLiteral("Template/a.txt"), "INFO=Item\r\n[ITEMDEF i_a]\r\n");
    // b.txt is reported as not loadable, with native separators, and gets no menu entry.
    dir.write(QStringLiteral("Template/b.txt"), "INFO=Kaputt\r\n");
    templates->LoadTemplates();
    EXPECT_EQ(progress.title, QStringLiteral("Lade Templates..."));
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Fehler: %1 konnte nicht geladen werden.")
                                           .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("Template/b.txt"))))});
    // Only a.txt loaded, so each menu holds exactly one action.
    ASSERT_EQ(mainMenu.actions().size(), 1);
    ASSERT_EQ(templates->popupMenu()->actions().size(), 1);
    EXPECT_EQ(templates->popupMenu()->objectName(), QStringLiteral("ScriptVorlagen2"));
    // The action text is the template's INFO value.
    EXPECT_EQ(templates->popupMenu()->actions().first()->text(), QStringLiteral("Item"));

    TEd_Child *p = page(QStringLiteral("a.scp"), QStringLiteral("x\r\n"));
    templates->popupMenu()->actions().first()->trigger();
    EXPECT_TRUE(p->SynEdit1->text().contains(QStringLiteral("[ITEMDEF i_a]")));
    // Inserting the template rebuilds the section tree once.
    EXPECT_EQ(host.treeBuilds, 1);
}

TEST_F(LoaderParts, ProfilesFolderMissingOrChosenProfileApplied)
{
    profiles->LoadProfiles();
    // With no Profile folder there are two error lines, and the profile box is disabled.
    EXPECT_EQ(host.errors.size(), 2);
    EXPECT_FALSE(language().ProfileBox().Enabled);

    host.errors.clear();
    dir.write(QStringLiteral("Syntax.dat"), "[KEYWORD]\r\nNAME=S\r\nCOLOR=255\r\nLIST=itemdef\r\n");
    // The syntax file is loaded first so that a symbol group 0 exists for the profile's COLOR_0 to
    // change.
    loader->LoadSyntaxFile(dir.file(QStringLiteral("Syntax.dat")));
    dir.write(QStringLiteral("Profile/Profil_0.profil"), "[INFO]\r\nNAME=Hell\r\n[KEYWORD]\r\nCOLOR_0=111\r\n");
    setUpSettings()->Profil = 0;
    profiles->LoadProfiles();
    EXPECT_TRUE(host.errors.isEmpty());
    // The title uses the profile's NAME value.
    EXPECT_EQ(progress.title, QStringLiteral("Lade Profil Hell"));
    // COLOR_0=111 sets the foreground of group 0 to 111.
    EXPECT_EQ(language().highlighter()->SymbolGroup(0)->Attributes->Foreground, 111);
    EXPECT_EQ(language().ProfileBox().ItemIndex, 0);
    EXPECT_EQ(profiles->fileList()->objectName(), QStringLiteral("JvFileListBox2"));
    // The paths are compared as QDir objects, so differences in spelling of the same folder do not
    // matter.
    EXPECT_EQ(QDir(profiles->fileList()->Directory()), QDir(dir.file(QStringLiteral("Profile"))));
}

TEST_F(LoaderParts, RecoveryCopiesFollowModifiedPagesAndTheirSlotsGoWithThem)
{
    // The lambda returns the fixture's page list each time it is called, so pages added later are
    // seen.
    TRecoveryController recovery(nullptr, [this] { return pages; });
    TEd_Child *a = page(QStringLiteral("a.scp"), QStringLiteral("neu\r\n"));
    page(QStringLiteral("b.scp"), QStringLiteral("alt\r\n"));
    a->MarkModified();
    pages.last()->SetState(PageState::Saved);
    recovery.RefreshRecoveryCopies();
    // Both pages get a slot, but writeAll writes only the modified one, giving one file whose name
    // starts with "a.".
    EXPECT_EQ(recovery.slotCount(), 2);
    EXPECT_EQ(RecoveryStore::writeAll(), 1);
    const QStringList files = QDir(RecoveryStore::folder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QLatin1String("a.")));
    // The folder is removed so that the later count starts from an empty folder.
    QDir(RecoveryStore::folder()).removeRecursively();

    // A page that goes gives its slot back.
    a->SetState(PageState::Saved);
    pages.removeOne(a);
    // Deleting the page gives its slot back. The one page left is unmodified, so nothing is
    // written.
    delete a;
    EXPECT_FALSE(recovery.hasSlot(a));
    EXPECT_EQ(recovery.slotCount(), 1);
    EXPECT_EQ(RecoveryStore::writeAll(), 0);
}

TEST_F(LoaderParts, RecoverySlotsGoWithTheirController)
{
    TEd_Child *p = page(QStringLiteral("a.scp"), QStringLiteral("neu\r\n"));
    p->MarkModified();
    // More windows than there are slots, one after the other: each gets
    // its slot, because the one before gave its slots back.
    for (int i = 0; i <= RecoveryStore::kSlots; ++i) {
        TRecoveryController recovery(nullptr, [this] { return pages; });
        recovery.SnapshotPage(p, true);
        ASSERT_EQ(RecoveryStore::writeAll(), 1) << i;
        QDir(RecoveryStore::folder()).removeRecursively();
    }
}
