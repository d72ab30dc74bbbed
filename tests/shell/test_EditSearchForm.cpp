// Editing commands, search and replace, templates and colour profiles on a
// real main window with real pages, offscreen.

#include "editor/EditorOps.h"
#include "editor/SearchDialogs.h"
#include "editor/SearchOptions.h"
#include "shell/SearchController.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/ColourProfiles.h"
#include "language/FileListBox.h"
#include "language/SynUniSyn.h"
#include "language/WordLists.h"
#include "base/IniFile.h"
#include "shell/ErrorListController.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/ProfilesController.h"
#include "shell/StartupLoader.h"
#include "shell/TemplatesController.h"
#include "shell/CommandController.h"

#include "FormTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

using SB = QsciScintillaBase;

// Fixture for these tests, built on FormTest's window and folder: it makes saved pages from text,
// selects and reads the caret by character index, and runs menu actions by object name, the way a
// user would.
class EditSearchForm : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The base set-up runs first, as gtest fixtures derived from another must; every test here
        // then starts with the Close setting off.
        setUpSettings()->Close = false;
    }

    // A saved page holding the text.
    TEd_Child *page(const QString &text, const QString &name = QStringLiteral("test.scp"))
    {
        // The text is written to a real file and then loaded into a new page, so the page's
        // document comes from disk and a later Save_File writes back to the very name that
        // dir.read checks.
        dir.write(name, text.toUtf8());
        TEd_Child *p = form->NewChild(name);
        EXPECT_TRUE(TDocumentService::LoadFile(*p->Document(), dir.file(name)));
        // Marking the page Saved and refreshing its caption gives every test the same clean start:
        // the caption then has no trailing '*', which is what the modified checks look for.
        p->SetState(PageState::Saved);
        p->UpdateCaption();
        return p;
    }
    // The page's editor widget; every text, selection and caret check in these tests goes through
    // it.
    QsciScintilla *ed(TEd_Child *p) { return p->SynEdit1; }
    void select(TEd_Child *p, qsizetype from, qsizetype to)
    {
        // Offsets given by the tests go through EditorOps::position before SCI_SETSEL, and caret()
        // maps back through EditorOps::charIndex, so the numbers in these tests are read as
        // indices into the page's QString, also on lines holding "ä" or "Ö".
        ed(p)->SendScintilla(SB::SCI_SETSEL, EditorOps::position(ed(p), from), EditorOps::position(ed(p), to));
    }
    qsizetype caret(TEd_Child *p)
    {
        return EditorOps::charIndex(ed(p), ed(p)->SendScintilla(SB::SCI_GETCURRENTPOS));
    }
    void run(const char *name)
    {
        // An action name the window does not know stops the test here, with the name in the
        // message, instead of dereferencing a null pointer.
        QAction *a = form->action(QString::fromLatin1(name));
        ASSERT_TRUE(a) << name;
        form->commands()->updateActions();   // as the idle update does
        // Refreshing first lets each action see the page, selection and focus that the test set up
        // just before the command.
        a->trigger();
    }
    QStringList errLines() const { return form->errorList()->lines(); }
    // The quick-search history, newest entry first, as the history tests expect.
    QStringList historyItems() const { return form->searchController()->quickSearchHistory(); }

    // The names these tests give the window and the program folder.
    std::unique_ptr<TForm1> &form = form_;
    TempProgramDir &dir = dir_;
};

// --- editing commands -------------------------------------------------------

TEST_F(EditSearchForm, ActionsCarryCaptionsAndShortcuts)
{
    // The names are the actions' object names as they stand; ExpectActionAsInTable checks each one
    // against the window's table of captions and shortcuts.
    for (const char *name : {"EditCut1", "EditCopy1", "EditDelete1", "EditPaste1", "EditSelectAll1", "EditUndo1",
                             "EditRedo1", "EditDeleteLine", "UpperChar", "LowerChar", "FirstUpperChar",
                             "Auskommentieren", "Entkommentieren", "Hex2Dec", "Dec2Hex", "GotoZeile", "Suchen",
                             "Weitersuchen", "Ersetzen"})
        ExpectActionAsInTable(*form, name);
}

TEST_F(EditSearchForm, CaseCommandsConvertAndMarkModified)
{
    struct Row { const char *action, *result; };
    // FirstUpperChar shows where a word starts: "(", ")", "-", "_" and a space start one, so
    // "foo", "bar" and "BAZ" become "Foo", "Bar", "Baz", but "." does not, so the "Ö" after "ä."
    // is lowered to "ö".
    const Row rows[] = {
        {"UpperChar", "x HELLO WORLD(FOO)-BAR_BAZ Ä.Ö y"},
        {"LowerChar", "x hello world(foo)-bar_baz ä.ö y"},
        {"FirstUpperChar", "x Hello World(Foo)-Bar_Baz Ä.ö y"},
    };
    for (const Row &r : rows) {
        // A fresh page per row; selecting 2..30 covers "hello" through "Ö", so the untouched "x "
        // in front and " y" behind show that only the selection changes.
        TEd_Child *p = page(QString::fromUtf8("x hello World(foo)-bar_BAZ ä.Ö y"));
        select(p, 2, 30);
        run(r.action);
        EXPECT_EQ(ed(p)->text(), QString::fromUtf8(r.result)) << r.action;
        EXPECT_EQ(p->State(), PageState::Modified) << r.action;
        EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*'))) << r.action;
        // Going back to Saved before closing keeps close from asking to save the page (a modified
        // page asks, as the delete-line test shows), so no row leaves a question open.
        p->SetState(PageState::Saved);
        p->UpdateCaption();
        p->close();
    }
}

// The page's state follows its text, but a case command counts as a change
// also where the selection had that case already.
TEST_F(EditSearchForm, CaseCommandOnTextInThatCaseStillMarksModified)
{
    TEd_Child *p = page(QStringLiteral("x HELLO y"));
    // Characters 2..7 are "HELLO", already upper case: the text stays the same, yet the command
    // still counts as a change.
    select(p, 2, 7);
    run("UpperChar");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("x HELLO y"));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*')));
}

TEST_F(EditSearchForm, CommentMarksModifiedEvenWhenNothingChanges)
{
    // Selecting 0..3 ends right at "b": the line on which the selection ends is commented too, so
    // "a" and "b" get "//" while "c" stays as it is.
    TEd_Child *p = page(QStringLiteral("a\r\nb\r\nc\r\n"));
    select(p, 0, 3);   // ends at the start of line 2
    run("Auskommentieren");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("//a\r\n//b\r\nc\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    p->SetState(PageState::Saved);
    p->UpdateCaption();
    select(p, 12, 12);   // line "c": nothing to uncomment
    // Uncommenting a line that has no "//" leaves the text as it was but still marks the page, the
    // same rule as for the case commands.
    run("Entkommentieren");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("//a\r\n//b\r\nc\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*')));
}

// Select all, comment, save: the file gets no "//" after its last line
// break, and uncommenting the same way gives the file back.
TEST_F(EditSearchForm, CommentAllLeavesTheFinalLineBreakAlone)
{
    // The empty middle line gets "//" as well; only the end of the text after the last line break
    // stays bare.
    TEd_Child *p = page(QStringLiteral("IF a\r\n\r\nENDIF\r\n"));
    struct Row { const char *command, *saved; };
    const Row rows[] = {
        {"Auskommentieren", "//IF a\r\n//\r\n//ENDIF\r\n"},
        {"Entkommentieren", "IF a\r\n\r\nENDIF\r\n"},
    };
    // Each row selects everything again, runs its command and saves; the second row works on what
    // the first saved, so reading the bytes back checks the whole round trip, and saving sets the
    // state back to Saved.
    for (const Row &r : rows) {
        run("EditSelectAll1");
        ASSERT_TRUE(ed(p)->hasSelectedText());
        run(r.command);
        run("Save_File");
        EXPECT_EQ(dir.read(QStringLiteral("test.scp")), QByteArray(r.saved)) << r.command;
        EXPECT_EQ(p->State(), PageState::Saved) << r.command;
    }
}

// A page without any text has no line to comment: nothing changes, not
// even the page's state.
TEST_F(EditSearchForm, CommentOnAnEmptyPageDoesNothing)
{
    TEd_Child *p = page(QString());
    // On an empty page neither command touches the text, and the page stays Saved.
    for (const char *command : {"Auskommentieren", "Entkommentieren"}) {
        run(command);
        EXPECT_EQ(ed(p)->text(), QString()) << command;
        EXPECT_EQ(p->State(), PageState::Saved) << command;
    }
}

// A page a job holds read-only keeps its text and its state under every
// command that would change the text and is still enabled there.
TEST_F(EditSearchForm, TextCommandsLeaveAReadOnlyPageAlone)
{
    TEd_Child *p = page(QStringLiteral("[ITEMDEF a]\r\nb\r\n"));
    // The read-only flag is set on the document itself, the way a job holds a page.
    p->Document()->SetReadOnly(true);
    for (const char *command : {"EditCut1", "EditDelete1", "EditDeleteLine", "Auskommentieren", "Entkommentieren"}) {
        SCOPED_TRACE(command);
        // The selection 0..5 lies inside "[ITEMDEF a]" and is made again for each command, so
        // every command has something it could act on.
        select(p, 0, 5);
        ASSERT_TRUE(TriggerCommand(*form, command));
        EXPECT_EQ(ed(p)->text(), QStringLiteral("[ITEMDEF a]\r\nb\r\n"));
        EXPECT_EQ(p->State(), PageState::Saved);
    }
}

TEST_F(EditSearchForm, NumberConversionMarksTheChangedPageModified)
{
    TEd_Child *p = page(QStringLiteral("COLOR=1F\r\n"));
    // Resetting the state and caption between steps lets each conversion be judged on its own.
    const auto saved = [p] {
        p->SetState(PageState::Saved);
        p->UpdateCaption();
    };
    // Characters 6..8 are "1F"; as a hex number that is 1*16 + 15 = 31, which replaces it.
    select(p, 6, 8);
    run("Hex2Dec");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("COLOR=31\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*')));
    saved();
    // The same two characters, now "31", go back to hex "1F".
    select(p, 6, 8);
    run("Dec2Hex");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("COLOR=1F\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    saved();
    select(p, 0, 5);
    run("Hex2Dec");   // "COLOR" is no number: unchanged, silently
    EXPECT_EQ(ed(p)->text(), QStringLiteral("COLOR=1F\r\n"));
    EXPECT_EQ(p->State(), PageState::Saved);
    EXPECT_FALSE(p->Caption().contains(QLatin1Char('*')));
}

// "Zeile löschen" from the menu changes the text like any other edit: the
// gutter marks go, the page is marked modified, and closing it asks about
// the text instead of losing the deletion.
TEST_F(EditSearchForm, DeleteLineClearsMarksAndMarksThePageModified)
{
    TEd_Child *p = page(QStringLiteral("[ITEMDEF a]\r\nb\r\nc\r\n"));
    // markerDefine returns the marker number it set up; that number is also its bit in the mask
    // used below.
    const int m = ed(p)->markerDefine(QsciScintilla::Circle, 20);
    ed(p)->markerAdd(0, m);
    ed(p)->markerAdd(2, m);
    select(p, 14, 14);
    run("EditDeleteLine");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("[ITEMDEF a]\r\nc\r\n"));
    EXPECT_EQ(ed(p)->markerFindNext(0, 1u << m), -1);
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_EQ(p->Caption(), QStringLiteral("test.scp*"));
    // The first status panel shows the modified state in words.
    EXPECT_EQ(form->StatusPanelText(0), QString::fromUtf8("Verändert"));

    // The next question is answered with No and recorded, so closing the modified page can be
    // checked for exactly one save question.
    DialogScript ds;
    ds.answer(Dialogs::No);
    p->close();
    ASSERT_EQ(ds.requests().size(), 1);
    EXPECT_EQ(ds.requests().first().text, QStringLiteral("test.scp* speichern?"));
}

TEST_F(EditSearchForm, ClipboardAndUndoOnlyWhenTheEditorMayAct)
{
    TEd_Child *p = page(QStringLiteral("abc\r\n"));
    // With no dialog shown and the focus nowhere else, editor commands may act.
    EXPECT_TRUE(form->searchController()->EditorMayAct());
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    select(p, 0, 1);
    // While the find dialog is visible, paste, cut and select all must do nothing: the text, the
    // one-character selection "a" and the Saved state all stay as they were.
    partOf<TFindDialog>(*form, "FindDialog1")->show();
    EXPECT_FALSE(form->searchController()->EditorMayAct());
    run("EditPaste1");
    run("EditCut1");
    run("EditSelectAll1");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("abc\r\n"));
    EXPECT_EQ(ed(p)->selectedText(), QStringLiteral("a"));
    EXPECT_EQ(p->State(), PageState::Saved);
    partOf<TFindDialog>(*form, "FindDialog1")->hide();
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->show();
    // The replace dialog blocks the editor commands the same way, and hiding it lifts the block.
    EXPECT_FALSE(form->searchController()->EditorMayAct());
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->hide();
    EXPECT_TRUE(form->searchController()->EditorMayAct());

    // With the block gone, paste replaces the selected "a" with the clipboard's "XY".
    run("EditPaste1");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("XYbc\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    // Resetting to Saved makes the state that undo leaves behind visible.
    p->SetState(PageState::Saved);
    p->UpdateCaption();
    run("EditUndo1");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("abc\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);   // undo marks the page whatever it restores
    run("EditRedo1");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("XYbc\r\n"));
    run("EditSelectAll1");
    EXPECT_EQ(ed(p)->selectedText(), QStringLiteral("XYbc\r\n"));
    run("EditCopy1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("XYbc\r\n"));
    // Characters 0..2 are "XY", so delete leaves "bc".
    select(p, 0, 2);
    run("EditDelete1");
    EXPECT_EQ(ed(p)->text(), QStringLiteral("bc\r\n"));
}

TEST_F(EditSearchForm, QuickSearchBoxFocusBlocksEditorCommands)
{
    page(QStringLiteral("abc\r\n"));
    // The window is shown and activated so real focus changes happen; several rounds of events let
    // the page take the focus before the box is given it.
    form->resize(2400, 700);   // wide enough for the whole tool bar
    form->show();
    QApplication::setActiveWindow(form.get());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();   // the page takes the focus first
    partOf<QComboBox>(*form, "ComboBox1")->setEnabled(true);
    partOf<QComboBox>(*form, "ComboBox1")->lineEdit()->setFocus();
    // Where the platform reports no focus widget at all the test is skipped rather than failed.
    if (QApplication::focusWidget() == nullptr)
        GTEST_SKIP() << "no focus handling on this platform";
    // The focus may land on the combo box's line edit or on the box itself; either counts as the
    // box having it.
    ASSERT_TRUE(partOf<QComboBox>(*form, "ComboBox1")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == partOf<QComboBox>(*form, "ComboBox1"))
        << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_FALSE(form->searchController()->EditorMayAct());
    // Giving the focus back to the editor lifts the block.
    form->ActiveChild()->SynEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form->searchController()->EditorMayAct());
}

TEST_F(EditSearchForm, GoToPanel)
{
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    TEd_Child *p = page(text);
    form->resize(800, 600);
    run("GotoZeile");
    ASSERT_TRUE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
    // The number box runs from 0 to the line count, 120 here.
    EXPECT_EQ(partOf<QSpinBox>(*form, "GoTo_Edit")->maximum(), 120);
    EXPECT_EQ(partOf<QSpinBox>(*form, "GoTo_Edit")->minimum(), 0);
    // The panel is centred on the window: with the window 800 wide and the panel, say, 200 wide, x
    // would be 400 - 100 = 300; y works the same way with the heights.
    EXPECT_EQ(partOf<QFrame>(*form, "GoToPanel")->x(), form->width() / 2 - partOf<QFrame>(*form, "GoToPanel")->width() / 2);
    EXPECT_EQ(partOf<QFrame>(*form, "GoToPanel")->y(), form->height() / 2 - partOf<QFrame>(*form, "GoToPanel")->height() / 2);
    // A second Ctrl+G hides it.
    run("GotoZeile");
    EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));

    struct Row { int number, line; };
    for (const Row r : {Row{60, 59}, Row{120, 119}, Row{0, 0}}) {
        run("GotoZeile");
        partOf<QSpinBox>(*form, "GoTo_Edit")->setValue(r.number);
        // Called directly, as the Ok button would.
        form->searchController()->GoToOkClick();
        EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        int line = -1, col = -1;
        ed(p)->getCursorPosition(&line, &col);
        EXPECT_EQ(line, r.line) << r.number;
        EXPECT_EQ(col, 0);
    }
    // Enter released in the number box works like "Ok".
    run("GotoZeile");
    partOf<QSpinBox>(*form, "GoTo_Edit")->setValue(10);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(partOf<QSpinBox>(*form, "GoTo_Edit"), &up);
    EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
    int line = -1, col = -1;
    ed(p)->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 9);
    // "Abbrechen" only hides.
    run("GotoZeile");
    partOf<QSpinBox>(*form, "GoTo_Edit")->setValue(100);
    partOf<QFrame>(*form, "GoToPanel")->findChild<QPushButton *>(QStringLiteral("GoToCancel"))->click();
    EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
    ed(p)->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 9);
    // Escape in the number box or on a button is "Abbrechen" too.  (That the
    // page then has the keyboard shows in the running program.)
    for (const char *in : {"GoTo_Edit", "GoToOk", "GoToCancel"}) {
        SCOPED_TRACE(in);
        run("GotoZeile");
        ASSERT_TRUE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        partOf<QSpinBox>(*form, "GoTo_Edit")->setValue(100);
        auto *w = partOf<QFrame>(*form, "GoToPanel")->findChild<QWidget *>(QString::fromLatin1(in));
        ASSERT_NE(w, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        ed(p)->getCursorPosition(&line, &col);
        EXPECT_EQ(line, 9);
    }
}

// Typing into the go-to box: the maximum stops the arrows, not the typing;
// a number past the end jumps to the last line.
TEST_F(EditSearchForm, GoToTakesAnyTypedNumber)
{
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    TEd_Child *p = page(text);
    // For each digit the key code is Key_0 plus the digit's value, and the character goes along as
    // the event's text, so the spin box takes it as typed input.
    auto typeInto = [this](const QString &keys) {
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(partOf<QSpinBox>(*form, "GoTo_Edit"), &press);
        }
    };
    struct Row { const char *typed; int line; };
    for (const Row r : {Row{"500", 119}, Row{"121", 119}, Row{"99999", 119}, Row{"77", 76}, Row{"0", 0}}) {
        run("GotoZeile");
        ASSERT_TRUE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        typeInto(QString::fromLatin1(r.typed));
        EXPECT_EQ(partOf<QSpinBox>(*form, "GoTo_Edit")->text(), QString::fromLatin1(r.typed)) << r.typed;
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(partOf<QSpinBox>(*form, "GoTo_Edit"), &up);
        EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        int line = -1, col = -1;
        ed(p)->getCursorPosition(&line, &col);
        EXPECT_EQ(line, r.line) << r.typed;
    }
    // Letters stay out; the arrows stop at the line count.
    run("GotoZeile");
    typeInto(QStringLiteral("1"));
    // A letter is refused: the box still shows just "1".
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(partOf<QSpinBox>(*form, "GoTo_Edit"), &letter);
    EXPECT_EQ(partOf<QSpinBox>(*form, "GoTo_Edit")->text(), QStringLiteral("1"));
    // From 119 the first step reaches the maximum 120 and the second stays there.
    partOf<QSpinBox>(*form, "GoTo_Edit")->setValue(119);
    partOf<QSpinBox>(*form, "GoTo_Edit")->stepUp();
    partOf<QSpinBox>(*form, "GoTo_Edit")->stepUp();
    EXPECT_EQ(partOf<QSpinBox>(*form, "GoTo_Edit")->value(), 120);
}

// Leaving the go-to panel without a jump puts the keyboard back on the page,
// whether by "Abbrechen" or by a second Ctrl+G.
TEST_F(EditSearchForm, GoToPanelGivesTheFocusBackToThePage)
{
    TEd_Child *p = page(QStringLiteral("a\r\nb\r\nc\r\n"));
    // Wide, so that the quick-search box is there to catch a focus that
    // moves on from the panel.
    form->resize(2400, 700);
    form->show();
    QApplication::setActiveWindow(form.get());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(partOf<QComboBox>(*form, "ComboBox1")->isVisible());
    auto *cancel = partOf<QFrame>(*form, "GoToPanel")->findChild<QPushButton *>(QStringLiteral("GoToCancel"));
    ASSERT_TRUE(cancel);
    // Both ways of leaving without a jump are tried in turn: the cancel button, then a second
    // Ctrl+G.
    for (const bool byButton : {true, false}) {
        run("GotoZeile");
        QApplication::processEvents();
        if (QApplication::focusWidget() == nullptr)
            GTEST_SKIP() << "no focus handling on this platform";
        // Opening the panel puts the keyboard into the number box (or into its inner line edit).
        ASSERT_TRUE(partOf<QSpinBox>(*form, "GoTo_Edit")->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == partOf<QSpinBox>(*form, "GoTo_Edit"));
        if (byButton)
            cancel->click();
        else
            run("GotoZeile");
        QApplication::processEvents();
        EXPECT_FALSE(partOf<QFrame>(*form, "GoToPanel")->isVisibleTo(form.get()));
        ASSERT_TRUE(QApplication::focusWidget());
        // After leaving, the keyboard must be back on the page's editor, not on the quick-search
        // box or elsewhere on the panel.
        EXPECT_EQ(QApplication::focusWidget(), ed(p))
            << (byButton ? "Abbrechen: " : "Ctrl+G: ") << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(form->searchController()->EditorMayAct());
    }
}

// --- search and replace ---------------------------------------------------

TEST_F(EditSearchForm, FindDialogTextsAndButtons)
{
    TFindDialog *f = partOf<TFindDialog>(*form, "FindDialog1");
    EXPECT_EQ(f->objectName(), QStringLiteral("FindDialog1"));
    EXPECT_EQ(f->MatchCaseBox->text(), QString::fromUtf8("Groß-/Kleinschreibung"));
    EXPECT_EQ(f->WholeWordBox->text(), QStringLiteral("Nur ganzes Wort"));
    // The label is found by its object name inside the dialog.
    EXPECT_TRUE(f->findChild<QLabel *>(QStringLiteral("FindLabel"))->text() == QStringLiteral("Suchen nach:"));
    TReplaceDialog *r = partOf<TReplaceDialog>(*form, "ReplaceDialog1");
    EXPECT_EQ(r->objectName(), QStringLiteral("ReplaceDialog1"));
    EXPECT_EQ(r->findChild<QLabel *>(QStringLiteral("ReplaceLabel"))->text(), QStringLiteral("Ersetzen durch:"));
    EXPECT_EQ(r->ReplaceButton->text(), QStringLiteral("Ersetzen"));
    EXPECT_EQ(r->ReplaceAllButton->text(), QStringLiteral("Alle ersetzen"));
    // Tab goes from the search text to the replacement, then to the options.
    EXPECT_EQ(r->FindEdit->nextInFocusChain(), r->ReplaceEdit);
    EXPECT_EQ(r->ReplaceEdit->nextInFocusChain(), r->WholeWordBox);
    EXPECT_EQ(f->FindEdit->nextInFocusChain(), f->WholeWordBox);
    page(QStringLiteral("x\r\n"));   // the commands need a page
    run("Suchen");
    EXPECT_TRUE(f->isVisible());
    f->hide();
    run("Ersetzen");
    EXPECT_TRUE(r->isVisible());
    r->hide();
}

TEST_F(EditSearchForm, FindClosesDialogSelectsAndReportsTheEnd)
{
    // "[ITEMDEF i_x]" takes 13 characters and its line break 13..14, so "ITEM" is at 15..18; whole
    // word skips the "ITEM" inside "ITEMDEF" and leaves the caret at 19, and the find dialog
    // closes.
    TEd_Child *p = page(QStringLiteral("[ITEMDEF i_x]\r\nITEM=1\r\nitem=2\r\n"));
    select(p, 0, 0);
    TFindDialog *f = partOf<TFindDialog>(*form, "FindDialog1");
    f->setFindText(QStringLiteral("ITEM"));
    f->WholeWordBox->setChecked(true);
    f->show();
    DialogScript ds;
    f->FindButton->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(caret(p), 19);   // not inside ITEMDEF
    EXPECT_EQ(ed(p)->selectedText(), QStringLiteral("ITEM"));
    EXPECT_TRUE(form->searchController()->LastOptions().WholeWord);
    EXPECT_FALSE(form->searchController()->LastOptions().MatchCase);
    // Without match case F3 also finds the lower-case "item" at 23..26, caret 27.
    run("Weitersuchen");
    EXPECT_EQ(caret(p), 27);
    EXPECT_TRUE(ds.requests().isEmpty());
    // No further match: one information message, and the request list shows it.
    run("Weitersuchen");
    ASSERT_EQ(ds.requests().size(), 1);
    EXPECT_EQ(ds.requests().first().text, QStringLiteral("Kein weiterer Suchtext gefunden"));
    EXPECT_EQ(ds.requests().first().kind, Dialogs::Kind::Information);
    // Match case set: F3 uses it.
    f->MatchCaseBox->setChecked(true);
    select(p, 0, 0);
    run("Weitersuchen");
    EXPECT_EQ(caret(p), 19);
    run("Weitersuchen");
    EXPECT_EQ(ds.requests().size(), 2);
    EXPECT_TRUE(form->searchController()->LastOptions().MatchCase);
}

TEST_F(EditSearchForm, ReplaceDialogFindReplaceAndReplaceAll)
{
    TEd_Child *p = page(QStringLiteral("aaa\r\nb a\r\n"));
    TReplaceDialog *r = partOf<TReplaceDialog>(*form, "ReplaceDialog1");
    // Searching "a" and replacing with "aa": the dialog stays open after Find, and Find selects
    // the first "a".
    r->setFindText(QStringLiteral("a"));
    r->setReplaceText(QStringLiteral("aa"));
    r->show();
    select(p, 0, 0);
    DialogScript ds;
    r->FindButton->click();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(ed(p)->selectedText(), QStringLiteral("a"));
    // Replace swaps the selected "a" for "aa", giving "aaaa"; the selection goes and the caret
    // stands after the inserted text, at 2.
    r->ReplaceButton->click();
    EXPECT_EQ(ed(p)->text(), QStringLiteral("aaaa\r\nb a\r\n"));
    EXPECT_FALSE(ed(p)->hasSelectedText());
    EXPECT_EQ(caret(p), 2);
    EXPECT_EQ(p->State(), PageState::Modified);
    // Replace all from the caret: the "a" before it stays, the inserted
    // text is not searched again.
    p->SetState(PageState::Saved);
    // Replace all from the caret at 2: the two "a" after it become four (2 + 4 = 6 characters) and
    // the one in "b a" becomes "aa"; the caret ends at 12, after that last "aa" (6 letters, CRLF
    // at 6..7, "b " at 8..9, "aa" at 10..11). The dialog closes and no message comes.
    r->ReplaceAllButton->click();
    EXPECT_EQ(ed(p)->text(), QStringLiteral("aaaaaa\r\nb aa\r\n"));
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_EQ(caret(p), 12);
    EXPECT_TRUE(ds.requests().isEmpty());
    // One undo step takes it all back.
    ed(p)->undo();
    EXPECT_EQ(ed(p)->text(), QStringLiteral("aaaa\r\nb a\r\n"));
}

TEST_F(EditSearchForm, ReplaceAllOfAByAaOnAaa)
{
    // Three "a" become six: the inserted text is never searched again, so replacing "a" by "aa"
    // ends after three replacements.
    TEd_Child *p = page(QStringLiteral("aaa"));
    select(p, 0, 0);
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->setFindText(QStringLiteral("a"));
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->setReplaceText(QStringLiteral("aa"));
    form->searchController()->ReplaceDialog1ReplaceAll();
    EXPECT_EQ(ed(p)->text(), QStringLiteral("aaaaaa"));
}

TEST_F(EditSearchForm, BigTextsOnARealPage)
{
    // Replace all of a one-character text by itself doubled on 200,000
    // lines, then the whole text upper-cased, on a page with its lexer.
    QString text;
    // Each line is "   say x<n>" with CRLF; the page gets its lexer, so both commands also run
    // under highlighting.
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("   say x%1\r\n").arg(i);
    TEd_Child *p = page(text);
    select(p, 0, 0);
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->setFindText(QStringLiteral("x"));
    partOf<TReplaceDialog>(*form, "ReplaceDialog1")->setReplaceText(QStringLiteral("xx"));
    form->searchController()->ReplaceDialog1ReplaceAll();
    EXPECT_EQ(ed(p)->text(0), QStringLiteral("   say xx0\r\n"));
    EXPECT_EQ(ed(p)->text(199999), QStringLiteral("   say xx199999\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    run("EditSelectAll1");
    run("UpperChar");
    EXPECT_EQ(ed(p)->text(199999), QStringLiteral("   SAY XX199999\r\n"));
    // Each line gains one character from "x" to "xx", and upper-casing ASCII keeps the length, so
    // the text grows by exactly 200000 characters.
    EXPECT_EQ(ed(p)->text().size(), text.size() + 200000);
}

TEST_F(EditSearchForm, QuickSearchHistoryAndFindNext)
{
    TEd_Child *p = page(QStringLiteral("alpha beta\r\nbeta gamma\r\n"));
    EXPECT_EQ(partOf<QLabel>(*form, "SuchenLabel")->objectName(), QStringLiteral("SuchenLabel"));
    select(p, 0, 0);
    DialogScript ds;
    // Eleven texts, none in the page: each search gives one message, and the history keeps ten,
    // newest first, so "w1" drops out.
    for (int i = 1; i <= 11; ++i) {
        partOf<QComboBox>(*form, "ComboBox1")->setEditText(QStringLiteral("w%1").arg(i));
        form->searchController()->ComboBox1KeyUp(Qt::Key_Return, Qt::NoModifier);
    }
    EXPECT_EQ(ds.requests().size(), 11);   // none found
    QStringList expected;
    for (int i = 11; i >= 2; --i)
        expected << QStringLiteral("w%1").arg(i);
    EXPECT_EQ(historyItems(), expected);

    ds.requests();
    partOf<QComboBox>(*form, "ComboBox1")->setEditText(QStringLiteral("beta"));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    // Enter released in the box's line edit searches the box text: "beta" is at 6..9 in "alpha
    // beta", so the caret is at 10; the history stays at ten, the oldest entry giving way.
    QApplication::sendEvent(partOf<QComboBox>(*form, "ComboBox1")->lineEdit(), &up);
    EXPECT_EQ(partOf<TFindDialog>(*form, "FindDialog1")->FindText(), QStringLiteral("beta"));
    EXPECT_EQ(caret(p), 10);
    EXPECT_EQ(historyItems().first(), QStringLiteral("beta"));
    EXPECT_EQ(historyItems().size(), 10);
    // F3 goes on with the quick-search text.
    run("Weitersuchen");
    EXPECT_EQ(caret(p), 16);
    // The same text again is added again.
    form->searchController()->ComboBox1KeyUp(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(historyItems().mid(0, 2), (QStringList{QStringLiteral("beta"), QStringLiteral("beta")}));
    // Keys typed in the box arrive at the box itself (its line edit's focus
    // goes to the box): Enter released there searches once, too.
    select(p, 0, 0);
    partOf<QComboBox>(*form, "ComboBox1")->setEditText(QStringLiteral("gamma"));
    const int before = int(historyItems().size());
    // "gamma" follows "beta " at 17..21, caret 22; the history grows by one, at most to ten.
    QKeyEvent boxUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(partOf<QComboBox>(*form, "ComboBox1"), &boxUp);
    EXPECT_EQ(partOf<TFindDialog>(*form, "FindDialog1")->FindText(), QStringLiteral("gamma"));
    EXPECT_EQ(caret(p), 22);
    EXPECT_EQ(historyItems().first(), QStringLiteral("gamma"));
    EXPECT_EQ(historyItems().size(), std::min(before + 1, 10));
    EXPECT_EQ(historyItems().at(1), QStringLiteral("beta"));
}

TEST_F(EditSearchForm, QuickSearchBoxCtrlVAndCtrlC)
{
    TEd_Child *p = page(QStringLiteral("one two\r\n"));
    select(p, 0, 0);
    DialogScript ds;
    QGuiApplication::clipboard()->setText(QStringLiteral("two"));
    // Ctrl+V puts the clipboard text into the box, the history and the find text, without
    // searching: the caret stays at 0 and no message comes.
    form->searchController()->ComboBox1KeyUp(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(partOf<QComboBox>(*form, "ComboBox1")->currentText(), QStringLiteral("two"));
    EXPECT_EQ(historyItems(), QStringList{QStringLiteral("two")});
    EXPECT_EQ(partOf<TFindDialog>(*form, "FindDialog1")->FindText(), QStringLiteral("two"));
    EXPECT_EQ(caret(p), 0);   // no search
    EXPECT_TRUE(ds.requests().isEmpty());

    // Ctrl+Shift+V is no paste of the box.
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    form->searchController()->ComboBox1KeyUp(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(partOf<QComboBox>(*form, "ComboBox1")->currentText(), QStringLiteral("two"));

    partOf<QComboBox>(*form, "ComboBox1")->setEditText(QStringLiteral("one"));
    // Ctrl+C copies the box text to the clipboard and puts it in front of the history and into the
    // find text, again without a search.
    form->searchController()->ComboBox1KeyUp(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    EXPECT_EQ(historyItems(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(partOf<TFindDialog>(*form, "FindDialog1")->FindText(), QStringLiteral("one"));
    EXPECT_EQ(caret(p), 0);
}

// --- templates ------------------------------------------------------------

TEST_F(EditSearchForm, TemplatesFillMenusListsAndInsert)
{
    // Three templates: b.txt and A.txt have a body, c.txt only its INFO line.
    dir.write(QStringLiteral("Template/b.txt"), "INFO=Item\r\nSHOT=itm\r\n[ITEMDEF i_a]\r\nNAME=a\r\n");
    dir.write(QStringLiteral("Template/A.txt"), "INFO=Char & Co\r\n[CHARDEF c_a]\r\n");
    dir.write(QStringLiteral("Template/c.txt"), "INFO=Kaputt\r\n");
    language().setQuickInsertList(QStringList{QStringLiteral("qi"), QStringLiteral("=x")});
    form->templates()->LoadTemplates();

    QMenu *popupMenu = nullptr;
    for (QAction *a : partOf<QMenu>(*form, "EditFeldPopup")->actions())
        if (a->menu() && a->text() == QStringLiteral("Script Vorlagen"))
            popupMenu = a->menu();
    ASSERT_TRUE(popupMenu);
    // Both menus list the same two items: A.txt's "Char & Co" first with Tag 0, then "Item" with
    // Tag 1; c.txt gets none. The "&" is doubled because Qt reads a single "&" in an action's text
    // as a shortcut marker.
    for (QMenu *m : {partOf<QMenu>(*form, "ScriptVorlagen1"), popupMenu}) {
        const QList<QAction *> items = m->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), QStringLiteral("Char && Co"));
        EXPECT_EQ(items[0]->property("Tag").toInt(), 0);
        EXPECT_EQ(items[1]->text(), QStringLiteral("Item"));
        EXPECT_EQ(items[1]->property("Tag").toInt(), 1);
    }
    // The Tags index this list; each entry holds the body without the INFO and SHOT lines, and a
    // third, empty entry comes last.
    EXPECT_EQ(language().TemplateTexts(), (QStringList{QStringLiteral("[CHARDEF c_a]\r\n"),
                                          QStringLiteral("[ITEMDEF i_a]\r\nNAME=a\r\n"), QString()}));
    // After the two entries set before loading come b.txt's SHOT value "itm" and each line of its
    // body with "=" in front.
    EXPECT_EQ(language().QuickInsertList(), (QStringList{QStringLiteral("qi"), QStringLiteral("=x"), QStringLiteral("itm"),
                                            QStringLiteral("=[ITEMDEF i_a]"), QStringLiteral("=NAME=a")}));
    // The template with no body is reported with its path in native separators.
    EXPECT_EQ(errLines(), QStringList{QStringLiteral("Fehler: %1 konnte nicht geladen werden.")
                                          .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("Template/c.txt"))))});
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Templates..."));

    // Inserting replaces the selection and marks the page.
    TEd_Child *p = page(QStringLiteral("x SEL y\r\n"));
    // Characters 2..5 are "SEL"; the item with Tag 1 inserts the ITEMDEF body in its place.
    select(p, 2, 5);
    partOf<QMenu>(*form, "ScriptVorlagen1")->actions()[1]->trigger();
    EXPECT_EQ(ed(p)->text(), QStringLiteral("x [ITEMDEF i_a]\r\nNAME=a\r\n y\r\n"));
    EXPECT_EQ(p->State(), PageState::Modified);
    EXPECT_TRUE(p->Caption().endsWith(QLatin1Char('*')));
    // The shared list box is left on the template folder.
    EXPECT_EQ(form->profileFileList()->Count(), 3);
}

TEST_F(EditSearchForm, TemplateFolderMissingOrEmpty)
{
    // Without a Template folder the template texts hold one empty entry, a warning names the
    // folder and the menu stays empty.
    form->templates()->LoadTemplates();
    EXPECT_EQ(language().TemplateTexts(), QStringList{QString()});
    EXPECT_EQ(errLines(), QStringList{QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!")
                                          .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("Template"))))});
    EXPECT_TRUE(partOf<QMenu>(*form, "ScriptVorlagen1")->actions().isEmpty());
    form->errorList()->clear();
    // An empty Template folder is quiet: no message, no items.
    QDir(dir.path()).mkdir(QStringLiteral("Template"));
    form->templates()->LoadTemplates();
    EXPECT_TRUE(errLines().isEmpty());
    EXPECT_TRUE(partOf<QMenu>(*form, "ScriptVorlagen1")->actions().isEmpty());
}

TEST_F(EditSearchForm, TemplateClickWithoutPageDoesNothing)
{
    language().setTemplateTexts(QStringList{QStringLiteral("x\r\n")});
    QObject sender;
    // A sender carrying a Tag, as a menu item would; with no page open the click must not make
    // one.
    sender.setProperty("Tag", 0);
    form->templates()->TempClickExecute(&sender);   // no page: nothing happens
    EXPECT_TRUE(form->Pages().isEmpty());
}

// --- colour profiles ------------------------------------------------------

class ProfileForm : public EditSearchForm
{
protected:
    void SetUp() override
    {
        EditSearchForm::SetUp();
        // Two keyword groups and one range.
        dir.write(QStringLiteral("Syntax.dat"),
                  "[KEYWORD]\r\nNAME=Sektionen\r\nCOLOR=255\r\nBOLD=1\r\nLIST=itemdef\r\n"
                  "[KEYWORD]\r\nNAME=Befehle\r\nCOLOR=16711680\r\nLIST=if,endif\r\n"
                  "[RANGE]\r\nNAME=Kommentar\r\nFROM=//\r\nTO=\r\nCOLOR=32768\r\nITALIC=1\r\n");
        // The loaded syntax must give two keyword groups and one range, which profile keys ending
        // in _0 and _1 address; group 0's colour 255 and bold are what the tests expect when no
        // profile applies.
        form->loader()->LoadSyntaxFile(dir.file(QStringLiteral("Syntax.dat")));
        ASSERT_EQ(form->highlighter()->SymbolGroupCount(), 2);
        ASSERT_EQ(form->highlighter()->RangeCount(), 1);
        // This background is what groups get once a profile is applied.
        setUpSettings()->Hintergrundfarbe = 0xFFFFFF;
    }
    void profile(int i, const QByteArray &content)
    {
        // Profile n is written as Profile/Profil_<n>.profil in the program folder.
        dir.write(QStringLiteral("Profile/Profil_%1.profil").arg(i), content);
    }
    TSynHighlighterAttributes *group(int i) { return form->highlighter()->SymbolGroup(i)->Attributes.get(); }
    TSynRange *range(int i) { return form->highlighter()->Range(i); }
};

TEST_F(ProfileForm, MissingFolderKeepsSyntaxColours)
{
    // Without a Profile folder two lines are reported, the profile box is disabled and group 0
    // keeps its colour and bold from Syntax.dat.
    setUpSettings()->Profil = 0;
    form->profiles()->LoadProfiles();
    const QString folder = QDir::toNativeSeparators(dir.file(QStringLiteral("Profile")));
    EXPECT_EQ(errLines(), (QStringList{QStringLiteral("Ordner %1 nicht gefunden!").arg(folder),
                                       QStringLiteral("Standard Werte werden benutzt")}));
    EXPECT_FALSE(language().ProfileBox().Enabled);
    EXPECT_EQ(group(0)->Foreground, 255);
    EXPECT_EQ(group(0)->Style, TFontStyles(fsBold));
}

TEST_F(ProfileForm, NamesOfTheProfilesThereAreAndProfileApplied)
{
    // Profile 0 gives group 0 colour 111 in italic, group 1 colour 222 with BOLD_1=2, and the
    // range colour 333 underlined.
    profile(0, "[INFO]\r\nNAME=Hell\r\n[KEYWORD]\r\nCOLOR_0=111\r\nITALIC_0=1\r\nCOLOR_1=222\r\nBOLD_1=2\r\n"
               "[RANGE]\r\nCOLOR_0=333\r\nUNDERLINE_0=1\r\n");
    profile(2, "[INFO]\r\nNAME=Zwei\r\n");
    setUpSettings()->Profil = 0;
    form->profiles()->LoadProfiles();
    EXPECT_TRUE(errLines().isEmpty());
    // The profiles there are, each with its number: the gap is not listed.
    EXPECT_EQ(language().ProfileBox().Items, (QStringList{QStringLiteral("Hell"), QStringLiteral("Zwei")}));
    // The numbers run beside the names, so list index 1 stands for profile 2.
    EXPECT_EQ(language().ProfileBox().Numbers, (std::vector<int>{0, 2}));
    EXPECT_EQ(language().ProfileBox().ItemIndex, 0);
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Profil Hell"));
    EXPECT_EQ(group(0)->Foreground, 111);
    EXPECT_EQ(group(0)->Style, TFontStyles(fsItalic));
    EXPECT_EQ(group(0)->Background, 0xFFFFFF);
    EXPECT_EQ(group(1)->Foreground, 222);
    EXPECT_EQ(group(1)->Style, TFontStyles(0));   // bold 2 is not bold
    EXPECT_EQ(range(0)->DefaultAttri.Foreground, 333);
    EXPECT_EQ(range(0)->DefaultAttri.Style, TFontStyles(fsUnderline));
    // The range's number attribute takes the range colour as well.
    EXPECT_EQ(range(0)->NumberAttri.Foreground, 333);
    // The shared list box is left on the profile folder.
    EXPECT_EQ(QDir(form->profileFileList()->Directory()), QDir(dir.file(QStringLiteral("Profile"))));
    EXPECT_EQ(form->profileFileList()->Count(), 2);
    EXPECT_EQ(form->profileFileList()->Mask(), QStringLiteral("*.profil"));
}

// One profile numbered 999999999: the start lists it at once (one file read,
// not one per number below it) and applies it when it is the chosen one.
TEST_F(ProfileForm, AProfileFarUpIsListedAndApplied)
{
    // A single profile with a very high number, chosen in the settings.
    profile(999999999, "[INFO]\r\nNAME=Hoch\r\n[KEYWORD]\r\nCOLOR_0=4711\r\n");
    setUpSettings()->Profil = 999999999;
    form->profiles()->LoadProfiles();
    EXPECT_TRUE(errLines().isEmpty());
    EXPECT_EQ(language().ProfileBox().Items, QStringList{QStringLiteral("Hoch")});
    EXPECT_EQ(language().ProfileBox().Numbers, std::vector<int>{999999999});
    EXPECT_EQ(language().ProfileBox().ItemIndex, 0);
    EXPECT_EQ(group(0)->Foreground, 4711);
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Profil Hoch"));
}

TEST_F(ProfileForm, NoProfileLeavesColours)
{
    profile(0, "[INFO]\r\nNAME=Hell\r\n[KEYWORD]\r\nCOLOR_0=111\r\n");
    // With -1 the profile is listed but none is chosen, and group 0 keeps 255 from Syntax.dat.
    setUpSettings()->Profil = -1;
    form->profiles()->LoadProfiles();
    EXPECT_EQ(language().ProfileBox().Items, QStringList{QStringLiteral("Hell")});
    EXPECT_EQ(language().ProfileBox().ItemIndex, -1);
    EXPECT_EQ(group(0)->Foreground, 255);
}

TEST_F(ProfileForm, NumberWithoutFileGivesBlackAndPlain)
{
    for (int i = 0; i < 3; ++i)
        profile(i, "[INFO]\r\nNAME=P\r\n[KEYWORD]\r\nCOLOR_0=111\r\n");
    // Number 5 has no file among 0..2: nothing is chosen, the label says "unbekannt", and every
    // group and the range become colour 0 and plain.
    setUpSettings()->Profil = 5;
    form->profiles()->LoadProfiles();
    EXPECT_EQ(language().ProfileBox().Items.size(), 3);
    EXPECT_EQ(language().ProfileBox().ItemIndex, -1);
    EXPECT_EQ(partOf<QLabel>(*form, "SText1")->text(), QStringLiteral("Lade Profil unbekannt"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(group(i)->Foreground, 0) << i;
        EXPECT_EQ(group(i)->Style, TFontStyles(0)) << i;
    }
    EXPECT_EQ(range(0)->DefaultAttri.Foreground, 0);
    EXPECT_EQ(range(0)->DefaultAttri.Style, TFontStyles(0));
}

TEST_F(ProfileForm, EmptyFolderIsSilent)
{
    // An empty Profile folder gives no message and no items, and the colours from Syntax.dat stay.
    QDir(dir.path()).mkdir(QStringLiteral("Profile"));
    setUpSettings()->Profil = 0;
    form->profiles()->LoadProfiles();
    EXPECT_TRUE(errLines().isEmpty());
    EXPECT_TRUE(language().ProfileBox().Items.isEmpty());
    EXPECT_EQ(group(0)->Foreground, 255);
}

TEST_F(ProfileForm, ShippedProfilesCoverTheShippedSyntax)
{
    // The folder comes from a build-time macro; without a Syntax.dat there the test is skipped.
    const QString data = QStringLiteral(PENDRAKE_SOURCE_DATA_DIR);
    if (!QFile::exists(data + QStringLiteral("/Syntax.dat")))
        GTEST_SKIP() << "no Syntax.dat shipped";
    form->loader()->LoadSyntaxFile(data + QStringLiteral("/Syntax.dat"));
    const int groups = form->highlighter()->SymbolGroupCount();
    const int ranges = form->highlighter()->RangeCount();
    const QString folder = data + QStringLiteral("/Profile");
    // At least two profiles are shipped; every number from 0 to n - 1 needs a file, a name other
    // than "unbekannt" (the label text for an unknown profile), and a COLOR_ key for each group
    // and range of the shipped syntax.
    const int n = CountProfileFiles(folder);
    ASSERT_GE(n, 2);
    for (int i = 0; i < n; ++i) {
        const QString file = ProfileFileName(folder, i);
        ASSERT_TRUE(QFile::exists(file)) << i;
        const TIniFile probe(file);
        EXPECT_NE(ReadProfileName(file), QStringLiteral("unbekannt")) << i;
        for (int g = 0; g < groups; ++g)
            EXPECT_TRUE(probe.ValueExists(QStringLiteral("KEYWORD"), QStringLiteral("COLOR_%1").arg(g))) << i << " " << g;
        for (int r = 0; r < ranges; ++r)
            EXPECT_TRUE(probe.ValueExists(QStringLiteral("RANGE"), QStringLiteral("COLOR_%1").arg(r))) << i << " " << r;
    }
}

} // namespace
