// The main window as the host of the preferences dialog: "Einstellungen"
// opens it; applying reaches the settings store, whose change rebuilds the
// tools menu and restyles every open page.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"

#include "base/SettingsStore.h"
#include "language/LanguageService.h"
#include "editor/TEd_Child.h"
#include "prefs/TPrefsscreen.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void TForm1::Open_SettingsExecute()
{
    if (TPrefsscreen *d = dialogs_.Prefsscreen)
        d->Open();
}

const TSettings &TForm1::settings() const
{
    return settingsStore_.current();
}

TSynUniSyn *TForm1::Highlighter() const
{
    return language_.highlighter();
}

void TForm1::setupPrefs()
{
    // Applied settings rebuild the tools menu; the open pages follow the
    // store themselves, after it (the order the store was joined).
    connect(&settingsStore_, &TSettingsStore::changed, this, [this] { BuildToolsMenu(); });
}
