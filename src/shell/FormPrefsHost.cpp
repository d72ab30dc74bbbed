#include "shell/FormPrefsHost.h"

#include "editor/TEd_Child.h"
#include "shell/Settings.h"
#include "shell/TForm1.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TSettings &TFormPrefsHost::settings()
{
    return Settings;
}

TSynUniSyn *TFormPrefsHost::highlighter()
{
    return form_->SynUniSyn1;
}

TFileListBox *TFormPrefsHost::profileFileList()
{
    return form_->JvFileListBox2;
}

void TFormPrefsHost::rebuildToolsMenu()
{
    // BuildToolsMenu removes the earlier tool entries and deletes their
    // actions before it adds the new ones.
    form_->BuildToolsMenu();
}

void TFormPrefsHost::applyToOpenPages()
{
    // In the order of the child windows (creation order).
    for (QMdiSubWindow *w : form_->MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto *page = qobject_cast<TEd_Child *>(w);
        if (page && !page->isClosing())
            page->ApplyPrefs();
    }
}
