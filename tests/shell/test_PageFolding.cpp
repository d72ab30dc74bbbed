// Folding and gutter marks on real pages of a main window: saving folded
// pages byte for byte, the refusal when a fold can't be placed, the page for
// lost folds, the commands and their enabling, and the error list.  The
// page's own folds and glyphs: tests/editor/test_PageFoldMarks.cpp.

#include "FoldPages.h"
#include "FormTest.h"

#include "editor/BracketBalance.h"
#include "editor/FoldEngine.h"
#include "editor/FoldModel.h"
#include "editor/GutterMarks.h"
#include "editor/PageFolding.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/SettingsStore.h"
#include "shell/TForm1.h"
#include "shell/CommandController.h"
#include "shell/WineRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class PageFolding : public FoldPages<FormTest>
{
protected:
    bool enabled(const char *action)
    {
        form_->commands()->updateActions();
        QAction *a = form_->action(QString::fromLatin1(action));
        return a && a->isEnabled();
    }
};

const QByteArray kScript =
    "// header comment\r\n"
    "[ITEMDEF i_sword]  \t\r\n"
    "ID=0x0f5e\r\n"
    "NAME=sword\r\n"
    "[ITEMDEF i_sword]\r\n"
    "ID=0x0f5f\r\n"
    " [ITEMDEF indented]\r\n"
    "[CHARDEF c_man] // a man\r\n"
    "ID=0x190\r\n"
    "\r\n"
    "[EOF]\r\n";

} // namespace

TEST_F(PageFolding, ActionsExistWithTheirCaptions)
{
    const char *names[] = {"Falten", "Entfalten", "All_Falten", "All_Entfalten"};
    for (const char *n : names)
        ExpectActionAsInTable(*form_, n);
    // no page: all four are off
    for (const char *n : names)
        EXPECT_FALSE(enabled(n)) << n;
    EXPECT_EQ(::FirstLineOf(QStringLiteral("[A]\rx")), QStringLiteral("[A]"));
    EXPECT_EQ(::FirstLineOf(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(PageFolding, FoldSaveReopenGivesTheFullText)
{
    TEd_Child *page = open(kScript);
    ASSERT_NE(page, nullptr);
    caret(page, 4);  // the second i_sword
    EXPECT_TRUE(enabled("Falten"));
    EXPECT_FALSE(enabled("Entfalten"));
    TriggerCommand(*form_, "Falten");
    EXPECT_EQ(page->FoldCount(), 1);
    EXPECT_EQ(form_->StatusPanelText(2), QStringLiteral("Gefaltet:1"));
    EXPECT_EQ(page->State(), PageState::Saved);  // folding does not mark the page modified
    EXPECT_TRUE(enabled("Entfalten"));
    EXPECT_TRUE(enabled("All_Entfalten"));
    caret(page, 1);  // the first i_sword with the same text: not folded
    EXPECT_TRUE(enabled("Falten"));
    EXPECT_FALSE(enabled("Entfalten"));
    TriggerCommand(*form_, "All_Falten");
    // the indented header went with the body of the second i_sword; [EOF]
    // is never folded
    EXPECT_EQ(page->FoldCount(), 3);
    EXPECT_EQ(page->SynEdit1->lines(), 6);

    // Edit around the folds, then save: everything is written in place.
    page->SynEdit1->insertAt(QStringLiteral("// new first line\r\n"), 0, 0);
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    const QByteArray expected = "// new first line\r\n" + kScript;
    EXPECT_EQ(read(file_), expected);
    EXPECT_EQ(page->FoldCount(), 3);  // the page keeps its folds
    EXPECT_EQ(page->State(), PageState::Saved);

    TriggerCommand(*form_, "All_Entfalten");
    EXPECT_EQ(page->FoldCount(), 0);
    EXPECT_EQ(page->SynEdit1->bytes(), expected);
    EXPECT_TRUE(form_->Pages().size() == 1);
}

TEST_F(PageFolding, EditedFoldedHeaderRefusesTheSaveAndKeepsTheFile)
{
    TEd_Child *page = open(kScript);
    page->FoldAt(5);
    page->FoldAt(2);
    // rename the folded header on line 2
    page->SynEdit1->setSelection(1, 9, 1, 16);
    page->SynEdit1->replaceSelectedText(QStringLiteral("i_axe"));
    page->MarkModified();
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(file_), kScript);
    ASSERT_FALSE(dialogs_.requests().isEmpty());
    EXPECT_EQ(dialogs_.requests().last().kind, Dialogs::Kind::Warning);
    EXPECT_EQ(dialogs_.requests().last().text, SaveRefusedWarning());
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_EQ(page->FoldCount(), 2);
    EXPECT_FALSE(page->SaveUnfolded(file_ + ".copy"));
    EXPECT_FALSE(QFile::exists(file_ + ".copy"));

    // "Alles Entfalten": the lost block goes to a new page "unbekannt".
    const int before = int(form_->Pages().size());
    TriggerCommand(*form_, "All_Entfalten");
    settle();
    EXPECT_EQ(dialogs_.requests().last().text, FoldsLostWarning());
    EXPECT_EQ(page->FoldCount(), 0);
    ASSERT_EQ(int(form_->Pages().size()), before + 1);
    TEd_Child *lost = form_->Pages().last();
    EXPECT_EQ(lost->FileName(), QStringLiteral("unbekannt.scp"));
    EXPECT_EQ(lost->Origin(), PageOrigin::File);
    const QStringList want = {"[ITEMDEF i_sword]", "ID=0x0f5e", "NAME=sword", "", "<--------->Cut<--------->", ""};
    QStringList got = lost->Lines();
    while (got.size() > want.size() && got.last().isEmpty())
        got.removeLast();
    EXPECT_EQ(got, want);
    // the other fold went back behind its own header (the second i_sword)
    EXPECT_TRUE(page->Text().contains(QStringLiteral("[ITEMDEF i_axe]  \t\r\n[ITEMDEF i_sword]\r\nID=0x0f5f\r\n")));
}

TEST_F(PageFolding, LostBlockPageIsReindented)
{
    TEd_Child *page = open("[FUNCTION f]\nIF 1\nSAY x\nENDIF\n");
    page->FoldAt(1);
    page->SynEdit1->setSelection(0, 0, 0, 12);
    page->SynEdit1->replaceSelectedText(QStringLiteral("[FUNCTION g]"));
    TriggerCommand(*form_, "All_Entfalten");
    settle();
    TEd_Child *lost = form_->Pages().last();
    ASSERT_NE(lost, page);
    const QStringList l = lost->Lines();
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[0], QStringLiteral("[FUNCTION f]"));
    EXPECT_EQ(l[1], QStringLiteral("IF 1"));
    EXPECT_EQ(l[2], QStringLiteral("    SAY x"));
    EXPECT_EQ(l[3], QStringLiteral("ENDIF"));
    EXPECT_TRUE(l.contains(QStringLiteral("<--------->Cut<--------->")));
}

TEST_F(PageFolding, FiftyFoldsAndTheHint)
{
    QByteArray text;
    for (int i = 0; i < 51; ++i)
        text += "[ITEMDEF i_" + QByteArray::number(i) + "]\nID=1\n";
    TEd_Child *page = open(text);
    part<QListWidget>("ErrLog")->clear();
    TriggerCommand(*form_, "All_Falten");
    EXPECT_EQ(page->FoldCount(), 50);
    ASSERT_GE(part<QListWidget>("ErrLog")->count(), 1);
    EXPECT_EQ(part<QListWidget>("ErrLog")->item(part<QListWidget>("ErrLog")->count() - 1)->text(),
              QString::fromUtf8("Hinweis: falten ist auf maximal 50 pro Seite beschränkt."));
    EXPECT_FALSE(enabled("All_Falten"));
    caret(page, 50);
    EXPECT_TRUE(enabled("Falten"));  // enabled, but does nothing
    TriggerCommand(*form_, "Falten");
    EXPECT_EQ(page->FoldCount(), 50);
    page->MarkModified();
    ASSERT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(read(file_), text);
}

TEST_F(PageFolding, GuardedStepsReportToTheErrorList)
{
    TEd_Child *page = open("[ITEMDEF a]\n");
    TGutterMarks *g = GutterOf(page);
    struct { int step; TGutterMarks::When when; const char *text; } cases[] = {
        {2, TGutterMarks::When::KeyUp, "Fehler beim erkennen der Defnames (KeyUp)"},
        {3, TGutterMarks::When::KeyUp, "Fehler beim erkennen von Falten (KeyUp)"},
        {4, TGutterMarks::When::KeyUp, "Fehler bei Auswertung der Klammerpaare (KeyUp)"},
        {2, TGutterMarks::When::Painting, "Fehler beim erkennen der Defnames (Gutter)"},
        {3, TGutterMarks::When::Painting, "Fehler beim erkennen der Falten (Gutter)"},
        {4, TGutterMarks::When::Painting, "Fehler beim erkennen der Klammerpaare (Gutter)"},
    };
    for (const auto &c : cases) {
        part<QListWidget>("ErrLog")->clear();
        g->stepProbe = [&](int step) {
            if (step == c.step)
                throw 1;
        };
        g->MarkLine(0, c.when);
        g->stepProbe = nullptr;
        ASSERT_EQ(part<QListWidget>("ErrLog")->count(), 1) << c.text;
        EXPECT_EQ(part<QListWidget>("ErrLog")->item(0)->text(), QString::fromLatin1(c.text));
    }
}

// A line worked out to need no glyph is not worked out again on every
// repaint - but it is as soon as its text changes, whichever way: typed,
// pasted or replaced from outside.
TEST_F(PageFolding, LinesWithoutGlyphAreWorkedOutAgainOnlyWhenTheyChange)
{
    TEd_Child *page = open("x=1\r\ny=2\r\nz=3\r\n");
    page->showMaximized();
    settle();
    page->SynEdit1->repaint();
    settle();
    TGutterMarks *g = GutterOf(page);
    auto checked = [&](int line0) {
        return (unsigned(page->SynEdit1->markersAtLine(line0)) >> TGutterMarks::CheckedMarker) & 1u;
    };
    EXPECT_EQ(g->GlyphAt(1), GlyphNone);
    EXPECT_TRUE(checked(1));

    // Line 2 becomes a header without a key: it is worked out again before
    // the next paint (its old marks stay until then).
    const long start = page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1ul);
    page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, start + 3);
    page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, 11ul, "[ITEMDEF b]");
    page->SynEdit1->repaint();
    settle();
    EXPECT_EQ(g->GlyphAt(1), GlyphSection);

    // Lines put in at the start of a line: the old line moved down is looked
    // at again as well as the new ones.
    page->SynEdit1->setCursorPosition(2, 0);
    page->SynEdit1->insert(QStringLiteral("(\r\n[SPAWN s]\r\n"));
    EXPECT_FALSE(checked(2));
    EXPECT_FALSE(checked(4));
    page->SynEdit1->repaint();
    settle();
    EXPECT_EQ(g->GlyphAt(2), GlyphUnbalanced);
    EXPECT_EQ(g->GlyphAt(3), GlyphSection);
    EXPECT_EQ(g->GlyphAt(4), GlyphNone);
    EXPECT_TRUE(checked(4));
}

// "Alles Entfalten" gives every header its section glyph back.  Folding takes
// the body lines out, and the editor merges the markers of deleted lines into
// the header; a header whose body (more than three lines, all looked at while
// painting) had been marked "no glyph" kept one such marker and stayed
// without its glyph until the file was opened again.
TEST_F(PageFolding, UnfoldAllGivesEveryHeaderItsGlyphBack)
{
    const QByteArray text = "[DEFNAME d_a]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\n\r\n"
                            "[ITEMDEF i_b]\r\nID=1\r\n\r\n"
                            "[DEFNAME d_c]\r\nC=3\r\n[EOF]\r\n";
    TEd_Child *page = open(text);
    page->showMaximized();
    TGutterMarks *g = GutterOf(page);
    auto paint = [&] {
        page->SynEdit1->repaint();
        settle();
    };
    paint();
    const QList<int> headers = {0, 7, 10};
    for (int line : headers)
        ASSERT_EQ(g->GlyphAt(line), GlyphSection) << line;

    for (int round = 0; round < 2; ++round) {
        form_->commands()->updateActions();
        form_->action(QStringLiteral("All_Falten"))->trigger();
        paint();
        for (int line : {0, 1, 2})
            EXPECT_EQ(g->GlyphAt(line), GlyphFolded) << line;
        form_->commands()->updateActions();
        form_->action(QStringLiteral("All_Entfalten"))->trigger();
        paint();
        for (int line = 0; line < page->SynEdit1->lines(); ++line)
            EXPECT_EQ(g->GlyphAt(line), headers.contains(line) ? GlyphSection : GlyphNone) << round << ' ' << line;
    }
    EXPECT_EQ(page->Text(), QString::fromLatin1(text));
}
