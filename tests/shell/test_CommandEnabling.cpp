/*
 * Tests ComputeCommandStates, which maps a CommandContext (pages, tabs, selection, clipboard,
 * folds, browser, jobs) to a list of command names with their enabled state. states() turns that
 * list into a hash and fails on any name given twice. Each test builds a context, mostly from
 * onePage(), and checks named commands. The rule table changes one or two fields per row to pin
 * single rules and their edges.
 */
#include "shell/CommandEnabling.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {
// QHash::insert replaces the old value, so a duplicate would silently keep the later one; the
// expectation reports it instead.
QHash<QString, bool> states(const CommandContext &c)
{
    QHash<QString, bool> h;
    for (const auto &p : ComputeCommandStates(c)) {
        EXPECT_FALSE(h.contains(p.first)) << "twice: " << p.first.toStdString();
        h.insert(p.first, p.second);
    }
    return h;
}

// Commands enabled exactly when a page is open, with no other condition.
const char *const kPageCommands[] = {
    "Save_File", "SaveAs_File", "Close_Seite", "Close_All_sides", "GotoZeile", "Auskommentieren",
    "Entkommentieren", "Suchen", "ComboBox1", "SuchenLabel", "Weitersuchen", "Ersetzen",
    "ScriptCheck", "ScriptSort", "WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1",
    "EditSelectAll1", "EditDeleteLine", "FTPSave", "HuesFormStart", "DruckVorschau", "DruckSettings", "Drucken"};
// Commands that need both a page and a text selection.
const char *const kSelectionCommands[] = {"UpperChar", "LowerChar", "FirstUpperChar", "Hex2Dec",
                                          "Dec2Hex", "EditCut1", "EditCopy1", "EditDelete1"};

// One page open, with its tab selected as tab 0 of 1; every other field keeps its default.
CommandContext onePage()
{
    CommandContext c;
    c.pageCount = 1;
    c.tabIndex = 0;
    c.tabCount = 1;
    return c;
}
} // namespace

// The default context has no page. Flags that would enable commands on a page must not do so
// without one.
TEST(CommandEnabling, NoPageDisablesEveryPageCommand)
{
    CommandContext c;
    c.artControlPresent = true;
    c.hasSelection = true;  // left over from a closed page: must not count
    c.clipboardHasText = true;
    c.canUndo = c.canRedo = true;
    const auto s = states(c);
    for (const char *n : kPageCommands)
        EXPECT_FALSE(s.value(QString::fromLatin1(n), true)) << n;
    for (const char *n : kSelectionCommands)
        EXPECT_FALSE(s.value(QString::fromLatin1(n), true)) << n;
    for (const char *n : {"ArtFormStart", "Close_all_ausser_ak_Datei", "MDI_Next", "MDI_Back", "EditPaste1",
                          "EditUndo1", "EditRedo1", "Falten", "Entfalten", "All_Falten", "All_Entfalten"})
        EXPECT_FALSE(s.value(QString::fromLatin1(n), true)) << n;
}

TEST(CommandEnabling, OnePageEnablesPageCommands)
{
    const auto s = states(onePage());
    for (const char *n : kPageCommands)
        EXPECT_TRUE(s.value(QString::fromLatin1(n), false)) << n;
    for (const char *n : kSelectionCommands)
        EXPECT_FALSE(s.value(QString::fromLatin1(n), true)) << n;
    EXPECT_FALSE(s.value(QStringLiteral("Close_all_ausser_ak_Datei"), true));
    EXPECT_FALSE(s.value(QStringLiteral("ArtFormStart"), true));
}

TEST(CommandEnabling, SelectionEnablesCaseAndConversion)
{
    CommandContext c = onePage();
    c.hasSelection = true;
    const auto s = states(c);
    for (const char *n : kSelectionCommands)
        EXPECT_TRUE(s.value(QString::fromLatin1(n), false)) << n;
}

// One rule check: the change applied on top of onePage(), and the state expected for the named
// command.
struct Row {
    const char *name;
    std::function<void(CommandContext &)> setup;
    bool enabled;
};

// The edges pinned here: MDI_Next is off only on the last tab (index 2 of 3) and MDI_Back only on
// the first. All_Falten is on at 49 folds and off at 50. FileRename depends on the browser, not on
// pages. The macro commands are off whatever the context.
TEST(CommandEnabling, RuleTable)
{
    const Row rows[] = {
        {"Close_all_ausser_ak_Datei", [](CommandContext &c) { c.pageCount = 2; }, true},
        {"Close_all_ausser_ak_Datei", [](CommandContext &c) { c.pageCount = 1; }, false},
        {"ArtFormStart", [](CommandContext &c) { c.artControlPresent = true; }, true},
        {"ArtFormStart", [](CommandContext &c) { c.artControlPresent = false; }, false},
        // Tabs: three pages, selected 0/1/2.
        {"MDI_Next", [](CommandContext &c) { c.tabCount = 3; c.tabIndex = 1; }, true},
        {"MDI_Back", [](CommandContext &c) { c.tabCount = 3; c.tabIndex = 1; }, true},
        {"MDI_Next", [](CommandContext &c) { c.tabCount = 3; c.tabIndex = 2; }, false},
        {"MDI_Back", [](CommandContext &c) { c.tabCount = 3; c.tabIndex = 0; }, false},
        {"MDI_Next", [](CommandContext &c) { c.tabCount = 3; c.tabIndex = 0; }, true},
        {"MDI_Next", [](CommandContext &c) { c.pageCount = 0; c.tabCount = 0; c.tabIndex = -1; }, false},
        // File browser.
        {"FileRename", [](CommandContext &c) { c.browserCount = 3; c.browserHasSelection = true; }, true},
        {"FileDelete", [](CommandContext &c) { c.browserCount = 3; c.browserHasSelection = false; }, false},
        {"FileDelete", [](CommandContext &c) { c.browserCount = 0; c.browserHasSelection = true; }, false},
        {"FileRename", [](CommandContext &c) { c.pageCount = 0; c.browserCount = 1; c.browserHasSelection = true; }, true},
        // Folding.
        {"Falten", [](CommandContext &c) { c.caretLineIsHeader = true; }, true},
        {"Falten", [](CommandContext &c) { c.caretLineIsHeader = true; c.caretLineFolded = true; }, false},
        {"Falten", [](CommandContext &c) { c.caretLineIsHeader = false; }, false},
        {"Entfalten", [](CommandContext &c) { c.caretLineIsHeader = true; c.caretLineFolded = true; }, true},
        {"Entfalten", [](CommandContext &c) { c.caretLineIsHeader = true; }, false},
        {"All_Entfalten", [](CommandContext &c) { c.foldCount = 1; }, true},
        {"All_Entfalten", [](CommandContext &c) { c.foldCount = 0; }, false},
        {"All_Falten", [](CommandContext &c) { c.foldCount = 49; }, true},
        {"All_Falten", [](CommandContext &c) { c.foldCount = 50; }, false},
        // Editing.
        {"EditPaste1", [](CommandContext &c) { c.clipboardHasText = true; }, true},
        {"EditPaste1", [](CommandContext &c) { c.clipboardHasText = true; c.readOnly = true; }, false},
        {"EditPaste1", [](CommandContext &c) { c.clipboardHasText = false; }, false},
        {"EditUndo1", [](CommandContext &c) { c.canUndo = true; }, true},
        {"EditUndo1", [](CommandContext &c) { c.canUndo = true; c.readOnly = true; }, false},
        {"EditRedo1", [](CommandContext &c) { c.canRedo = true; }, true},
        {"EditRedo1", [](CommandContext &c) { c.canUndo = true; }, false},
        // A running job locks the side panel and the tool bar, the check the
        // tab bar as well.
        {"Inspector", [](CommandContext &c) { c.jobLocksWindow = true; }, false},
        {"ToolBar1", [](CommandContext &c) { c.jobLocksWindow = true; }, false},
        {"MDITab1", [](CommandContext &c) { c.jobLocksWindow = true; }, true},
        {"MDITab1", [](CommandContext &c) { c.jobLocksWindow = c.jobLocksTabs = true; }, false},
        {"Inspector", [](CommandContext &) {}, true},
        {"Inspector", [](CommandContext &c) { c.pageCount = 0; }, true},
        // Macros never.
        {"MacroStart", [](CommandContext &) {}, false},
        {"MacroEnd", [](CommandContext &) {}, false},
        {"MacroPlay", [](CommandContext &) {}, false},
        {"ShowMacroList", [](CommandContext &) {}, false},
    };
    for (const Row &r : rows) {
        CommandContext c = onePage();
        r.setup(c);
        const auto s = states(c);
        // Asserted first because value() would return false for a missing name and let a row that
        // expects false pass.
        ASSERT_TRUE(s.contains(QString::fromLatin1(r.name))) << r.name;
        EXPECT_EQ(s.value(QString::fromLatin1(r.name)), r.enabled) << r.name;
    }
}
