// The game data pickers seen from the main window: what they need of the
// window (PickerHost).  The two "Tools" entries that show them are in the
// command table.

#include "shell/TForm1.h"

#include "base/SettingsStore.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

QString TForm1::gameFolder() const { return settingsStore_.current().UODir; }

void TForm1::insertIntoActivePage(const QString &text)
{
    TEd_Child *page = ActiveChild();
    // A page a job holds read-only takes nothing and stays as it is.
    if (!page || page->Document()->IsReadOnly())
        return;
    // An edit like any other: the page is marked modified.
    page->InsertText(text);
    page->FocusEditor();
}
