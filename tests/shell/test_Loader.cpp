// The start-up loader on a real (offscreen) main window with a temporary
// program folder.

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/ColourProfiles.h"
#include "language/SynUniSyn.h"
#include "language/WordLists.h"
#include "base/AppPaths.h"
#include "shell/CrashGuard.h"
#include "base/SettingsStore.h"
#include "shell/StartupLoader.h"
#include "shell/DialogWindows.h"
#include "shell/InfoScreen.h"
#include "shell/ErrorListController.h"
#include "shell/TForm1.h"
#include "shell/SettingsController.h"
#include "shell/DocumentController.h"

#include "PageFixture.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class Loader : public FormTest
{
protected:
    // FormTest is built with Start::Starting, and each test then runs the loader itself by calling
    // LoadRunnerTimer.
    Loader() : FormTest(Start::Starting) {}
    void SetUp() override
    {
        // The crash flag and terminator are set before the window exists. A No to the notice then
        // sets terminated instead of ending the test process.
        CrashGuard::resetCrashing();
        CrashGuard::setTerminator([this] { terminated = true; });
        // With no arguments no file is opened at start; tests that want one call
        // SetStartupArguments after SetUp.
        SetStartupArguments({});
        FormTest::SetUp();
        // What "Pendrake.ini" would say on a first start.
        setUpSettings()->Info = false;
        // EverythingIsLoaded checks that these two texts become Shift+Space and Ctrl+Y.
        setUpSettings()->ShortkeyAC = QStringLiteral("Umsch+Leerzeichen");
        setUpSettings()->ShortkeyAIO = QStringLiteral("Strg+Y");
        // ShippedDataLeavesTheProgressBarPainting sets this to 0 when it wants the first profile
        // chosen.
        setUpSettings()->Profil = -1;
    }
    void TearDown() override
    {
        // The lambda captures this, so it is cleared before the fixture goes and cannot be called
        // afterwards.
        CrashGuard::setTerminator({});
        ResetStartupArguments();
        FormTest::TearDown();
    }

    // Copies the five data files from the source tree into the temporary program folder. A failed
    // open is recorded, and only this helper returns; the calling test goes on.
    void copyShippedData()
    {
        const QDir src(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR));
        for (const char *name : {"Syntax.dat", "QuickInsert.dat", "Defnames.dat", "Hint.dat", "AllInOne.dat"}) {
            QFile f(src.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            dir.write(QString::fromLatin1(name), f.readAll());
        }
    }

    QStringList errLines() const { return form->errorList()->lines(); }
    // The warning lines about data files, in list order.
    QStringList dataWarnings() const { return errLines().filter(QStringLiteral(".dat\" konnte")); }

    QString warning(const QString &name) const
    {
        // The full path from AppPaths::file is part of the text, so tests can compare whole lines
        // with what the loader wrote.
        return QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(AppPaths::file(name));
    }

    // The names these tests give the window and the program folder.
    std::unique_ptr<TForm1> &form = form_;
    TempProgramDir &dir = dir_;
    // Only the terminator sets this, and SetUp never clears it. In BetaNoticeAnswers the cases
    // that go on must therefore come before those that end the program.
    bool terminated = false;
};

} // namespace

TEST_F(Loader, FirstStartShowsTheBetaNoticeAndYesOpensAnEmptyPage)
{
    copyShippedData();
    DialogScript dialogs;
    // Only one answer is scripted. The size check fails if the loader asks anything after the
    // notice.
    dialogs.answer(Dialogs::Yes);
    form->loader()->LoadRunnerTimer();
    ASSERT_EQ(dialogs.requests().size(), 1);
    const Dialogs::Request &q = dialogs.requests().first();
    EXPECT_EQ(q.kind, Dialogs::Kind::Information);
    EXPECT_EQ(q.buttons, unsigned(Dialogs::Yes | Dialogs::No));
    EXPECT_EQ(q.text, BetaNoticeText());
    // The notice has five lines separated by CRLF. Its first and last lines are checked below.
    EXPECT_EQ(q.text.split(QStringLiteral("\r\n")).size(), 5);
    EXPECT_TRUE(q.text.startsWith(QStringLiteral("Dieses Programm befindet sich im Beta Status. \r\nDeshalb  können")));
    EXPECT_TRUE(q.text.endsWith(QStringLiteral("\r\nViel Spass...")));
    // A Yes is stored, so the next start skips the notice; AcceptedNoticeIsNotShownAgain covers
    // that start.
    EXPECT_TRUE(settings().Info);
    EXPECT_FALSE(terminated);
    // The timer is single-shot (see ItsPartsAreKnownByName) and is not running again once loading
    // is done.
    EXPECT_FALSE(form->loader()->timer()->isActive());
    EXPECT_FALSE(partOf<QFrame>(*form, "StartPanel")->isVisible());
    ASSERT_EQ(form->Pages().size(), 1);
    // Any '*' is removed before the comparison, so the check holds whether or not the caption
    // marks the page as changed.
    EXPECT_EQ(form->Pages().first()->Caption().remove(QLatin1Char('*')), QStringLiteral("unbekannt.scp"));
    // All shipped files were copied, so no data file may be reported as unloadable.
    EXPECT_TRUE(dataWarnings().isEmpty()) << dataWarnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Loader, BetaNoticeAnswers)
{
    // Yes and the window's close button go on; No and no answer end the
    // program before anything is loaded.
    const struct {
        unsigned answer;
        bool goesOn;
    } cases[] = {{Dialogs::Yes, true}, {Dialogs::Cancel, true}, {Dialogs::No, false}, {Dialogs::None, false}};
    for (const auto &c : cases) {
        // Each case starts from a fresh window and fresh settings. The first TearDown undoes the
        // SetUp that gtest ran, and gtest's own TearDown closes the last case.
        TearDown();
        SetUp();
        // One history line gives one combo entry if loading goes on, and none after No. This shows
        // the history file was never read.
        dir.write(QStringLiteral("such.sav"), "abc\r\n");
        DialogScript dialogs;
        dialogs.answer(c.answer);
        form->loader()->LoadRunnerTimer();
        EXPECT_EQ(settings().Info, c.goesOn) << c.answer;
        // The cases run in the order Yes, Cancel, No, None. terminated stays false for the first
        // two and then stays true, which matches what each case expects.
        EXPECT_EQ(terminated, !c.goesOn) << c.answer;
        EXPECT_EQ(form->Pages().size(), c.goesOn ? 1 : 0) << c.answer;
        // No data files were copied, so missing-file warnings show up here only if loading
        // actually ran.
        EXPECT_EQ(form->errorList()->lineCount() > 0, c.goesOn) << c.answer;   // nothing loaded after No
        EXPECT_EQ(partOf<QComboBox>(*form, "ComboBox1")->count(), c.goesOn ? 1 : 0) << c.answer;
    }
}

TEST_F(Loader, AcceptedNoticeIsNotShownAgain)
{
    setUpSettings()->Info = true;
    DialogScript dialogs;
    form->loader()->LoadRunnerTimer();
    // No dialog appears at all, yet the start still ends with one page open.
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(form->Pages().size(), 1);
}

TEST_F(Loader, PutsTheVersionOnTheInfoWindow)
{
    // CreateDialogWindows gives the form an InfoScreen. Without it there is no Label3 for the
    // loader to write the version to.
    CreateDialogWindows(form.get());
    ASSERT_NE(form->dialogWindows().InfoScreen, nullptr);
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_FALSE(form->settingsController()->versionText().isEmpty());
    // The label is "Version " followed by the settings controller's version text.
    EXPECT_EQ(form->dialogWindows().InfoScreen->Label3->text(), QStringLiteral("Version ") + form->settingsController()->versionText());
}

TEST_F(Loader, MissingFilesGiveWarningsInLoadingOrder)
{
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    // The comparison is exact. So QuickInsert.dat and AllInOne.dat, which are also missing,
    // produce no warning, and the three warnings keep the loading order.
    EXPECT_EQ(dataWarnings(), (QStringList{warning(QStringLiteral("Syntax.dat")), warning(QStringLiteral("Defnames.dat")),
                                           warning(QStringLiteral("Hint.dat"))}));
    EXPECT_EQ(form->highlighter()->SymbolGroupCount(), 0);
    // A Hint.dat that did not load leaves GroupCount at -1, not 0.
    EXPECT_EQ(language().Hints().GroupCount, -1);
    EXPECT_TRUE(language().QuickInsertList().isEmpty());
    EXPECT_TRUE(language().AllInOneDisplayList().isEmpty());
    EXPECT_EQ(form->Pages().size(), 1);   // the start goes on
}

// A save in place that a killed program left unfinished: the next start
// says where the copy of the file's old bytes is.  A copy that was never
// needed (its record is missing: the file had not been touched) goes.
TEST_F(Loader, CopyOfTheOldBytesLeftByAnInterruptedSaveIsNamed)
{
    // Forks a child that exits at once and waits for it. The pid was real, but its process has
    // ended, as with a killed program.
    const pid_t gone = ::fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const QString pid = QString::number(gone);
    const QString folder = AppPaths::recoveryFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The pid in the name links this copy to the ended process.
    const QString copy = folder + QStringLiteral("/truhe.%1.alt1.scp").arg(pid);
    ASSERT_TRUE(WriteTestFile(copy, "[ITEMDEF alt]\r\n"));
    // The ".pfad" record holds the path that was being saved. That path and the copy's own path
    // both appear in the hint checked below.
    ASSERT_TRUE(WriteTestFile(copy + QStringLiteral(".pfad"), "/skripte/truhe.scp\n"));
    const QString unneeded = folder + QStringLiteral("/kiste.%1.alt2.scp").arg(pid);
    // This copy has no ".pfad" record, so the loader deletes it rather than naming it.
    ASSERT_TRUE(WriteTestFile(unneeded, "[ITEMDEF a"));

    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_TRUE(errLines().contains(QStringLiteral("Hinweis: Das Speichern von \"/skripte/truhe.scp\" wurde "
                                                   "unterbrochen; eine Kopie des alten Inhalts liegt in \"%1\".")
                                        .arg(copy)))
        << errLines().join(QLatin1Char('\n')).toStdString();
    // The named copy is left exactly as it was, so its old bytes are still there to recover.
    EXPECT_EQ(ReadTestFile(copy), QByteArray("[ITEMDEF alt]\r\n"));
    EXPECT_FALSE(QFileInfo::exists(unneeded));
}

TEST_F(Loader, EverythingIsLoaded)
{
    copyShippedData();
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_TRUE(dataWarnings().isEmpty());
    EXPECT_GT(form->highlighter()->SymbolGroupCount(), 0);
    // 3 is the number of ranges the shipped Syntax.dat gives.
    EXPECT_EQ(form->highlighter()->RangeCount(), 3);
    EXPECT_FALSE(form->highlighter()->Info.Author.isEmpty());
    EXPECT_TRUE(language().QuickInsertList().contains(QStringLiteral("itemdef")));
    EXPECT_TRUE(language().DefnameInsertList().contains(QStringLiteral("i_")));
    EXPECT_TRUE(language().DefnameDisplayList().contains(QStringLiteral("i_gold")));
    EXPECT_GE(language().Hints().GroupCount, 0);
    EXPECT_FALSE(language().AllInOneDisplayList().isEmpty());
    // Each display entry has a matching insert entry, so both lists have the same length.
    EXPECT_EQ(language().AllInOneDisplayList().size(), language().AllInOneInsertList().size());
    // These are the shortcut texts from SetUp, turned into key sequences.
    EXPECT_EQ(language().AcShortCut(), QKeySequence(Qt::SHIFT | Qt::Key_Space));
    EXPECT_EQ(language().AioShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // "AllInOne.dat" came last.
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade AllInOne Liste..."));
    // The page got the shared highlighter.
    ASSERT_EQ(form->Pages().size(), 1);
    // The page's editor has a lexer set.
    EXPECT_TRUE(form->Pages().first()->SynEdit1->lexer());
}

TEST_F(Loader, ProgressTitlesFollowTheOrder)
{
    copyShippedData();
    // AllInOne.dat is removed after copying. The last title is then Hint's, so a missing
    // AllInOne.dat sets no title and gives no warning.
    QFile::remove(dir.file(QStringLiteral("AllInOne.dat")));
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Hint Liste..."));
    EXPECT_TRUE(language().AllInOneDisplayList().isEmpty());
    EXPECT_TRUE(dataWarnings().isEmpty());   // a missing "AllInOne.dat" is not reported
}

TEST_F(Loader, DefnamesTitleWhenNoHintOrAllInOneFollows)
{
    // Only Defnames.dat exists. The missing Hint.dat gives a warning but no title, so Defnames'
    // title stays on the label.
    dir.write(QStringLiteral("Defnames.dat"), "[i_]\r\ni_gold\r\n");
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Defnames..."));
}

TEST_F(Loader, UnknownShortcutTextsGiveNoShortcut)
{
    setUpSettings()->Info = true;
    // A modifier with no key and an unknown word both give an empty shortcut, not part of one.
    setUpSettings()->ShortkeyAC = QStringLiteral("Alt+");
    setUpSettings()->ShortkeyAIO = QStringLiteral("Quatsch");
    form->loader()->LoadRunnerTimer();
    EXPECT_TRUE(language().AcShortCut().isEmpty());
    EXPECT_TRUE(language().AioShortCut().isEmpty());
}

TEST_F(Loader, EmptyDefnamesLeavesBothListsEmpty)
{
    // An empty file counts as loaded: it gives no warning, and both lists come out empty.
    dir.write(QStringLiteral("Defnames.dat"), QByteArray());
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_TRUE(language().DefnameInsertList().isEmpty());
    EXPECT_TRUE(language().DefnameDisplayList().isEmpty());
    EXPECT_FALSE(dataWarnings().contains(warning(QStringLiteral("Defnames.dat"))));
}

TEST_F(Loader, DefnamesProgressBarMaximumIsTheLineCount)
{
    // There are five lines: "[i_]", "i_gold", the empty line, "[c_]" and "c_man". The empty line
    // counts toward the maximum too.
    dir.write(QStringLiteral("Defnames.dat"), "[i_]\r\ni_gold\r\n\r\n[c_]\r\nc_man\r\n");
    // With Hint.dat absent, no later step changes the bar, so it still holds the Defnames maximum.
    QFile::remove(dir.file(QStringLiteral("Hint.dat")));
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_EQ(partOf<QProgressBar>(*form, "PBar1")->maximum(), 5);
    // Bracketed lines become insert entries without the brackets. The lines under them go to the
    // display list, and the empty line adds nothing.
    EXPECT_EQ(language().DefnameInsertList(), (QStringList{QStringLiteral("i_"), QStringLiteral("c_")}));
    EXPECT_EQ(language().DefnameDisplayList(), (QStringList{QStringLiteral("i_gold"), QStringLiteral("c_man")}));
}

TEST_F(Loader, HistoryFiles)
{
    dir.write(QStringLiteral("such.sav"), "erstes\r\nzweites\r\n");
    const QString a = dir.file(QStringLiteral("a.scp")), b = dir.file(QStringLiteral("b.scp"));
    // last.sav holds full paths, one per CRLF-ended line, in list order.
    dir.write(QStringLiteral("last.sav"), (a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n")).toUtf8());
    setUpSettings()->Info = true;
    form->loader()->LoadRunnerTimer();
    EXPECT_EQ(partOf<QComboBox>(*form, "ComboBox1")->count(), 2);
    // The first history line becomes the current entry.
    EXPECT_EQ(partOf<QComboBox>(*form, "ComboBox1")->currentText(), QStringLiteral("erstes"));
    EXPECT_EQ(form->documents()->recentFiles(), (QStringList{a, b}));
    ASSERT_TRUE(partOf<QMenu>(*form, "NeuOeffnen1"));
    QStringList entries;
    // Only actions whose tooltip is one of the two paths are collected; every other menu action is
    // ignored.
    for (QAction *act : partOf<QMenu>(*form, "NeuOeffnen1")->actions())
        if (!act->toolTip().isEmpty() && (act->toolTip() == a || act->toolTip() == b))
            entries << act->toolTip();
    EXPECT_TRUE(entries.contains(a));
    EXPECT_TRUE(entries.contains(b));
}

TEST_F(Loader, CommandLineFileIsTheOnlyPage)
{
    setUpSettings()->Info = true;
    dir.write(QStringLiteral("mein script.scp"), "[ITEMDEF i_test]\r\nNAME=Test\r\n");
    const QString path = dir.file(QStringLiteral("mein script.scp"));
    // Only the first argument is opened; "ignoriert.scp" is not. The space in the path is kept as
    // part of the name.
    SetStartupArguments({path, QStringLiteral("ignoriert.scp")});
    form->loader()->LoadRunnerTimer();
    ASSERT_EQ(form->Pages().size(), 1);
    TEd_Child *page = form->Pages().first();
    EXPECT_EQ(page->Caption().remove(QLatin1Char('*')), QStringLiteral("mein script.scp"));
    EXPECT_EQ(page->FileName(), path);
    // value(1) is the second line of the file.
    EXPECT_EQ(page->Lines().value(1), QStringLiteral("NAME=Test"));
    ASSERT_FALSE(form->documents()->recentFiles().isEmpty());
    // The opened file is put at the front of the recent list.
    EXPECT_EQ(form->documents()->recentFiles().first(), path);
}

TEST_F(Loader, MissingCommandLineFileOpensNothingAndSaysNothing)
{
    copyShippedData();
    setUpSettings()->Info = true;
    DialogScript dialogs;
    SetStartupArguments({dir.file(QStringLiteral("gibtsnicht.scp"))});
    form->loader()->LoadRunnerTimer();
    // A missing file named on the command line gives no page at all, not even an empty one. It
    // also gives no dialog and no error line.
    EXPECT_TRUE(form->Pages().isEmpty());
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_TRUE(errLines().filter(QStringLiteral("gibtsnicht")).isEmpty());
}

TEST_F(Loader, CommandLineFileThatCannotBeLoadedLeavesNoPage)
{
    setUpSettings()->Info = true;
    const QString big = dir.file(QStringLiteral("riesig.scp"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65ll * 1024 * 1024));  // sparse, over the 64 MB limit
    }
    DialogScript dialogs;
    SetStartupArguments({big});
    form->loader()->LoadRunnerTimer();
    // Posted events and deferred deletes are run so that a page dropped after the failed load is
    // really gone before Pages() and ActiveChild() are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // The reason, and no page left behind under the file's name.
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(dialogs.requests()[0].text.contains(QStringLiteral("riesig.scp")));
    EXPECT_TRUE(form->Pages().isEmpty());
    EXPECT_EQ(form->ActiveChild(), nullptr);
    EXPECT_TRUE(form->documents()->recentFiles().isEmpty());
    // Saving then offers nothing under "unbekannt.scp".
    form->action(QStringLiteral("Save_File"))->trigger();
    // With no page open, saving asks nothing, so only the load error has been requested.
    EXPECT_EQ(dialogs.requests().size(), 1);
}

TEST(LoaderPieces, PumpProcessesMessagesAtAModestRate)
{
    int pumped = 0;
    // The callback counts the message pumps.
    TLoaderPump pump([&] { ++pumped; }, 1000);
    for (int i = 0; i < 100000; ++i)
        pump.step();
    // Once at the start; a 100,000-step loop this fast needs no more.
    EXPECT_GE(pumped, 1);
    EXPECT_LT(pumped, 100);
    // pumps() counts the same calls as the callback.
    EXPECT_EQ(pump.pumps(), pumped);
}

TEST(LoaderPieces, ProgressBatchHoldsBackPaintingOnlyWhileItLives)
{
    QProgressBar bar;
    bar.setRange(0, 10);
    bar.show();
    {
        // While the batch lives, painting is off, but the value set during that time is still
        // kept.
        const TProgressBatch batch(&bar);
        EXPECT_FALSE(bar.updatesEnabled());
        bar.setValue(7);
    }
    EXPECT_TRUE(bar.updatesEnabled());
    EXPECT_EQ(bar.value(), 7);
    // A bar held back by someone else stays so; no bar is no harm.
    bar.setUpdatesEnabled(false);
    {
        const TProgressBatch batch(&bar);
    }
    EXPECT_FALSE(bar.updatesEnabled());
    // A batch made with no bar is built and destroyed without touching any widget.
    const TProgressBatch none(nullptr);
}

TEST_F(Loader, ShippedDataLeavesTheProgressBarPainting)
{
    copyShippedData();
    const QDir src(QStringLiteral(PENDRAKE_SOURCE_DATA_DIR));
    // The Template and Profile folders are copied as well, so neither one is reported missing.
    for (const QString &folder : {QStringLiteral("Template"), QStringLiteral("Profile")}) {
        for (const QString &name : QDir(src.filePath(folder)).entryList(QDir::Files)) {
            QFile f(src.filePath(folder + QLatin1Char('/') + name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            dir.write(folder + QLatin1Char('/') + name, f.readAll());
        }
    }
    setUpSettings()->Info = true;
    // Profile 0 is chosen, and the box is checked to select item 0.
    setUpSettings()->Profil = 0;
    form->loader()->LoadRunnerTimer();
    // This covers every error line, not only data-file warnings.
    EXPECT_TRUE(errLines().isEmpty()) << errLines().join(QLatin1Char('\n')).toStdString();
    // The bar is painting again after all the shipped data has loaded.
    EXPECT_TRUE(partOf<QProgressBar>(*form, "PBar1")->updatesEnabled());
    EXPECT_EQ(language().ProfileBox().ItemIndex, 0);
}

TEST_F(Loader, BadSyntaxFilesStillStartAndColour)
{
    QByteArray bin;
    for (int i = 0; i < 8192; ++i)
        bin.append(char((i * 131 + 7) & 0xFF));
    // The odd file has empty and unclosed range bounds, a colour that is not a number, and a word
    // list of 1<<20 = 1,048,576 'w' characters.
    QByteArray odd = "[RANGE]\r\nFROM=\r\nTO=\r\n[RANGE]\r\nFROM=\"\r\n[KEYWORD]\r\nCOLOR=rot\r\nLIST=" +
                     QByteArray(1 << 20, 'w') + "\r\n";
    // The loader must survive an empty Syntax.dat, 8192 generated bytes, and the odd file, each on
    // a fresh window.
    for (const QByteArray &syntax : {QByteArray(), bin, odd}) {
        TearDown();
        SetUp();
        dir.write(QStringLiteral("Syntax.dat"), syntax);
        setUpSettings()->Info = true;
        form->loader()->LoadRunnerTimer();
        ASSERT_EQ(form->Pages().size(), 1);
        TEd_Child *page = form->Pages().first();
        // The text has an unclosed quote and a 200,000-character word. SCI_COLOURISE from 0 to -1
        // colours the whole document with the highlighter those contents produced.
        page->SynEdit1->setText(QStringLiteral("IF \"offen\r\n") + QString(200000, QLatin1Char('w')) +
                                QStringLiteral("\r\n\"<>\"\r\n"));
        page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
        // Bad contents are not reported as a file that could not be loaded.
        EXPECT_FALSE(dataWarnings().contains(warning(QStringLiteral("Syntax.dat"))));
    }
    // The odd file: its number error names the line.
    EXPECT_TRUE(errLines().contains(QStringLiteral("Zeile 6: Fehler in der Syntax.dat. - rot ist keine Zahl")));
    // After the loop the highlighter holds the odd file's result. Both RANGE sections are kept
    // despite their bounds, and the KEYWORD section gives one symbol group.
    EXPECT_EQ(form->highlighter()->RangeCount(), 2);
    EXPECT_EQ(form->highlighter()->SymbolGroupCount(), 1);
}

TEST_F(Loader, ItsPartsAreKnownByName)
{
    // The window finds the loader's timer under the name "LoadRunner". It fires once, after 10 ms.
    EXPECT_EQ(form->ownObject(QStringLiteral("LoadRunner")), static_cast<QObject *>(form->loader()->timer()));
    EXPECT_EQ(form->loader()->timer()->interval(), 10);
    EXPECT_TRUE(form->loader()->timer()->isSingleShot());
    EXPECT_TRUE(qobject_cast<QMenu *>(form->ownObject(QStringLiteral("ScriptVorlagen2"))));
}
