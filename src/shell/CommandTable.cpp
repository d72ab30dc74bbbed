#include "shell/CommandTable.h"

#include "editor/FoldModel.h"
#include "shell/TForm1.h"

#include <QSet>

namespace {

using M = TMenuId;
using C = CommandContext;
using K = QKeySequence;

// --- the rules ---------------------------------------------------------------

bool page(const C &c) { return c.pageCount > 0; }
bool selection(const C &c) { return page(c) && c.hasSelection; }
bool twoPages(const C &c) { return c.pageCount >= 2; }
bool never(const C &) { return false; }
bool artPicker(const C &c) { return page(c) && c.artControlPresent; }
// Tab navigation: with no page the index is -1 and the count 0.
bool nextTab(const C &c) { return c.tabIndex != c.tabCount - 1; }
bool previousTab(const C &c) { return c.tabIndex > 0; }
bool browserFile(const C &c) { return c.browserHasSelection && c.browserCount > 0; }
// The caret line decides about "Falten" and "Entfalten": a line is folded
// when a fold hangs on that very line.
bool foldable(const C &c) { return page(c) && c.caretLineIsHeader && !c.caretLineFolded; }
bool folded(const C &c) { return page(c) && c.caretLineFolded; }
bool anyFold(const C &c) { return page(c) && c.foldCount >= 1; }
bool foldRoom(const C &c) { return page(c) && c.foldCount < MaxFolds; }
bool canPaste(const C &c) { return page(c) && !c.readOnly && c.clipboardHasText; }
bool canUndo(const C &c) { return page(c) && !c.readOnly && c.canUndo; }
bool canRedo(const C &c) { return page(c) && !c.readOnly && c.canRedo; }
bool windowFree(const C &c) { return !c.jobLocksWindow; }
bool tabsFree(const C &c) { return !c.jobLocksTabs; }

// --- the commands --------------------------------------------------------------

std::vector<TCommand> makeTable()
{
    const K none;
    return {
        // Documents.
        {"Neue_Seite", "Neue Seite", K(Qt::CTRL | Qt::Key_N), "Neue Seite", "document-new",
         {{M::Datei, 100}, {M::ToolBar, 100}}, nullptr, &TForm1::Neue_SeiteExecute},
        {"Open_File", "Öffnen", K(Qt::CTRL | Qt::Key_L), "Datei öffnen", "document-open",
         {{M::Datei, 110}, {M::ToolBar, 110}}, nullptr, &TForm1::Open_FileExecute},
        {"FTPOpen", "Öffnen vom FTP", none, "Datei vom FTP laden", "",
         {{M::Datei, 115}}, nullptr, &TForm1::FTPOpenExecute},
        {"Save_File", "Speichern", K(Qt::CTRL | Qt::Key_S), "Datei Speichern", "document-save",
         {{M::Datei, 200}, {M::ToolBar, 120}, {M::TabPopup, 100}}, page, &TForm1::Save_FileExecute},
        {"SaveAs_File", "Speichern unter...", none, "", "",
         {{M::Datei, 210}, {M::TabPopup, 110}}, page, &TForm1::SaveAs_FileExecute},
        {"FTPSave", "Speichere auf FTP", none, "Datei auf FTP speichern", "",
         {{M::Datei, 220}}, page, &TForm1::FTPSaveExecute},
        {"Close_Seite", "Seite Schließen", none, "Seite schließen", "",
         {{M::Datei, 300}, {M::TabPopup, 200}}, page, &TForm1::Close_SeiteExecute},
        {"Close_all_ausser_ak_Datei", "Alles außer aktuelle Seite Schließen", none, "", "",
         {{M::Datei, 310}, {M::TabPopup, 210}}, twoPages, &TForm1::Close_all_ausser_ak_DateiExecute},
        {"Close_All_sides", "Alle Seiten schließen", none, "", "",
         {{M::Datei, 320}}, page, &TForm1::Close_All_sidesExecute},
        {"DruckVorschau", "Druckvorschau", none, "", "", {{M::Datei, 340}}, page, &TForm1::DruckVorschauExecute},
        {"DruckSettings", "Drucker Einstellungen", none, "", "", {{M::Datei, 350}}, page, &TForm1::DruckSettingsExecute},
        {"Drucken", "Drucken", K(Qt::CTRL | Qt::Key_P), "", "", {{M::Datei, 360}}, page, &TForm1::DruckenExecute},
        {"Clear_Seite", "Seite Löschen", none, "", "",
         {{M::TabPopup, 300}}, nullptr, &TForm1::Clear_SeiteExecute},
        {"Pendrake_Close", "Beenden", none, "Beenden", "",
         {{M::Datei, 400}}, nullptr, &TForm1::Pendrake_CloseExecute},

        // Editing.
        {"EditUndo1", "&Rückgängig", K(Qt::CTRL | Qt::Key_Z), "", "edit-undo",
         {{M::Bearbeiten, 100}, {M::EditorPopup, 100}, {M::ToolBar, 300}}, canUndo, &TForm1::EditUndo1Execute},
        {"EditRedo1", "Wiederrufen", K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "", "edit-redo",
         {{M::Bearbeiten, 110}, {M::EditorPopup, 110}, {M::ToolBar, 310}}, canRedo, &TForm1::EditRedo1Execute},
        {"EditCut1", "&Ausschneiden", K(Qt::CTRL | Qt::Key_X), "", "edit-cut",
         {{M::Bearbeiten, 200}, {M::EditorPopup, 200}, {M::ToolBar, 200}}, selection, &TForm1::EditCut1Execute},
        {"EditCopy1", "&Kopieren", K(Qt::CTRL | Qt::Key_C), "", "edit-copy",
         {{M::Bearbeiten, 210}, {M::EditorPopup, 210}, {M::ToolBar, 210}}, selection, &TForm1::EditCopy1Execute},
        {"EditPaste1", "&Einfügen", K(Qt::CTRL | Qt::Key_V), "", "edit-paste",
         {{M::Bearbeiten, 220}, {M::EditorPopup, 220}, {M::ToolBar, 220}}, canPaste, &TForm1::EditPaste1Execute},
        {"EditDelete1", "&Löschen", none, "", "edit-delete",
         {{M::Bearbeiten, 230}, {M::EditorPopup, 230}}, selection, &TForm1::EditDelete1Execute},
        {"EditSelectAll1", "Alles &markieren", K(Qt::CTRL | Qt::Key_A), "", "edit-select-all",
         {{M::Bearbeiten, 300}, {M::EditorPopup, 240}}, page, &TForm1::EditSelectAll1Execute},
        {"EditDeleteLine", "Zeile löschen", K(Qt::CTRL | Qt::Key_E), "", "",
         {{M::Bearbeiten, 310}}, page, &TForm1::EditDeleteLineExecute},
        {"UpperChar", "Großbuchstaben", K(Qt::ALT | Qt::Key_F5), "", "",
         {{M::Bearbeiten, 400}, {M::EditorPopup, 300}}, selection, &TForm1::UpperCharExecute},
        {"LowerChar", "Kleinbuchstaben", K(Qt::CTRL | Qt::Key_F5), "", "",
         {{M::Bearbeiten, 410}, {M::EditorPopup, 310}}, selection, &TForm1::LowerCharExecute},
        {"FirstUpperChar", "Erstes Zeichen Groß", K(Qt::Key_F5), "", "",
         {{M::Bearbeiten, 420}, {M::EditorPopup, 320}}, selection, &TForm1::FirstUpperCharExecute},
        {"Auskommentieren", "Auskommentieren", K(Qt::CTRL | Qt::Key_Period), "", "",
         {{M::Bearbeiten, 500}, {M::EditorPopup, 400}}, page, &TForm1::AuskommentierenExecute},
        {"Entkommentieren", "Entkommentieren", K(Qt::CTRL | Qt::Key_Comma), "", "",
         {{M::Bearbeiten, 510}, {M::EditorPopup, 410}}, page, &TForm1::EntkommentierenExecute},
        {"Hex2Dec", "Hex -> Dec", none, "", "",
         {{M::Bearbeiten, 600}, {M::EditorPopup, 420}}, selection, &TForm1::Hex2DecExecute},
        {"Dec2Hex", "Dec -> Hex", none, "", "",
         {{M::Bearbeiten, 610}, {M::EditorPopup, 430}}, selection, &TForm1::Dec2HexExecute},
        {"GotoZeile", "Geh zu Zeile", K(Qt::CTRL | Qt::Key_G), "", "",
         {{M::Bearbeiten, 700}}, page, &TForm1::GotoZeileExecute},

        // Folding.
        {"Falten", "Falten", none, "", "",
         {{M::Bearbeiten, 800}, {M::EditorPopup, 600}}, foldable, &TForm1::FaltenExecute},
        {"Entfalten", "Entfalten", none, "", "",
         {{M::Bearbeiten, 810}, {M::EditorPopup, 610}}, folded, &TForm1::EntfaltenExecute},
        {"All_Falten", "Alles Falten", none, "", "",
         {{M::Bearbeiten, 820}, {M::EditorPopup, 620}}, foldRoom, &TForm1::All_FaltenExecute},
        {"All_Entfalten", "Alles Entfalten", none, "", "",
         {{M::Bearbeiten, 830}, {M::EditorPopup, 630}}, anyFold, &TForm1::All_EntfaltenExecute},

        // Preferences.
        {"Open_Settings", "Einstellungen", none, "Einstellungen", "",
         {{M::Bearbeiten, 900}}, nullptr, &TForm1::Open_SettingsExecute},

        // Search.
        {"Suchen", "Su&chen...", K(Qt::CTRL | Qt::Key_F), "", "",
         {{M::Suchen, 100}}, page, &TForm1::SuchenExecute},
        {"Weitersuchen", "&Weitersuchen", K(Qt::Key_F3), "", "",
         {{M::Suchen, 110}}, page, &TForm1::WeitersuchenExecute},
        {"Ersetzen", "Ersetzen", none, "", "",
         {{M::Suchen, 120}}, page, &TForm1::ErsetzenExecute},

        // View.
        {"ShowErrLog", "Error Log", none, "", "",
         {{M::Ansicht, 100}}, nullptr, &TForm1::ShowErrLogExecute, TCommand::Checkable},
        {"ShowTreeview", "Baum Menü", none, "", "",
         {{M::Ansicht, 110}}, nullptr, &TForm1::ShowTreeviewExecute, TCommand::Checkable},

        // Script.
        {"ScriptCheck", "Script Check", none, "Prüft das Script auf Fehler (Testversion)", "tools-check-spelling",
         {{M::Script, 100}, {M::ToolBar, 130}}, page, &TForm1::ScriptCheckExecute},
        {"ScriptSort", "Script Sort", none, "Rückt den Scriptcode ein (Testversion)", "format-indent-more",
         {{M::Script, 110}, {M::ToolBar, 140}}, page, &TForm1::ScriptSortExecute},

        // Macros: present, never available (recording and playback work
        // through the recorder's own keys inside a page).
        {"MacroStart", "Aufzeichnen", none, "", "", {{M::Makro, 100}}, never, nullptr},
        {"MacroEnd", "Aufzeichnung beenden", none, "", "", {{M::Makro, 110}}, never, nullptr},
        {"MacroPlay", "Ausführen", K(Qt::CTRL | Qt::Key_M), "", "", {{M::Makro, 120}}, never, nullptr},
        {"ShowMacroList", "Macro Liste", none, "", "", {{M::Makro, 200}}, never, nullptr},

        // Tools: the pickers, then the configured programs (BuildToolsMenu).
        {"HuesFormStart", "Hues-Farbauswahl", none, "Farbauswahl", "", {{M::Tools, 100}}, page,
         &TForm1::HuesFormStartExecute},
        {"ArtFormStart", "Art-Auswahl", none, "Artauswahl", "", {{M::Tools, 110}}, artPicker,
         &TForm1::ArtFormStartExecute},

        // Windows.
        {"WindowCascade1", "Ü&berlappend", none, "Überlappend", "window-cascade",
         {{M::Fenster, 100}, {M::ToolBar, 500}}, page, &TForm1::WindowCascade1Execute},
        {"WindowTileHorizontal1", "Hori&zontal anordnen", none, "Horizontal anordnen", "window-tile-horizontal",
         {{M::Fenster, 110}, {M::ToolBar, 510}}, page, &TForm1::WindowTileHorizontal1Execute},
        {"WindowTileVertical1", "&Vertikal anordnen", none, "Vertikal anordnen", "window-tile-vertical",
         {{M::Fenster, 120}, {M::ToolBar, 520}}, page, &TForm1::WindowTileVertical1Execute},
        {"WindowMinimize", "Fenster Minimieren", none, "Fenster Minimieren", "SP_TitleBarMinButton",
         {{M::Fenster, 130}}, nullptr, &TForm1::WindowMinimizeExecute},
        {"MDI_Next", "Nächstes Fenster", none, "Nächstes Fenster", "SP_ArrowRight",
         {{M::Fenster, 200}}, nextTab, &TForm1::MDI_NextExecute},
        {"MDI_Back", "Vorhergehendes Fenster", none, "Vorhergehendes Fenster", "SP_ArrowLeft",
         {{M::Fenster, 210}}, previousTab, &TForm1::MDI_BackExecute},

        // File browser.
        {"FileRename", "Umbenennen", none, "", "", {{M::FileListPopup, 100}}, browserFile, &TForm1::FileRenameExecute},
        {"FileDelete", "Löschen", none, "", "", {{M::FileListPopup, 110}}, browserFile, &TForm1::FileDeleteExecute},

        // Help: the links submenu, then the info window.
        {"ShowInfoScreen", "Info", none, "", "", {{M::Hilfe, 200}}, nullptr, &TForm1::ShowInfoScreenExecute},

        // Invisible commands.
        {"Statusbar_Akt", "Statusbar_Akt", none, "", "", {}, nullptr, &TForm1::Statusbar_AktExecute},
        {"TempClick", "TempClick", none, "", "", {}, nullptr, nullptr},
    };
}

} // namespace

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
    return "";
}

const std::vector<TCommand> &CommandTable()
{
    static const std::vector<TCommand> table = makeTable();
    return table;
}

const std::vector<TMenuSlot> &MenuSlots()
{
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

QStringList CheckCommandTable(const std::vector<TCommand> &commands, const std::vector<TMenuSlot> &menuSlots,
                              const std::vector<TWidgetRule> &widgetRules,
                              const std::function<bool(const QString &objectName)> &exists)
{
    QStringList problems;
    QSet<QString> names;
    for (const TCommand &c : commands) {
        const QString name = QString::fromLatin1(c.name);
        if (name.isEmpty())
            problems << QStringLiteral("a command without a name");
        else if (names.contains(name))
            problems << QStringLiteral("command %1 twice").arg(name);
        names.insert(name);
        if (!c.places.empty() && QString::fromUtf8(c.caption).isEmpty())
            problems << QStringLiteral("command %1 shows without a caption").arg(name);
        if (exists && !exists(name))
            problems << QStringLiteral("command %1 has no action").arg(name);
    }
    for (const TMenuSlot &s : menuSlots) {
        const QString name = QString::fromLatin1(s.objectName);
        if (name != QLatin1String("-") && exists && !exists(name))
            problems << QStringLiteral("menu slot %1 names nothing").arg(name);
    }
    QSet<QString> ruled;
    for (const TWidgetRule &r : widgetRules) {
        const QString name = QString::fromLatin1(r.objectName);
        if (names.contains(name) || ruled.contains(name))
            problems << QStringLiteral("rule for %1 twice").arg(name);
        ruled.insert(name);
        if (!r.enabled)
            problems << QStringLiteral("rule for %1 is empty").arg(name);
        if (exists && !exists(name))
            problems << QStringLiteral("rule for %1 names no widget").arg(name);
    }
    return problems;
}
