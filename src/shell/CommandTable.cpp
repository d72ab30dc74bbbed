/*
 * Builds the main window's command table, where each row ties an action name, caption, shortcut,
 * hint, icon and menu places to an enabling rule over a CommandContext and a handler over
 * TCommandOwners. The rules are plain functions of the context. The handlers come from small
 * factories (on, onPage, onEditor, showDialog) that look up the owning part of the window each
 * time they run and do nothing when it is missing. The command table, the menu slots and the
 * widget rules are each built on first use and kept in function-local statics. CheckCommandTable
 * tests all three against a caller's existence test.
 */
#include "shell/CommandTable.h"

#include "editor/EditorOps.h"
#include "editor/FoldModel.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextTransforms.h"
#include "ftp/TFTPForm.h"
#include "language/LanguageService.h"
#include "language/SynUniSyn.h"
#include "pickers/THuesForm.h"
#include "pickers/TUOArtForm.h"
#include "prefs/TPrefsscreen.h"
#include "shell/DialogWindows.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/FoldJobController.h"
#include "shell/InfoScreen.h"
#include "shell/PrintController.h"
#include "shell/TPrintForm.h"
#include "shell/SearchController.h"
#include "shell/SidePanelController.h"
#include "shell/StatusBarController.h"
#include "shell/WindowLayoutController.h"

#include <QSet>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

#include <type_traits>

namespace {

using M = TMenuId;
using C = CommandContext;
using K = QKeySequence;

// --- the rules ---------------------------------------------------------------

bool page(const C &c) { return c.pageCount > 0; }
// A selection counts only on an existing page, so a stale hasSelection with no pages left still
// disables the row.
bool selection(const C &c) { return page(c) && c.hasSelection; }
// With a single page there is no other page for "Alles außer aktuelle Seite" to close, so it needs
// at least two.
bool twoPages(const C &c) { return c.pageCount >= 2; }
// Keeps a row present but always disabled; the macro rows use it with a null handler.
bool never(const C &) { return false; }
// The art picker needs both an open page and the art control; either one alone is not enough.
bool artPicker(const C &c) { return page(c) && c.artControlPresent; }
// Tab navigation: with no page the index is -1 and the count 0.
bool nextTab(const C &c) { return c.tabIndex != c.tabCount - 1; }
// Worked case: with 3 tabs and index 2, nextTab is false and previousTab true. With no page (index
// -1), both are false.
bool previousTab(const C &c) { return c.tabIndex > 0; }
// Both the selection flag and a nonzero count are needed, so an empty browser with a leftover flag
// stays disabled.
bool browserFile(const C &c) { return c.browserHasSelection && c.browserCount > 0; }
// The caret line decides about "Falten" and "Entfalten": a line is folded
// when a fold hangs on that very line.
bool foldable(const C &c) { return page(c) && c.caretLineIsHeader && !c.caretLineFolded; }
// Unlike foldable, this does not need the caret line to be a header: any fold on that line is
// enough.
bool folded(const C &c) { return page(c) && c.caretLineFolded; }
// At least one fold must exist anywhere on the page.
bool anyFold(const C &c) { return page(c) && c.foldCount >= 1; }
// FoldAll is offered only while the fold count is still below MaxFolds.
bool foldRoom(const C &c) { return page(c) && c.foldCount < MaxFolds; }
// Paste, undo and redo change text, so a read-only page disables them; copy only needs a selection
// and stays usable there.
bool canPaste(const C &c) { return page(c) && !c.readOnly && c.clipboardHasText; }
bool canUndo(const C &c) { return page(c) && !c.readOnly && c.canUndo; }
bool canRedo(const C &c) { return page(c) && !c.readOnly && c.canRedo; }
// Used by WidgetRules, not by command rows: a running job disables the side panel and the tool
// bar.
bool windowFree(const C &c) { return !c.jobLocksWindow; }
// Same for the tab bar, with its own lock flag.
bool tabsFree(const C &c) { return !c.jobLocksTabs; }

// --- the handlers ----------------------------------------------------------------

TEd_Child *activePage(const TCommandOwners &o)
{
    // With no document controller there is no active page, so every page handler becomes a no-op.
    return o.documents ? o.documents->ActiveChild() : nullptr;
}

// The part of the window that owns a method (for a page's method, the
// active page).
template <class Owner> Owner *ownerOf(const TCommandOwners &o)
{
    // The branch is chosen at compile time; an owner type not listed here fails the static_assert
    // when the table is built. The dialog owners go through the dialogs pointer, and a destroyed
    // dialog's QPointer gives null.
    if constexpr (std::is_same_v<Owner, TEd_Child>)
        return activePage(o);
    else if constexpr (std::is_same_v<Owner, TDocumentController>)
        return o.documents;
    else if constexpr (std::is_same_v<Owner, TSearchController>)
        return o.search;
    else if constexpr (std::is_same_v<Owner, TFoldJobController>)
        return o.foldJobs;
    else if constexpr (std::is_same_v<Owner, TWindowLayoutController>)
        return o.layout;
    else if constexpr (std::is_same_v<Owner, TSidePanelController>)
        return o.sidePanel;
    else if constexpr (std::is_same_v<Owner, TErrorListController>)
        return o.errors;
    else if constexpr (std::is_same_v<Owner, TStatusBarController>)
        return o.statusBar;
    else if constexpr (std::is_same_v<Owner, TPrintController>)
        return o.print;
    else if constexpr (std::is_same_v<Owner, TPrefsscreen>)
        return o.dialogs ? o.dialogs->Prefsscreen.data() : nullptr;
    else if constexpr (std::is_same_v<Owner, TFTPForm>)
        return o.dialogs ? o.dialogs->FTPForm.data() : nullptr;
    else
        static_assert(std::is_void_v<Owner>, "no part of the window owns this method");
}

// The command runs the method on the part of the window that owns it (what
// it returns is not looked at); nothing without that part.
template <class Owner, class Result> TCommandHandler on(Result (Owner::*method)())
{
    // Only the member pointer is captured. The owner is looked up again on every run, so the
    // handler never keeps a page that has been closed.
    return [method](const TCommandOwners &o) {
        // A missing owner means no effect. The result is discarded, so methods returning any type
        // fit.
        if (Owner *owner = ownerOf<Owner>(o))
            (owner->*method)();
    };
}

// The command runs on the active page; nothing without one.
TCommandHandler onPage(void (*work)(TEd_Child &page))
{
    // `work` is a plain function pointer, so only captureless lambdas can be passed, as the
    // comment and number rows do.
    return [work](const TCommandOwners &o) {
        if (TEd_Child *page = activePage(o))
            work(*page);
    };
}

// A change of the page's text by a command: none on a read-only editor, and
// like any other edit it marks the page modified, so that closing asks.
template <class Op> void changeText(TEd_Child &page, Op op)
{
    QsciScintilla *e = page.SynEdit1;
    // No editor or a read-only editor: op is not run and the page is not marked.
    if (!e || e->isReadOnly())
        return;
    op(*e);
    // Marked after every op that ran, including one that changed nothing (for instance undo with
    // an empty history).
    page.MarkModified();
}

// Clipboard, select all, undo and redo act on the active page's editor only
// while the editor may (no find or replace dialog, no other modal dialog,
// the quick-search box without the focus).
enum class Edit { Reads, Changes };
// `kind` decides whether changeText's read-only guard and modified mark apply.
TCommandHandler onEditor(void (*op)(QsciScintilla &editor), Edit kind)
{
    return [op, kind](const TCommandOwners &o) {
        TEd_Child *page = activePage(o);
        QsciScintilla *e = page ? page->SynEdit1 : nullptr;
        // A missing search controller does not block; only an existing one that refuses does.
        if (!e || (o.search && !o.search->EditorMayAct()))
            return;
        // Reads ops (copy, select all) run on read-only editors too and never mark the page
        // modified.
        if (kind == Edit::Reads)
            op(*e);
        else
            changeText(*page, op);
    };
}

// "Zeile löschen": the caret line goes, and with it every gutter mark of the
// page (they come back as the lines are painted).
void deleteLine(TEd_Child &page)
{
    // EditorOps receives the editor by pointer; changeText has already made sure it exists and is
    // writable.
    changeText(page, [](QsciScintilla &e) { EditorOps::deleteLine(&e); });
}

void comment(TEd_Child &page, bool doComment)
{
    // A page reporting zero lines is left untouched and not marked modified.
    if (page.LineCount() >= 1)
        changeText(page, [doComment](QsciScintilla &e) { EditorOps::commentLines(&e, doComment); });
}

// A converted number is an edit: the page's document becomes modified, so
// that closing it asks to save.  A selection that is no number stays as it
// is.
void convertNumber(TEd_Child &page, bool (*convert)(const QString &, QString &))
{
    EditorOps::replaceSelectionIf(page.SynEdit1, convert);
}

// A dialog of the window shown modally.
template <class Dialog> TCommandHandler showDialog(QPointer<Dialog> TDialogWindows::*which)
{
    // The member pointer picks which QPointer field of TDialogWindows to show, so one factory
    // serves every dialog row.
    return [which](const TCommandOwners &o) {
        // exec() blocks in the dialog's own event loop until it closes; with no dialog list or a
        // destroyed dialog nothing happens.
        if (Dialog *d = o.dialogs ? (o.dialogs->*which).data() : nullptr)
            d->exec();
    };
}

// "Beenden": the window is asked to close (its close query follows).
void closeWindow(const TCommandOwners &o)
{
    // The QPointer is null once the window widget is destroyed.
    if (o.window)
        o.window->close();
}

// "Speichere auf FTP": the FTP dialog sends the active page.
void ftpSave(const TCommandOwners &o)
{
    // Both the FTP dialog and an active page must exist; the if-initializer keeps `d` local to the
    // test.
    if (TFTPForm *d = o.dialogs ? o.dialogs->FTPForm.data() : nullptr; d && activePage(o))
        d->FTPSaveExecute();
}

// "Druckvorschau": the preview dialog shows the active page's printout.
void printPreview(const TCommandOwners &o)
{
    // A missing dialog list or print form is passed on as null; DruckVorschauExecute gets it
    // either way.
    if (o.print)
        o.print->DruckVorschauExecute(o.dialogs ? o.dialogs->PrintForm.data() : nullptr);
}

// "Hilfe" > "Info": the info window, its scrolling text rebuilt at every
// showing from the highlighter as it is now.
void showInfoScreen(const TCommandOwners &o)
{
    TInfoScreen *info = o.dialogs ? o.dialogs->InfoScreen.data() : nullptr;
    // The info text needs the dialog, the language service and a current highlighter; if any is
    // missing, the window is not shown.
    if (!info || !o.language || !o.language->highlighter())
        return;
    // The lines come from the highlighter's Info at this moment, so a change of highlighter shows
    // on the next opening.
    info->ShowScrolling(InfoScrollLines(o.language->highlighter()->Info));
}

// --- the commands --------------------------------------------------------------

std::vector<TCommand> makeTable()
{
    // A default-constructed, empty sequence shared by all rows without a shortcut.
    const K none;
    // Positions interleave with MenuSlots. For example, Datei has 300, 310 and 320, then the "-"
    // slot at 330, then 340 to 360, which puts a separator inside the 300 group. Rows with empty
    // places ({}) exist only as actions, and rows with a null handler do nothing when triggered.
    return {
        // Documents.
        {"Neue_Seite", "Neue Seite", K(Qt::CTRL | Qt::Key_N), "Neue Seite", "document-new",
         {{M::Datei, 100}, {M::ToolBar, 100}}, nullptr, on(&TDocumentController::Neue_SeiteExecute)},
        {"Open_File", "Öffnen", K(Qt::CTRL | Qt::Key_L), "Datei öffnen", "document-open",
         {{M::Datei, 110}, {M::ToolBar, 110}}, nullptr, on(&TDocumentController::Open_FileExecute)},
        {"FTPOpen", "Öffnen vom FTP", none, "Datei vom FTP laden", "",
         {{M::Datei, 115}}, nullptr, on(&TFTPForm::FTPOpenExecute)},
        {"Save_File", "Speichern", K(Qt::CTRL | Qt::Key_S), "Datei Speichern", "document-save",
         {{M::Datei, 200}, {M::ToolBar, 120}, {M::TabPopup, 100}}, page, on(&TDocumentController::Save_FileExecute)},
        {"SaveAs_File", "Speichern unter...", none, "", "",
         {{M::Datei, 210}, {M::TabPopup, 110}}, page, on(&TDocumentController::SaveAs_FileExecute)},
        {"FTPSave", "Speichere auf FTP", none, "Datei auf FTP speichern", "",
         {{M::Datei, 220}}, page, ftpSave},
        {"Close_Seite", "Seite Schließen", none, "Seite schließen", "",
         {{M::Datei, 300}, {M::TabPopup, 200}}, page, on(&TDocumentController::Close_SeiteExecute)},
        {"Close_all_ausser_ak_Datei", "Alles außer aktuelle Seite Schließen", none, "", "",
         {{M::Datei, 310}, {M::TabPopup, 210}}, twoPages, on(&TDocumentController::Close_all_ausser_ak_DateiExecute)},
        {"Close_All_sides", "Alle Seiten schließen", none, "", "",
         {{M::Datei, 320}}, page, on(&TDocumentController::Close_All_sidesExecute)},
        {"DruckVorschau", "Druckvorschau", none, "", "", {{M::Datei, 340}}, page, printPreview},
        {"DruckSettings", "Drucker Einstellungen", none, "", "", {{M::Datei, 350}}, page,
         on(&TPrintController::DruckSettingsExecute)},
        {"Drucken", "Drucken", K(Qt::CTRL | Qt::Key_P), "", "", {{M::Datei, 360}}, page,
         on(&TPrintController::DruckenExecute)},
        {"Clear_Seite", "Seite Löschen", none, "", "",
         {{M::TabPopup, 300}}, nullptr, on(&TDocumentController::Clear_SeiteExecute)},
        {"Pendrake_Close", "Beenden", none, "Beenden", "",
         {{M::Datei, 400}}, nullptr, closeWindow},

        // Editing.
        {"EditUndo1", "&Rückgängig", K(Qt::CTRL | Qt::Key_Z), "", "edit-undo",
         {{M::Bearbeiten, 100}, {M::EditorPopup, 100}, {M::ToolBar, 300}}, canUndo,
         onEditor([](QsciScintilla &e) { e.undo(); }, Edit::Changes)},
        {"EditRedo1", "Wiederrufen", K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "", "edit-redo",
         {{M::Bearbeiten, 110}, {M::EditorPopup, 110}, {M::ToolBar, 310}}, canRedo,
         onEditor([](QsciScintilla &e) { e.redo(); }, Edit::Changes)},
        {"EditCut1", "&Ausschneiden", K(Qt::CTRL | Qt::Key_X), "", "edit-cut",
         {{M::Bearbeiten, 200}, {M::EditorPopup, 200}, {M::ToolBar, 200}}, selection,
         onEditor([](QsciScintilla &e) { e.cut(); }, Edit::Changes)},
        {"EditCopy1", "&Kopieren", K(Qt::CTRL | Qt::Key_C), "", "edit-copy",
         {{M::Bearbeiten, 210}, {M::EditorPopup, 210}, {M::ToolBar, 210}}, selection,
         onEditor([](QsciScintilla &e) { e.copy(); }, Edit::Reads)},
        {"EditPaste1", "&Einfügen", K(Qt::CTRL | Qt::Key_V), "", "edit-paste",
         {{M::Bearbeiten, 220}, {M::EditorPopup, 220}, {M::ToolBar, 220}}, canPaste,
         onEditor([](QsciScintilla &e) { e.paste(); }, Edit::Changes)},
        {"EditDelete1", "&Löschen", none, "", "edit-delete",
         {{M::Bearbeiten, 230}, {M::EditorPopup, 230}}, selection,
         onEditor([](QsciScintilla &e) { e.removeSelectedText(); }, Edit::Changes)},
        {"EditSelectAll1", "Alles &markieren", K(Qt::CTRL | Qt::Key_A), "", "edit-select-all",
         {{M::Bearbeiten, 300}, {M::EditorPopup, 240}}, page,
         onEditor([](QsciScintilla &e) { e.selectAll(); }, Edit::Reads)},
        {"EditDeleteLine", "Zeile löschen", K(Qt::CTRL | Qt::Key_E), "", "",
         {{M::Bearbeiten, 310}}, page, onPage(deleteLine)},
        {"UpperChar", "Großbuchstaben", K(Qt::ALT | Qt::Key_F5), "", "",
         {{M::Bearbeiten, 400}, {M::EditorPopup, 300}}, selection, on(&TEd_Child::SelUpperCase)},
        {"LowerChar", "Kleinbuchstaben", K(Qt::CTRL | Qt::Key_F5), "", "",
         {{M::Bearbeiten, 410}, {M::EditorPopup, 310}}, selection, on(&TEd_Child::SelLowerCase)},
        {"FirstUpperChar", "Erstes Zeichen Groß", K(Qt::Key_F5), "", "",
         {{M::Bearbeiten, 420}, {M::EditorPopup, 320}}, selection, on(&TEd_Child::SelCapitalize)},
        {"Auskommentieren", "Auskommentieren", K(Qt::CTRL | Qt::Key_Period), "", "",
         {{M::Bearbeiten, 500}, {M::EditorPopup, 400}}, page, onPage([](TEd_Child &p) { comment(p, true); })},
        {"Entkommentieren", "Entkommentieren", K(Qt::CTRL | Qt::Key_Comma), "", "",
         {{M::Bearbeiten, 510}, {M::EditorPopup, 410}}, page, onPage([](TEd_Child &p) { comment(p, false); })},
        {"Hex2Dec", "Hex -> Dec", none, "", "",
         {{M::Bearbeiten, 600}, {M::EditorPopup, 420}}, selection,
         onPage([](TEd_Child &p) { convertNumber(p, HexToDecText); })},
        {"Dec2Hex", "Dec -> Hex", none, "", "",
         {{M::Bearbeiten, 610}, {M::EditorPopup, 430}}, selection,
         onPage([](TEd_Child &p) { convertNumber(p, DecToHexText); })},
        {"GotoZeile", "Geh zu Zeile", K(Qt::CTRL | Qt::Key_G), "", "",
         {{M::Bearbeiten, 700}}, page, on(&TSearchController::GotoZeileExecute)},

        // Folding.
        {"Falten", "Falten", none, "", "",
         {{M::Bearbeiten, 800}, {M::EditorPopup, 600}}, foldable, on(&TEd_Child::FoldCurrent)},
        {"Entfalten", "Entfalten", none, "", "",
         {{M::Bearbeiten, 810}, {M::EditorPopup, 610}}, folded, on(&TEd_Child::UnfoldCurrent)},
        {"All_Falten", "Alles Falten", none, "", "",
         {{M::Bearbeiten, 820}, {M::EditorPopup, 620}}, foldRoom, on(&TEd_Child::FoldAll)},
        {"All_Entfalten", "Alles Entfalten", none, "", "",
         {{M::Bearbeiten, 830}, {M::EditorPopup, 630}}, anyFold, on(&TEd_Child::UnfoldAll)},

        // Preferences.
        {"Open_Settings", "Einstellungen", none, "Einstellungen", "",
         {{M::Bearbeiten, 900}}, nullptr, on(&TPrefsscreen::Open)},

        // Search.
        {"Suchen", "Su&chen...", K(Qt::CTRL | Qt::Key_F), "", "",
         {{M::Suchen, 100}}, page, on(&TSearchController::SuchenExecute)},
        {"Weitersuchen", "&Weitersuchen", K(Qt::Key_F3), "", "",
         {{M::Suchen, 110}}, page, on(&TSearchController::WeitersuchenExecute)},
        {"Ersetzen", "Ersetzen", none, "", "",
         {{M::Suchen, 120}}, page, on(&TSearchController::ErsetzenExecute)},

        // View.
        {"ShowErrLog", "Error Log", none, "", "",
         {{M::Ansicht, 100}}, nullptr, on(&TErrorListController::ShowErrLogExecute), TCommand::Checkable},
        {"ShowTreeview", "Baum Menü", none, "", "",
         {{M::Ansicht, 110}}, nullptr, on(&TSidePanelController::ShowTreeviewExecute), TCommand::Checkable},

        // Script.
        {"ScriptCheck", "Script Check", none, "Prüft das Script auf Fehler (Testversion)", "tools-check-spelling",
         {{M::Script, 100}, {M::ToolBar, 130}}, page, on(&TFoldJobController::ScriptCheckExecute)},
        {"ScriptSort", "Script Sort", none, "Rückt den Scriptcode ein (Testversion)", "format-indent-more",
         {{M::Script, 110}, {M::ToolBar, 140}}, page, on(&TFoldJobController::ScriptSortExecute)},

        // Macros: present, never available (recording and playback work
        // through the recorder's own keys inside a page).
        {"MacroStart", "Aufzeichnen", none, "", "", {{M::Makro, 100}}, never, nullptr},
        {"MacroEnd", "Aufzeichnung beenden", none, "", "", {{M::Makro, 110}}, never, nullptr},
        {"MacroPlay", "Ausführen", K(Qt::CTRL | Qt::Key_M), "", "", {{M::Makro, 120}}, never, nullptr},
        {"ShowMacroList", "Macro Liste", none, "", "", {{M::Makro, 200}}, never, nullptr},

        // Tools: the pickers, then the configured programs (BuildToolsMenu).
        {"HuesFormStart", "Hues-Farbauswahl", none, "Farbauswahl", "", {{M::Tools, 100}}, page,
         showDialog(&TDialogWindows::HuesForm)},
        {"ArtFormStart", "Art-Auswahl", none, "Artauswahl", "", {{M::Tools, 110}}, artPicker,
         showDialog(&TDialogWindows::UOArtForm)},

        // Windows.
        {"WindowCascade1", "Ü&berlappend", none, "Überlappend", "window-cascade",
         {{M::Fenster, 100}, {M::ToolBar, 500}}, page, on(&TWindowLayoutController::WindowCascade1Execute)},
        {"WindowTileHorizontal1", "Hori&zontal anordnen", none, "Horizontal anordnen", "window-tile-horizontal",
         {{M::Fenster, 110}, {M::ToolBar, 510}}, page, on(&TWindowLayoutController::WindowTileHorizontal1Execute)},
        {"WindowTileVertical1", "&Vertikal anordnen", none, "Vertikal anordnen", "window-tile-vertical",
         {{M::Fenster, 120}, {M::ToolBar, 520}}, page, on(&TWindowLayoutController::WindowTileVertical1Execute)},
        {"WindowMinimize", "Fenster Minimieren", none, "Fenster Minimieren", "SP_TitleBarMinButton",
         {{M::Fenster, 130}}, nullptr, on(&TWindowLayoutController::WindowMinimizeExecute)},
        {"MDI_Next", "Nächstes Fenster", none, "Nächstes Fenster", "SP_ArrowRight",
         {{M::Fenster, 200}}, nextTab, on(&TWindowLayoutController::MDI_NextExecute)},
        {"MDI_Back", "Vorhergehendes Fenster", none, "Vorhergehendes Fenster", "SP_ArrowLeft",
         {{M::Fenster, 210}}, previousTab, on(&TWindowLayoutController::MDI_BackExecute)},

        // File browser.
        {"FileRename", "Umbenennen", none, "", "", {{M::FileListPopup, 100}}, browserFile,
         on(&TSidePanelController::FileRenameExecute)},
        {"FileDelete", "Löschen", none, "", "", {{M::FileListPopup, 110}}, browserFile,
         on(&TSidePanelController::FileDeleteExecute)},

        // Help: the links submenu, then the info window.
        {"ShowInfoScreen", "Info", none, "", "", {{M::Hilfe, 200}}, nullptr, showInfoScreen},

        // Invisible commands.
        {"Statusbar_Akt", "Statusbar_Akt", none, "", "", {}, nullptr,
         on(&TStatusBarController::Statusbar_AktExecute)},
        {"TempClick", "TempClick", none, "", "", {}, nullptr, nullptr},
    };
}

} // namespace

// One object name per TMenuId; every enumerator has its own case.
const char *MenuObjectName(TMenuId menu)
{
    switch (menu) {
    case M::Datei: return "Datei1";
    case M::Bearbeiten: return "Bearbeiten1";
    case M::Suchen: return "Suchen1";
    case M::Ansicht: return "Ansicht1";
    case M::Script: return "Script1";
    case M::Makro: return "Makro1";
    case M::Tools: return "Tools1";
    case M::Fenster: return "Fenster1";
    case M::Hilfe: return "Hilfe1";
    case M::EditorPopup: return "EditFeldPopup";
    case M::TabPopup: return "MDIPopUp";
    case M::FileListPopup: return "FileListPopup";
    case M::ToolBar: return "ToolBar1";
    }
    // Reached only by a value outside the enumerators (for instance a cast integer).
    return "";
}

const std::vector<TCommand> &CommandTable()
{
    // Built once on first call and shared by all callers. The handlers take their owners as an
    // argument, so the same table serves any window.
    static const std::vector<TCommand> table = makeTable();
    return table;
}

const std::vector<TMenuSlot> &MenuSlots()
{
    // For example, NeuOeffnen1 at 120 lands after Open_File (110) and FTPOpen (115) and before
    // Save_File (200). The tool bar's quick search at 400 and 410 sits between redo (310) and the
    // window commands (500).
    static const std::vector<TMenuSlot> menuSlots = {
        {M::Datei, 120, "NeuOeffnen1"},          // recent files
        {M::Datei, 330, "-"},                     // printing follows the closing
        {M::EditorPopup, 500, "ScriptVorlagen2"},  // templates
        {M::ToolBar, 400, "SuchenLabel"},        // quick search
        {M::ToolBar, 410, "ComboBox1"},
        {M::Tools, 900, "-"},                     // the configured programs follow
        {M::Hilfe, 100, "Links1"},
    };
    return menuSlots;
}

const std::vector<TWidgetRule> &WidgetRules()
{
    // Widget rules reuse the command rule functions, so the quick search is enabled exactly when
    // "Suchen" is.
    static const std::vector<TWidgetRule> rules = {
        // The quick-search box and its label follow "Suchen".
        {"ComboBox1", page},
        {"SuchenLabel", page},
        // A running job locks parts of the window.
        {"Inspector", windowFree},
        {"ToolBar1", windowFree},
        {"MDITab1", tabsFree},
    };
    return rules;
}

// `exists` may be empty; then only names, duplicates, captions and empty rules are checked.
QStringList CheckCommandTable(const std::vector<TCommand> &commands, const std::vector<TMenuSlot> &menuSlots,
                              const std::vector<TWidgetRule> &widgetRules,
                              const std::function<bool(const QString &objectName)> &exists)
{
    QStringList problems;
    QSet<QString> names;
    for (const TCommand &c : commands) {
        // A null name gives an empty string and is reported as a command without a name.
        const QString name = QString::fromLatin1(c.name);
        if (name.isEmpty())
            problems << QStringLiteral("a command without a name");
        else if (names.contains(name))
            problems << QStringLiteral("command %1 twice").arg(name);
        // Inserted even when empty or repeated; the set is also used below to catch rules that
        // name a command.
        names.insert(name);
        // A caption is required only for rows that appear in some menu or bar; rows with no places
        // may lack one.
        if (!c.places.empty() && QString::fromUtf8(c.caption).isEmpty())
            problems << QStringLiteral("command %1 shows without a caption").arg(name);
        // Every row, including those with no places, must have a matching action.
        if (exists && !exists(name))
            problems << QStringLiteral("command %1 has no action").arg(name);
    }
    for (const TMenuSlot &s : menuSlots) {
        const QString name = QString::fromLatin1(s.objectName);
        // "-" is a separator of the slot itself and names no object, so it is exempt.
        if (name != QLatin1String("-") && exists && !exists(name))
            problems << QStringLiteral("menu slot %1 names nothing").arg(name);
    }
    QSet<QString> ruled;
    for (const TWidgetRule &r : widgetRules) {
        const QString name = QString::fromLatin1(r.objectName);
        // A rule is reported twice when it repeats another rule's name or names a command, which
        // keeps a widget rule from competing with a command's own rule.
        if (names.contains(name) || ruled.contains(name))
            problems << QStringLiteral("rule for %1 twice").arg(name);
        ruled.insert(name);
        // Unlike a command row, where nullptr means always enabled, a widget rule without a
        // function is a problem.
        if (!r.enabled)
            problems << QStringLiteral("rule for %1 is empty").arg(name);
        if (exists && !exists(name))
            problems << QStringLiteral("rule for %1 names no widget").arg(name);
    }
    // An empty list means every check passed.
    return problems;
}
