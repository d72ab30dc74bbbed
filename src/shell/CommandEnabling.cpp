#include "shell/CommandEnabling.h"

#include <QStringList>

CommandStates ComputeCommandStates(const CommandContext &c)
{
    const bool page = c.pageCount > 0;
    const bool sel = page && c.hasSelection;
    CommandStates s;
    auto add = [&s](const char *name, bool on) { s.append({QString::fromLatin1(name), on}); };

    // Document commands.
    add("Save_File", page);
    add("SaveAs_File", page);
    add("Close_Seite", page);
    add("Close_All_sides", page);
    add("Close_all_ausser_ak_Datei", c.pageCount >= 2);

    // Case and number conversion need selected text.
    add("UpperChar", sel);
    add("LowerChar", sel);
    add("FirstUpperChar", sel);
    add("Hex2Dec", sel);
    add("Dec2Hex", sel);

    add("GotoZeile", page);
    add("Auskommentieren", page);
    add("Entkommentieren", page);

    // Search; the quick-search box and its label follow "Suchen".
    add("Suchen", page);
    add("ComboBox1", page);
    add("SuchenLabel", page);
    add("Weitersuchen", page);
    add("Ersetzen", page);

    add("HuesFormStart", page);
    add("ArtFormStart", page && c.artControlPresent);
    add("DruckVorschau", page);
    add("DruckSettings", page);
    add("Drucken", page);
    add("ScriptCheck", page);
    add("ScriptSort", page);
    add("FTPSave", page);

    // Tab navigation: with no page the index is -1 and the count 0.
    add("MDI_Next", c.tabIndex != c.tabCount - 1);
    add("MDI_Back", c.tabIndex > 0);

    // File browser.
    const bool file = c.browserHasSelection && c.browserCount > 0;
    add("FileRename", file);
    add("FileDelete", file);

    // Window arrangement exists only while there are child windows.
    add("WindowCascade1", page);
    add("WindowTileHorizontal1", page);
    add("WindowTileVertical1", page);

    // Folding.
    add("Falten", page && c.caretLineIsHeader && !c.caretLineFolded);
    add("Entfalten", page && c.caretLineFolded);
    add("All_Entfalten", page && c.foldCount >= 1);
    add("All_Falten", page && c.foldCount < 50);

    // Editing commands.
    add("EditCut1", sel);
    add("EditCopy1", sel);
    add("EditDelete1", sel);
    add("EditPaste1", page && !c.readOnly && c.clipboardHasText);
    add("EditUndo1", page && !c.readOnly && c.canUndo);
    add("EditRedo1", page && !c.readOnly && c.canRedo);
    add("EditSelectAll1", page);
    add("EditDeleteLine", page);

    // A running job locks parts of the window.
    add("Inspector", !c.jobLocksWindow);
    add("ToolBar1", !c.jobLocksWindow);
    add("MDITab1", !c.jobLocksTabs);

    // The macro commands are present but never available.
    add("MacroStart", false);
    add("MacroEnd", false);
    add("MacroPlay", false);
    add("ShowMacroList", false);
    return s;
}

bool LineIsFolded(const QString &line, const QStringList &foldEntries)
{
    if (!line.startsWith(QLatin1Char('[')))
        return false;
    for (const QString &e : foldEntries) {
        if (!e.isEmpty() && e.contains(line, Qt::CaseSensitive))
            return true;
    }
    return false;
}
