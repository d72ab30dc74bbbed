/*
 * Runs the three print commands on the one ScriptPrinter it owns, handing it the active page's
 * editor before a preview or a print.
 */
#include "shell/PrintController.h"

#include "base/Paths.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/ScriptPrinter.h"
#include "shell/TPrintForm.h"

#include <QApplication>

TPrintController::TPrintController(QWidget *window, std::function<TEd_Child *()> activePage)
    : QObject(window), window_(window), activePage_(std::move(activePage)),
      SynEditPrint1(std::make_unique<ScriptPrinter>())
{
    setObjectName(QStringLiteral("PrintController"));
}

TPrintController::~TPrintController() = default;

bool TPrintController::printActivePage()
{
    // The callback is asked anew on each call, so the printed page is the one that is active when
    // the command runs.
    TEd_Child *page = activePage_();
    if (!page)
        return false;
    // The print job is named after the file, or the name a new page shows.
    const QString title =
        page->FileName().isEmpty() ? page->Document()->UntitledName() : FilePart(page->FileName());
    SynEditPrint1->setEditor(page->SynEdit1, title);
    return true;
}

void TPrintController::DruckVorschauExecute(TPrintForm *preview)
{
    // The page is handed to the printer before the preview is checked for null.
    if (!printActivePage() || !preview)
        return;
    QApplication::processEvents();
    preview->Connect(SynEditPrint1.get());
    preview->Refresh();
    preview->Execute();
}

void TPrintController::DruckSettingsExecute()
{
    // The set-up needs no page, so it runs without printActivePage.
    SynEditPrint1->setupPrinter(window_);
}

void TPrintController::DruckenExecute()
{
    if (printActivePage())
        SynEditPrint1->printWithDialog(window_);
}
