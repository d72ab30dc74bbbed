// The section tree and the completion pop-ups on real pages of a main window.

#include "FormTest.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/Completion.h"
#include "language/SectionTree.h"
#include "language/ShortCutText.h"
#include "language/WordLists.h"
#include "shell/SidePanelController.h"
#include "base/SettingsStore.h"
#include "shell/DocumentController.h"
#include "shell/TForm1.h"
#include "shell/WineRegistry.h"
#include "uikit/KitMessageHint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The hint groups of the lines of a "Hint.dat".
THint hintsOf(const QStringList &lines)
{
    // Starts from an empty THint and lets ParseHintLines fill it from the lines.
    THint h;
    ParseHintLines(lines, h);
    return h;
}

// A main window with Objins switched on, so that opening a page fills the section tree, and with
// the tree's tab in front.
class PageLanguage : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // With Objins off, neither opening a page nor Aktualisieren fills the tree (see
        // ObjinsOffKeepsTheTreeEmpty).
        setUpSettings()->Objins = true;
        // The section tree in view ("Code Explorer"): a hidden tree is only
        // brought up to the page in front when it shows.
        part<QTabWidget>("PageControl_Inspector")->setCurrentWidget(part<QPushButton>("SpeedButton5")->parentWidget());
        // Lets queued events run so that the tree is shown before any page opens.
        settle();
    }
    TEd_Child *open(const QByteArray &bytes, const QString &name)
    {
        // Writes the bytes to a file of that name and opens it as a page. settle() lets the side
        // panel catch up with the new active page.
        TEd_Child *page = form_->documents()->OpenPath(write(name, bytes));
        settle();
        return page;
    }
    // Flattens the tree to "Root:child|child;Root:…" so that a whole tree compares as one string.
    // For example, roots Itemdef with i_a and Spawn with s_1 give "Itemdef:i_a;Spawn:s_1".
    QString tree() const
    {
        QStringList parts;
        for (int i = 0; i < part<QTreeWidget>("TreeView1")->topLevelItemCount(); ++i) {
            QTreeWidgetItem *r = part<QTreeWidget>("TreeView1")->topLevelItem(i);
            QStringList kids;
            for (int k = 0; k < r->childCount(); ++k)
                kids << r->child(k)->text(0);
            parts << r->text(0) + QLatin1Char(':') + kids.join(QLatin1Char('|'));
        }
        return parts.join(QLatin1Char(';'));
    }
    static QString lineText(TEd_Child *p, int line)
    {
        QString t = p->SynEdit1->text(line);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        return t;
    }

};

// Holds a commented-out header, a lower-case kind, a header with a second word, a header with a
// trailing comment, and [EOF].
const QByteArray kScript = "[CHARDEF c_man]\r\nID=1\r\n//[ITEMDEF i_old]\r\n[itemdef i_sword]\r\n"
                           "[DIALOG d_test TEXT]\r\n[ITEMDEF i_axe] // axe\r\n[EOF]\r\n";

} // namespace

TEST_F(PageLanguage, TreeListsSectionsByKind)
{
    ASSERT_NE(part<QPushButton>("SpeedButton5"), nullptr);
    EXPECT_EQ(part<QPushButton>("SpeedButton5")->text(), QStringLiteral("Aktualisieren"));
    // The tree sits below the button on "Code Explorer" and shows with it.
    part<QTabWidget>("PageControl_Inspector")->setCurrentWidget(part<QPushButton>("SpeedButton5")->parentWidget());
    settle();
    EXPECT_TRUE(part<QTreeWidget>("TreeView1")->isVisible());
    open(kScript, "a.scp");
    // The roots come in kind order (Itemdef, Chardef, Dialog), not file order. The commented
    // header is left out, and i_axe keeps part of its trailing comment in its name.
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_sword|i_axe] // ax;Chardef:c_man;Dialog:d_test TEXT"));
    EXPECT_EQ(form_->sidePanel()->sectionRoot(0), part<QTreeWidget>("TreeView1")->topLevelItem(0));
    EXPECT_EQ(form_->sidePanel()->sectionRoot(1), part<QTreeWidget>("TreeView1")->topLevelItem(1));
    // The argument is a kind, not a row: the Dialog root sits in row 2, yet sectionRoot(2) is
    // null.
    EXPECT_EQ(form_->sidePanel()->sectionRoot(2), nullptr);
}

TEST_F(PageLanguage, ObjinsOffKeepsTheTreeEmpty)
{
    setUpSettings()->Objins = false;
    open(kScript, "a.scp");
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    form_->sidePanel()->SpeedButton5Click();
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    // No root exists for any of the kinds 0 to 11.
    for (int kind = 0; kind < 12; ++kind)
        EXPECT_EQ(form_->sidePanel()->sectionRoot(kind), nullptr) << kind;
}

TEST_F(PageLanguage, DoubleClickJumpsToTheHeader)
{
    TEd_Child *page = open(kScript, "a.scp");
    // root and child are positions in the tree, and child -1 selects the root itself. line is the
    // expected caret line, and -1 means the caret stays at (1,1).
    struct { int root, child; int line; } cases[] = {
        {0, 0, 3},   // [Itemdef i_sword] found without regard to case
        {2, 0, 4},   // d_test TEXT
        {0, 1, -1},  // trailing text: not found, caret stays
        {1, -1, -1}, // a root node: nothing
    };
    for (const auto &c : cases) {
        // The caret is reset before each case so that a jump can be told apart from no move.
        page->SynEdit1->setCursorPosition(1, 1);
        QTreeWidgetItem *r = part<QTreeWidget>("TreeView1")->topLevelItem(c.root);
        part<QTreeWidget>("TreeView1")->setCurrentItem(c.child >= 0 ? r->child(c.child) : r);
        form_->sidePanel()->TreeView1DblClick();
        int line = 0, col = 0;
        page->SynEdit1->getCursorPosition(&line, &col);
        if (c.line >= 0) {
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(col, 0);
            // A jump puts the caret at column 0 of the header line and selects nothing.
            EXPECT_FALSE(page->SynEdit1->hasSelectedText());
        } else {
            EXPECT_EQ(line, 1);
            EXPECT_EQ(col, 1);
        }
    }
}

// The header found first may stand behind characters of several bytes: the
// caret lands on its "[" all the same.
TEST_F(PageLanguage, DoubleClickLandsOnTheHeaderBehindWideCharacters)
{
    // "// " + U+1F600 (4 bytes, two UTF-16 units) + "ä" (2 bytes) + " ".
    const QByteArray comment = "// \xF0\x9F\x98\x80\xC3\xA4 [ITEMDEF i_axe]\r\n";
    TEd_Child *page = open(comment + "[ITEMDEF i_axe]\r\nID=1\r\n", "wide.scp");
    ASSERT_GT(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    QTreeWidgetItem *r = part<QTreeWidget>("TreeView1")->topLevelItem(0);
    ASSERT_GT(r->childCount(), 0);
    page->SynEdit1->setCursorPosition(1, 1);
    part<QTreeWidget>("TreeView1")->setCurrentItem(r->child(0));
    form_->sidePanel()->TreeView1DblClick();
    // SCI_GETCURRENTPOS counts bytes. "// " is 3 bytes, the emoji 4 and "ä" 2, plus one space, so
    // "[" is at byte 10, while in UTF-16 units it would be 7.
    EXPECT_EQ(page->SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), comment.indexOf('['));
}

TEST_F(PageLanguage, ExpandedKindsAreKeptPerPage)
{
    TEd_Child *a = open(kScript, "a.scp");
    TEd_Child *b = open("[ITEMDEF i_b]\r\n", "b.scp");
    ASSERT_NE(a, b);
    part<QMdiArea>("MdiArea")->setActiveSubWindow(a);
    settle();
    // Expanding a root records the state in the active page's SectionExpanded, indexed by kind (0
    // is Itemdef here).
    part<QTreeWidget>("TreeView1")->topLevelItem(0)->setExpanded(true);   // Itemdef
    EXPECT_TRUE(a->SectionExpanded[0]);
    EXPECT_FALSE(a->SectionExpanded[1]);
    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_b"));
    // Page b's Itemdef root starts collapsed, so the expansion belongs to page a only.
    EXPECT_FALSE(part<QTreeWidget>("TreeView1")->topLevelItem(0)->isExpanded());
    part<QMdiArea>("MdiArea")->setActiveSubWindow(a);
    settle();
    EXPECT_TRUE(part<QTreeWidget>("TreeView1")->topLevelItem(0)->isExpanded());
    part<QTreeWidget>("TreeView1")->topLevelItem(0)->setExpanded(false);
    EXPECT_FALSE(a->SectionExpanded[0]);
    // a child node changes nothing
    QTreeWidgetItem *kid = part<QTreeWidget>("TreeView1")->topLevelItem(0)->child(0);
    // The handler is called directly with a child item; only root nodes change SectionExpanded.
    form_->sidePanel()->TreeView1Expanded(kid);
    EXPECT_FALSE(a->SectionExpanded[0]);
}

TEST_F(PageLanguage, RefreshShowsEditsAndClickWithoutPagesClears)
{
    TEd_Child *page = open("[ITEMDEF i_a]\r\n", "a.scp");
    page->SynEdit1->append(QStringLiteral("[SPAWN s_1]\r\n"));
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_a"));  // typing does not rebuild
    form_->sidePanel()->SpeedButton5Click();
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_a;Spawn:s_1"));
    page->close();
    settle();
    // With no page left, a click on the tree empties it and clears the section roots.
    form_->sidePanel()->TreeView1Click();
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
    EXPECT_EQ(form_->sidePanel()->sectionRoot(0), nullptr);
}

TEST_F(PageLanguage, PreferencesChangeTheShortcuts)
{
    // Starts from a known shortcut (Shift+Space) so that the switch to Ctrl+Space can be seen; the
    // AIO shortcut is kept as it is.
    language().setCompletionShortCuts(QKeySequence(Qt::SHIFT | Qt::Key_Space), language().AioShortCut());
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    setUpSettings()->ShortkeyAC = QStringLiteral("Strg+Leerzeichen");
    setUpSettings()->ShortkeyAIO = QStringLiteral("Alt+A");
    // ApplyPrefs turns the German key names from the settings into key sequences:
    // "Strg+Leerzeichen" becomes Ctrl+Space.
    page->ApplyPrefs();
    EXPECT_EQ(language().AcShortCut(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    EXPECT_EQ(language().AioShortCut(), QKeySequence(Qt::ALT | Qt::Key_A));
}

TEST_F(PageLanguage, DefnameListOnlyForDefnameGroups)
{
    language().setDefnameLists({"i_", "c_"}, {"i_sword", "c_man", "i_axe"});
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    TCompletion *c = CompletionOf(page);
    // An interval of 1 lets the completion timer fire inside the event loops below.
    c->TimerInterval = 1;
    type(page, QStringLiteral("x_"));
    // "x_" matches neither prefix, so no defname list opens.
    EXPECT_FALSE(c->RunAutoVV());
    EXPECT_EQ(c->ActiveList(), TCompletion::NoList);
    page->SetText(QString());
    type(page, QStringLiteral("NEWITEM I_"));

    // Polls up to 20 times, about 20 ms each, for the timer to open the list.
    for (int i = 0; i < 20 && c->ActiveList() == TCompletion::NoList; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(c->ActiveList(), TCompletion::DefnameList);
    // "I_" matches the prefix "i_" without regard to case. The list keeps the given order and
    // leaves out c_man.
    EXPECT_EQ(c->ShownItems(), QStringList({"i_sword", "i_axe"}));
    type(page, QStringLiteral("a"));
    key(page, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Typing "a" narrows the list to i_axe, and Return puts the name from the list in place of the
    // typed "I_a".
    EXPECT_EQ(page->Text(), QStringLiteral("NEWITEM i_axe"));
}

TEST_F(PageLanguage, WordHintShowsTheGroupsText)
{
    // One group triggered by "("; FUNC carries a text after "&", and OTHER has none.
    language().setHints(hintsOf({"[(]", "FUNC(a,b)&(Does a thing)", "OTHER(x)"}));
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    TCompletion *c = CompletionOf(page);
    ASSERT_EQ(page->HintProposals.size(), 1);
    ASSERT_EQ(c->HintLists.size(), 1);
    EXPECT_EQ(c->HintLists[0]->TriggerChars, QStringLiteral("("));
    type(page, QStringLiteral("x func("));
    EXPECT_TRUE(c->WordHintExecute(c->HintLists[0]));
    EXPECT_TRUE(c->KitMessageHint1->IsShowing());
    // The caption is the text between the parentheses, a newline, then the "&" part without its
    // parentheses; "func" matched FUNC without regard to case.
    EXPECT_EQ(c->KitMessageHint1->HintWindow()->Caption(), QStringLiteral("a,b\nDoes a thing"));
    EXPECT_EQ(c->ActiveList(), TCompletion::NoList);  // no list opens
    // Moving the caret ends the hint.
    key(page, Qt::Key_Right);
    EXPECT_FALSE(c->KitMessageHint1->IsShowing());
    type(page, QStringLiteral(" nope("));
    // "nope" is in no group, so no hint is shown.
    EXPECT_FALSE(c->WordHintExecute(c->HintLists[0]));
    EXPECT_FALSE(c->KitMessageHint1->IsShowing());

    // the timer runs the hint by itself
    c->TimerInterval = 1;
    page->SetText(QString());
    type(page, QStringLiteral("other("));
    for (int i = 0; i < 20 && !c->KitMessageHint1->IsShowing(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(c->KitMessageHint1->IsShowing());
    // OTHER(x) has no "&" part, so the caption is only the argument text.
    EXPECT_EQ(c->KitMessageHint1->HintWindow()->Caption(), QStringLiteral("x"));
}

TEST_F(PageLanguage, WordHintShowsBeneathTheCaretWhileTypingGoesOn)
{
    language().setHints(hintsOf({"[(]", "FUNC(a,b)&(Does a thing)"}));
    TriggerCommand(*form_, "Neue_Seite");
    TEd_Child *page = form_->ActiveChild();
    TCompletion *c = CompletionOf(page);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->KitMessageHint1->objectName(), QStringLiteral("KitMessageHint1"));
    EXPECT_EQ(c->KitMessageHint1->Style(), hsRect);
    EXPECT_EQ(c->KitMessageHint1->Position(), hpBelowRight);
    c->TimerInterval = 1;
    type(page, QStringLiteral("x func("));
    // Polls up to 50 times, about 20 ms each, for the timer to show the hint.
    for (int i = 0; i < 50 && !c->KitMessageHint1->IsShowing(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(c->KitMessageHint1->IsShowing());
    TKitShapeHintWindow *w = c->KitMessageHint1->HintWindow();
    EXPECT_TRUE(w->isVisible());
    // The hint window holds the capture while it shows; the end of the test checks that typing
    // still reaches the page.
    EXPECT_TRUE(w->HasCapture());
    EXPECT_EQ(w->Caption(), QStringLiteral("a,b\nDoes a thing"));

    // Below right of the caret's foot.
    QsciScintilla *ed = page->SynEdit1;
    const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(ed->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(ed->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int h = int(ed->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // The caret's foot is its x and y plus one text line's height, mapped from the viewport to the
    // screen; the window sits 6 px right of it and 1 px below.
    const QPoint foot = ed->viewport()->mapToGlobal(QPoint(x, y + h));
    EXPECT_EQ(w->ShownPosition(), hpBelowRight);
    EXPECT_EQ(w->pos(), foot + QPoint(6, 1));

    // The next characters still reach the page; the first of them ends the hint.
    type(page, QStringLiteral("1,2)"));
    EXPECT_EQ(page->Text(), QStringLiteral("x func(1,2)"));
    EXPECT_FALSE(c->KitMessageHint1->IsShowing());
}

TEST_F(PageLanguage, NoHintGroupsNoHintLists)
{
    // An empty THint leaves a new page without hint proposals.
    language().setHints(THint());
    TriggerCommand(*form_, "Neue_Seite");
    EXPECT_TRUE(form_->ActiveChild()->HintProposals.isEmpty());
    language().setHints(hintsOf({"[(]", "A(x)", "[<]", "B<y>", "[{]", "C{z}"}));
    TriggerCommand(*form_, "Neue_Seite");
    TCompletion *c = CompletionOf(form_->ActiveChild());
    ASSERT_EQ(c->HintLists.size(), 3);
    // Each group becomes a hint list in order, and its Tag is its index, so the third group has
    // Tag 2 and trigger "{".
    EXPECT_EQ(c->HintLists[2]->TriggerChars, QStringLiteral("{"));
    EXPECT_EQ(c->HintLists[2]->Tag, 2);
}

// The tree is built once per state of a page's text: switching pages puts
// a page's own nodes back while its text is unchanged, and builds them anew
// after an edit; a page that closes takes its nodes along.
TEST_F(PageLanguage, TreeIsBuiltOncePerStateOfTheText)
{
    TEd_Child *a = open(kScript, "a.scp");
    TEd_Child *b = open("[ITEMDEF i_b]\r\n", "b.scp");
    part<QMdiArea>("MdiArea")->setActiveSubWindow(a);
    settle();
    // Pointers are kept to check, after switching back, that the very same items return.
    QTreeWidgetItem *rootA = part<QTreeWidget>("TreeView1")->topLevelItem(0);
    QTreeWidgetItem *kidA = rootA->child(0);
    const QString shownA = tree();

    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_b"));
    part<QMdiArea>("MdiArea")->setActiveSubWindow(a);
    settle();
    // Item identity, not only text: the nodes were put back without being rebuilt.
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItem(0), rootA);   // the same nodes, not rebuilt
    EXPECT_EQ(part<QTreeWidget>("TreeView1")->topLevelItem(0)->child(0), kidA);
    EXPECT_EQ(form_->sidePanel()->sectionRoot(0), rootA);
    EXPECT_EQ(tree(), shownA);

    // An edit: the next activation shows the text as it is now.
    a->SynEdit1->append(QStringLiteral("[SPAWN s_new]\r\n"));
    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    part<QMdiArea>("MdiArea")->setActiveSubWindow(a);
    settle();
    // After the edit, switching away and back rebuilds the tree, which now has the new Spawn root.
    EXPECT_EQ(tree(), shownA + QStringLiteral(";Spawn:s_new"));

    // Going back to the old text is a change of its own: built again.
    a->SetText(QString::fromUtf8(kScript));
    form_->sidePanel()->SpeedButton5Click();
    EXPECT_EQ(tree(), shownA);

    // Closing page a takes its nodes along, and b's tree shows on its own.
    a->close();
    settle();
    part<QMdiArea>("MdiArea")->setActiveSubWindow(b);
    settle();
    EXPECT_EQ(tree(), QStringLiteral("Itemdef:i_b"));
}
