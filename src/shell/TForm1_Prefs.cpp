// The main window as the host of the preferences dialog ("Einstellungen"
// opens it, CommandTable.cpp); applying reaches the settings store, whose
// change rebuilds the tools menu and restyles every open page.

#include "shell/TForm1.h"
#include "shell/ToolsController.h"

#include "base/SettingsStore.h"
#include "language/LanguageService.h"

TSynUniSyn *TForm1::highlighter()
{
    return language_.highlighter();
}

void TForm1::setupPrefs()
{
    // Applied settings rebuild the tools menu; the open pages follow the
    // store themselves, after it (the order the store was joined).
    connect(&settingsStore_, &TSettingsStore::changed, tools_, &TToolsController::BuildToolsMenu);
}
