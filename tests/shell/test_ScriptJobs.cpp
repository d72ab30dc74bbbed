// The script check and the re-indent on a real page in the main window:
// locking, progress panel, abort, error list, undo.

#include "check/ScriptJobs.h"
#include "check/ScriptRunFrame.h"
#include "editor/SearchDialogs.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/ErrorListController.h"
#include "shell/WindowPageHost.h"
#include "shell/SearchController.h"

#include "FormTest.h"

#include <QWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One page, test.scp, with a file path, tab width 4 in both the settings and the editor, and NOPM
// off.
class ScriptJobs : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Saved here and put back in TearDown; without that, every later test would run with an
        // interval of zero.
        savedInterval_ = TScriptRunFrame::RefreshIntervalMs;
        // Refresh on every line so the progress bar can act as a clock.
        TScriptRunFrame::RefreshIntervalMs = 0;
        // With NOPM off the abort button is usable during a run; NopmKeepsAbortButtonDisabled
        // turns it on.
        setUpSettings()->NOPM = false;
        setUpSettings()->Tabweite = 4;
        page_ = form_->NewChild(QStringLiteral("test.scp"));
        // The file name gives the panel title its name, as in Prüfe Script test.scp.
        page_->SetFileName(QStringLiteral("/tmp/scripts/test.scp"));
        page_->SynEdit1->setTabWidth(4);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (page_)
            page_->SetState(PageState::Saved); // no save question on the way out
        FormTest::TearDown();
        TScriptRunFrame::RefreshIntervalMs = savedInterval_;
    }

    // The rows of the error list as text, top to bottom.
    QStringList errLog() const
    {
        QStringList out;
        for (int i = 0; i < part<QListWidget>("ErrLog")->count(); ++i)
            out << part<QListWidget>("ErrLog")->item(i)->text();
        return out;
    }

    // Each test starts from a saved page with a fresh caption, so any later Modified state or star
    // can only come from the job.
    void setText(const QString &t)
    {
        page_->SetText(t);
        page_->SetState(PageState::Saved);
        page_->UpdateCaption();
    }

    // Runs `f` once when the progress bar reaches `value` during a job.
    void atProgress(int value, std::function<void()> f)
    {
        // The flag lives behind a shared pointer because the lambda is copied into the connection
        // and must keep one flag across all its calls.
        auto once = std::make_shared<bool>(false);
        // form_ is the connection's context, so the handler ends with the window; tests that call
        // atProgress twice first disconnect PBar1 from form_ to drop the earlier handler.
        QObject::connect(part<QProgressBar>("PBar1"), &QProgressBar::valueChanged, form_.get(), [=, this](int v) {
            // Value changes made while no job runs are ignored.
            if (v == value && !*once && form_->pageHost()->JobRunning()) {
                *once = true;
                f();
            }
        });
    }

    // Replaces %1 with 0 to n-1 and joins with LF: numbered(3, "x%1") gives x0, x1 and x2 on three
    // lines.
    static QString numbered(int n, const QString &pattern)
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << pattern.arg(i);
        return l.join(QLatin1Char('\n'));
    }

    int savedInterval_ = 16;
    TEd_Child *page_ = nullptr;
};

TEST_F(ScriptJobs, ActionsSitInScriptMenuAndToolBar)
{
    for (const char *name : {"ScriptCheck", "ScriptSort"})
        ExpectActionAsInTable(*form_, name);
}

TEST_F(ScriptJobs, CheckFillsErrorListAndRestoresEverything)
{
    setText(QStringLiteral("[ITEMDEF 1]\r\nIF a\r\nENDIF\r\nENDIF\r\n[EOF]\r\n"));
    // An old row is added so the exact match below shows that the check empties the list before
    // filling it.
    part<QListWidget>("ErrLog")->addItem(QStringLiteral("alte Zeile"));
    const QByteArray before = page_->SynEdit1->bytes();

    form_->action(QStringLiteral("ScriptCheck"))->trigger();

    EXPECT_EQ(errLog(), QStringList{"Zeile 4: fehlerhafte IF Konstruktion - ENDIF ohne IF"});
    EXPECT_EQ(page_->SynEdit1->bytes(), before);
    EXPECT_EQ(page_->State(), PageState::Saved);
    EXPECT_EQ(part<QLabel>("SText1")->text(), QStringLiteral("Prüfe Script test.scp"));
    // The panel keeps its last values after the run: a maximum of 4 and one line left for this
    // text.
    EXPECT_EQ(part<QProgressBar>("PBar1")->maximum(), 4);
    EXPECT_EQ(part<QLabel>("Label3")->text(), QStringLiteral("Noch 1 Zeilen"));
    EXPECT_FALSE(form_->pageHost()->JobRunning());
    EXPECT_FALSE(page_->SynEdit1->isReadOnly());
    EXPECT_TRUE(part<QWidget>("Inspector")->isEnabled());
    EXPECT_TRUE(part<QToolBar>("ToolBar1")->isEnabled());
    EXPECT_TRUE(part<TMDITab>("MDITab1")->isEnabled());
    // The abort button is disabled again once the job has ended.
    EXPECT_FALSE(part<QPushButton>("Button1")->isEnabled());
}

TEST_F(ScriptJobs, DoubleClickOnFindingJumpsToItsLine)
{
    QStringList l{"[A]"};
    for (int i = 0; i < 40; ++i)
        l << QStringLiteral("x");
    l << "WHILE" << "ENDWHILE" << "[EOF]";
    setText(l.join(QLatin1Char('\n')));
    CheckScript(form_->ActiveChild());
    ASSERT_EQ(errLog(), QStringList{"Zeile 42: While Anweisung hat kein Argument"});
    // Row 0 is made current before ErrLogDblClick, as a double click on it would leave it.
    part<QListWidget>("ErrLog")->setCurrentRow(0);
    form_->errorList()->ErrLogDblClick();
    int line = -1, col = -1;
    page_->SynEdit1->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 41);
    EXPECT_EQ(col, 0);
}

TEST_F(ScriptJobs, LockedWhileRunning)
{
    // 20 lines, so the job is still running when progress reaches 5.
    setText(numbered(20, QStringLiteral("x%1")));
    struct Seen {
        bool panel, readOnly, inspector, toolBar, tabBar, button;
        QString title;
    };
    Seen check{}, sort{};
    // Copies every flag at the moment progress hits 5, while the job is still running.
    auto snap = [this](Seen &s) {
        s = {part<QFrame>("StartPanel")->isVisible(), page_->SynEdit1->isReadOnly(), part<QWidget>("Inspector")->isEnabled(),
             part<QToolBar>("ToolBar1")->isEnabled(), part<TMDITab>("MDITab1")->isEnabled(), part<QPushButton>("Button1")->isEnabled(),
             part<QLabel>("SText1")->text()};
    };
    atProgress(5, [&] { snap(check); });
    CheckScript(form_->ActiveChild());
    EXPECT_TRUE(check.panel);
    EXPECT_TRUE(check.readOnly);
    EXPECT_FALSE(check.inspector);
    EXPECT_FALSE(check.toolBar);
    EXPECT_FALSE(check.tabBar);
    EXPECT_TRUE(check.button);

    // Removes the check's handler so only the new one watches the sort.
    part<QProgressBar>("PBar1")->disconnect(form_.get());
    atProgress(5, [&] { snap(sort); });
    SortScript(form_->ActiveChild());
    EXPECT_TRUE(sort.panel);
    EXPECT_TRUE(sort.readOnly);
    EXPECT_FALSE(sort.inspector);
    EXPECT_FALSE(sort.toolBar);
    EXPECT_TRUE(sort.tabBar); // the re-indent leaves the tab bar alone
    EXPECT_TRUE(sort.button);
    EXPECT_EQ(sort.title, QStringLiteral("Sortiere Script test.scp"));
    EXPECT_TRUE(part<QPushButton>("Button1")->isEnabled()); // the re-indent keeps its state
    EXPECT_FALSE(page_->SynEdit1->isReadOnly());
}

TEST_F(ScriptJobs, NothingHappensOnEmptyPageOrWhileBusy)
{
    // With empty text both jobs return at once, leaving the error list and the page state as they
    // were.
    setText(QString());
    part<QListWidget>("ErrLog")->addItem(QStringLiteral("bleibt"));
    CheckScript(form_->ActiveChild());
    SortScript(form_->ActiveChild());
    EXPECT_EQ(errLog(), QStringList{"bleibt"});
    EXPECT_EQ(page_->State(), PageState::Saved);
    EXPECT_FALSE(form_->pageHost()->JobRunning());

    setText(QStringLiteral("IF a\n  x"));
    part<QFrame>("StartPanel")->show(); // another job runs
    // A visible StartPanel alone counts as a running job, so both calls return and the text stays
    // unsorted.
    CheckScript(form_->ActiveChild());
    SortScript(form_->ActiveChild());
    EXPECT_EQ(errLog(), QStringList{"bleibt"});
    EXPECT_EQ(page_->Text(), QStringLiteral("IF a\n  x"));
    EXPECT_EQ(page_->State(), PageState::Saved);
    part<QFrame>("StartPanel")->hide();
}

TEST_F(ScriptJobs, AbortedCheckStillSummarisesAndCountsEof)
{
    QStringList l{"[A]", "IF a"};
    for (int i = 0; i < 80; ++i)
        l << QStringLiteral("x");
    l << "ENDIF" << "[EOF]";
    setText(l.join(QLatin1Char('\n')));
    atProgress(40, [this] { part<QPushButton>("Button1")->click(); });
    CheckScript(form_->ActiveChild());
    EXPECT_EQ(part<QProgressBar>("PBar1")->value(), 40);   // stopped where it was asked to
    // The open IF is still summarised, and the [EOF] on the last line is found although the check
    // stopped before it, so no EOF row appears.
    EXPECT_EQ(errLog(), QStringList{"Zeile 2: fehlerhafte IF Konstruktion - Zu wenig Endif"});
    EXPECT_FALSE(form_->pageHost()->JobRunning());
    EXPECT_FALSE(page_->SynEdit1->isReadOnly());

    // The next job is not stopped by the last one's request: the same
    // script checked to its end is fine.
    part<QProgressBar>("PBar1")->disconnect(form_.get());
    CheckScript(form_->ActiveChild());
    EXPECT_TRUE(errLog().isEmpty());
    EXPECT_EQ(part<QProgressBar>("PBar1")->value(), part<QProgressBar>("PBar1")->maximum());
}

TEST_F(ScriptJobs, ClosingPageOrWindowDuringRunIsRefusedAndAborts)
{
    // 60 IF lines with neither ENDIF nor [EOF].
    setText(numbered(60, QStringLiteral("IF %1")));
    bool pageClosed = true;
    bool windowClosed = true;
    // Both closes are tried from inside the running job; the expectations below show each is
    // refused and the job is stopped at 10.
    atProgress(10, [&] {
        pageClosed = page_->close();
        windowClosed = form_->close();
    });
    CheckScript(form_->ActiveChild());
    EXPECT_FALSE(pageClosed);
    EXPECT_FALSE(windowClosed);
    EXPECT_EQ(part<QProgressBar>("PBar1")->value(), 10);
    EXPECT_TRUE(form_->isVisible());
    ASSERT_EQ(form_->ActiveChild(), page_);
    // Stopped at line 11: only the first IF's summary, the EOF count.
    EXPECT_EQ(errLog(), (QStringList{"Zeile 1: fehlerhafte IF Konstruktion - Zu wenig Endif",
                                     "Kein [EOF] am Dateiende gefunden."}));
}

TEST_F(ScriptJobs, EofCountUsesLastSearchOptions)
{
    // A lower-case [eof] is accepted as long as the last search did not ask for match case.
    setText(QStringLiteral("x\n[eof]\n"));
    TriggerCommand(*form_, "ScriptCheck");
    EXPECT_TRUE(errLog().isEmpty());
    // A search with match case set makes the check's "[EOF]" match case.
    part<TFindDialog>("FindDialog1")->setFindText(QStringLiteral("x"));
    part<TFindDialog>("FindDialog1")->MatchCaseBox->setChecked(true);
    // Running a find keeps its options, match case included, as the last search options the
    // command then uses.
    form_->searchController()->FindDialog1Find();
    TriggerCommand(*form_, "ScriptCheck");
    EXPECT_EQ(errLog(), QStringList{"Kein [EOF] am Dateiende gefunden."});
    // The check run on its own takes the options it is given.
    CheckScript(form_->ActiveChild());
    EXPECT_TRUE(errLog().isEmpty());
}

TEST_F(ScriptJobs, NopmKeepsAbortButtonDisabled)
{
    // Set after SetUp and before the run, so this check sees NOPM on.
    setUpSettings()->NOPM = true;
    setText(QStringLiteral("ENDIF\nIF a\nENDIF\nENDIF\n[EOF]"));
    bool buttonDuringRun = true;
    bool panelDuringRun = false;
    // Each row added to the error list samples the button and JobRunning from inside the run; the
    // last row's sample is what the checks below see.
    QObject::connect(part<QListWidget>("ErrLog")->model(), &QAbstractItemModel::rowsInserted, form_.get(), [&] {
        buttonDuringRun = part<QPushButton>("Button1")->isEnabled();
        panelDuringRun = form_->pageHost()->JobRunning();
    });
    CheckScript(form_->ActiveChild());
    EXPECT_FALSE(buttonDuringRun);
    EXPECT_TRUE(panelDuringRun);
    // Two rows mean the handler sampled twice during the run.
    EXPECT_EQ(errLog().size(), 2);
    EXPECT_EQ(part<QLabel>("Label3")->text(), QStringLiteral("Noch 1 Zeilen"));
}

TEST_F(ScriptJobs, SortRewritesLinesKeepsLineEndsAndUndoesInOneStep)
{
    // Mixed CR LF, LF and lone CR ends, a tab-and-space indent, trailing spaces and a line of only
    // spaces; the expected text keeps each line end, indents 4 spaces per level and drops trailing
    // spaces and the spaces of the blank line.
    const QString original = QStringLiteral("[FUNCTION f]\r\nIF a\r\n\t x  \nELSE\r  y\r\n   \r\nENDIF\r\n[EOF]");
    setText(original);
    // The caret line must be the same after the sort and again after undo.
    page_->SynEdit1->setCursorPosition(4, 2);
    form_->action(QStringLiteral("ScriptSort"))->trigger();

    EXPECT_EQ(page_->Text(),
              QStringLiteral("[FUNCTION f]\r\nIF a\r\n    x\nELSE\r    y\r\n\r\nENDIF\r\n[EOF]"));
    EXPECT_EQ(page_->State(), PageState::Modified);
    EXPECT_TRUE(page_->Caption().endsWith(QLatin1Char('*')));
    EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("Verändert"));
    EXPECT_FALSE(page_->SynEdit1->isReadOnly());
    EXPECT_TRUE(part<QWidget>("Inspector")->isEnabled());
    EXPECT_TRUE(part<QToolBar>("ToolBar1")->isEnabled());
    int line = -1, col = -1;
    page_->SynEdit1->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 4);

    page_->SynEdit1->undo();
    EXPECT_EQ(page_->Text(), original);
    // Undo leaves the caret at its line, not at the end of the script.
    QApplication::processEvents();
    page_->SynEdit1->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 4);
    page_->SynEdit1->redo();
    EXPECT_EQ(page_->Text(),
              QStringLiteral("[FUNCTION f]\r\nIF a\r\n    x\nELSE\r    y\r\n\r\nENDIF\r\n[EOF]"));
}

TEST_F(ScriptJobs, SortMarksModifiedEvenWithoutChanges)
{
    setText(QStringLiteral("IF a\n    x\nENDIF"));
    SortScript(form_->ActiveChild());
    EXPECT_EQ(page_->Text(), QStringLiteral("IF a\n    x\nENDIF"));
    EXPECT_EQ(page_->State(), PageState::Modified);
    EXPECT_TRUE(page_->Caption().endsWith(QLatin1Char('*')));
}

TEST_F(ScriptJobs, AbortedSortKeepsHandledLinesAndIsOneUndoStep)
{
    // 100 lines, each indented by two spaces and each opening another IF.
    const QString original = numbered(100, QStringLiteral("  IF %1"));
    setText(original);
    atProgress(30, [this] { part<QPushButton>("Button1")->click(); });
    SortScript(form_->ActiveChild());

    const QStringList now = page_->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(now.size(), 100);
    for (int i = 0; i < 100; ++i) {
        const QString expected = i < 30 ? QString(i * 4, QLatin1Char(' ')) + QStringLiteral("IF %1").arg(i)
                                        : QStringLiteral("  IF %1").arg(i);
        EXPECT_EQ(now[i], expected) << i;
    }
    EXPECT_EQ(page_->State(), PageState::Modified);
    EXPECT_FALSE(form_->pageHost()->JobRunning());
    EXPECT_FALSE(page_->SynEdit1->isReadOnly());
    page_->SynEdit1->undo();
    EXPECT_EQ(page_->Text(), original);
}

TEST_F(ScriptJobs, SortUsesTheEditorsTabWidth)
{
    // Tab width 2 in the editor against 4 in the settings; the expected text uses 2.
    page_->SynEdit1->setTabWidth(2);
    setText(QStringLiteral("WHILE a\nb\nENDWHILE"));
    SortScript(form_->ActiveChild());
    EXPECT_EQ(page_->Text(), QStringLiteral("WHILE a\n  b\nENDWHILE"));
}

TEST_F(ScriptJobs, BinaryTextWithNulsSurvives)
{
    // A NUL inside a line: the check must find nothing, and the sort must keep the NUL while
    // dropping the spaces after b.
    QString t = QStringLiteral("DORAND 1\n a");
    t += QChar(0);
    t += QStringLiteral("b  \nENDDO\n[EOF]\n");
    setText(t);
    CheckScript(form_->ActiveChild());
    EXPECT_TRUE(errLog().isEmpty());
    SortScript(form_->ActiveChild());
    QString expected = QStringLiteral("DORAND 1\n    a");
    expected += QChar(0);
    expected += QStringLiteral("b\nENDDO\n[EOF]\n");
    EXPECT_EQ(page_->Text(), expected);
}

// A user's round: open a real multi-section script (Windows-1252, CR LF),
// check it, re-indent it, save it; the bytes differ only in indentation.
TEST_F(ScriptJobs, MultiSectionScriptFromDiskRoundTrip)
{
    // Windows-1252 bytes with CR LF; in the sorted copy only lines inside IF, ELSE, FORITEMS and
    // DORAND blocks change their indent.
    const QByteArray original =
        "[ITEMDEF i_truhe]\r\nID=0e42\r\nNAME=Truhe f\xfcr Gr\xf6\xdf" "e\r\n\r\nON=@DClick\r\n"
        "  IF (<SRC.ISGM>)\r\n        SRC.SYSMESSAGE \x84Hallo\x93 \x80\r\n  ELSE\r\n"
        "FORITEMS 3\r\nSRC.SAY x\r\nENDFOR\r\nENDIF\r\n\r\n[FUNCTION f_test]\r\n"
        "DORAND 2\r\nSAY a\r\nENDDO\r\nWHILE\r\nENDWHILE\r\n\r\n[EOF]\r\n";
    const QByteArray sorted =
        "[ITEMDEF i_truhe]\r\nID=0e42\r\nNAME=Truhe f\xfcr Gr\xf6\xdf" "e\r\n\r\nON=@DClick\r\n"
        "IF (<SRC.ISGM>)\r\n    SRC.SYSMESSAGE \x84Hallo\x93 \x80\r\nELSE\r\n"
        "    FORITEMS 3\r\n        SRC.SAY x\r\n    ENDFOR\r\nENDIF\r\n\r\n[FUNCTION f_test]\r\n"
        "DORAND 2\r\n    SAY a\r\nENDDO\r\nWHILE\r\nENDWHILE\r\n\r\n[EOF]\r\n";
    // Written to disk and loaded through TDocumentService, so the bytes go through the real load
    // and save path.
    dir_.write(QStringLiteral("truhe.scp"), original);
    const QString path = dir_.file(QStringLiteral("truhe.scp"));
    ASSERT_TRUE(TDocumentService::LoadFile(*page_->Document(), path));
    page_->UpdateCaption();

    CheckScript(form_->ActiveChild());
    EXPECT_EQ(errLog(), (QStringList{"Zeile 15: Zu wenig Anweisungen innerhalb der DORAND Schleife (1/2)",
                                     "Zeile 18: While Anweisung hat kein Argument"}));
    EXPECT_EQ(part<QLabel>("SText1")->text(), QStringLiteral("Prüfe Script truhe.scp"));

    SortScript(form_->ActiveChild());
    EXPECT_EQ(page_->State(), PageState::Modified);
    setUpSettings()->Backup = false;
    ASSERT_TRUE(TDocumentService::Save(*page_->Document()));
    // Byte equality shows the Windows-1252 text and the CR LF ends came back as they were, apart
    // from indentation.
    EXPECT_EQ(dir_.read(QStringLiteral("truhe.scp")), sorted);
}

} // namespace
