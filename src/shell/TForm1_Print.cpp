// Printing the active page: the print preview, the printer set-up and the
// print dialog (Ctrl+P).

#include "shell/TForm1.h"

#include "base/Paths.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/ScriptPrinter.h"
#include "shell/TPrintForm.h"

#include <QApplication>

namespace {
// Gives the active page's editor to the printer; false without a page.
bool printActivePage(TForm1 *f)
{
    TEd_Child *page = f->ActiveChild();
    if (!page)
        return false;
    // The print job is named after the file, or the name a new page shows.
    const QString title =
        page->FileName().isEmpty() ? page->Document()->UntitledName() : FilePart(page->FileName());
    f->SynEditPrint1->setEditor(page->SynEdit1, title);
    return true;
}
} // namespace

void TForm1::DruckVorschauExecute()
{
    TPrintForm *preview = dialogs_.PrintForm;
    if (!printActivePage(this) || !preview)
        return;
    QApplication::processEvents();
    preview->Connect(SynEditPrint1.get());
    preview->Refresh();
    preview->Execute();
}

void TForm1::DruckSettingsExecute() { SynEditPrint1->setupPrinter(this); }

void TForm1::DruckenExecute()
{
    if (printActivePage(this))
        SynEditPrint1->printWithDialog(this);
}
