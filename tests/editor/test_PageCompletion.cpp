// The completion lists of a page without the main window: templates on
// their shortcut and the all-in-one list.

#include "PageFixture.h"

#include "editor/Completion.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "language/ShortCutText.h"
#include "language/WordLists.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

class PageCompletion : public PageTest
{
protected:
};

} // namespace

TEST_F(PageCompletion, TemplateAutoCompletionOnItsShortcut)
{
    // Entries after the shortcut "ife" that begin with "=" are the template's lines; the expected
    // text shows them inserted without the "=", joined by CRLF, in place of the shortcut word.
    language().setQuickInsertList({"ife", "=IF <ARGN>", "=ENDIF"});
    // Shift+Space opens templates; the empty second sequence leaves the all-in-one list without a
    // key.
    language().setCompletionShortCuts(QKeySequence(Qt::SHIFT | Qt::Key_Space), QKeySequence());
    TEd_Child *page = newPage(QStringLiteral("unbekannt.scp"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("x ife"));
    // The event carries the text " ", so a press the shortcut did not take would type a blank; the
    // second check shows none appears.
    key(page, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    EXPECT_EQ(page->Text(), QStringLiteral("x IF <ARGN>\r\nENDIF"));
    // a word that is no shortcut: nothing happens (and no blank is typed)
    type(page, QStringLiteral(" if"));
    key(page, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    EXPECT_EQ(page->Text(), QStringLiteral("x IF <ARGN>\r\nENDIF if"));
}

TEST_F(PageCompletion, KeypadShortcutFiresOnlyFromTheKeypad)
{
    language().setQuickInsertList({"ife", "=IF <ARGN>"});
    language().setCompletionShortCuts(ShortCutToKeySequence(TextToShortCut(QStringLiteral("Strg+Num 1"))),
                                      QKeySequence());
    TEd_Child *page = newPage(QStringLiteral("unbekannt.scp"));
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("ife"));
    // Ctrl with the 1 of the main row is another key
    key(page, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(page->Text(), QStringLiteral("ife"));
    // Only with KeypadModifier does Ctrl+1 match "Strg+Num 1", so only this press expands "ife".
    key(page, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(page->Text(), QStringLiteral("IF <ARGN>"));
}

TEST_F(PageCompletion, AllInOneListShowsKeysInsertsValues)
{
    // The first list holds what is inserted, the second what is shown: "NAME=<SRC.NAME>" appears
    // as "NAME", "NEWITEM i_" as "NEWITEM".
    language().setAllInOneLists({"NAME=<SRC.NAME>", "NEWITEM i_", "ID=0"}, {"NAME", "NEWITEM", "ID"});
    language().setCompletionShortCuts(QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    TEd_Child *page = newPage(QStringLiteral("unbekannt.scp"));
    TCompletion *c = CompletionOf(page);
    ASSERT_NE(c, nullptr);
    // Typing "SRC." opens the all-in-one list by itself, with every key shown and no shortcut
    // pressed.
    type(page, QStringLiteral("SRC."));
    settle();
    EXPECT_EQ(c->ActiveList(), TCompletion::AllInOneList);
    EXPECT_EQ(c->ShownItems(), language().AllInOneDisplayList());
    type(page, QStringLiteral("NE"));
    // "NE" leaves "NEWITEM" as the only match; Return inserts its value in place of the typed
    // "NE", and this counts as an edit.
    key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(page->Text(), QStringLiteral("SRC.NEWITEM i_"));
    EXPECT_EQ(page->State(), PageState::Modified);

    // the shortcut offers the keys that begin with the word before the caret
    page->SetText(QString());
    type(page, QStringLiteral("x n"));
    key(page, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(c->ActiveList(), TCompletion::AllInOneList);
    EXPECT_EQ(c->ShownItems(), QStringList({"NAME", "NEWITEM"}));
    // The match ignores case: "n" keeps "NAME" and "NEWITEM"; Tab takes the first and replaces "n"
    // with its whole value.
    key(page, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(page->Text(), QStringLiteral("x NAME=<SRC.NAME>"));
}
