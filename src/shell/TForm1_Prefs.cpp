// The main window as the host of the preferences dialog: "Einstellungen"
// opens it; applying reaches the settings, the highlighter, the tools menu
// and every open page.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"

#include "base/Settings.h"
#include "editor/TEd_Child.h"
#include "prefs/TPrefsscreen.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void TForm1::Open_SettingsExecute()
{
    if (TPrefsscreen *d = dialogs_.Prefsscreen)
        d->Open();
}

TSettings &TForm1::settings()
{
    return Settings;
}

void TForm1::applyToOpenPages()
{
    // In the order of the child windows, which is the order they were made.
    for (QMdiSubWindow *w : documents()->windows()) {
        auto *page = qobject_cast<TEd_Child *>(w);
        if (page && !page->isClosing())
            page->ApplyPrefs();
    }
}
