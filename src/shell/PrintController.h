#pragma once
// Printing the active page's script: the print preview, the printer set-up
// and the print dialog.  The command table runs its print commands here.

#include <QObject>
#include <functional>
#include <memory>

class QWidget;
class ScriptPrinter;
class TEd_Child;
class TPrintForm;

class TPrintController : public QObject
{
    Q_OBJECT
public:
    // `window` is the parent of the printer dialogs; `activePage` tells the
    // page that is printed.
    TPrintController(QWidget *window, std::function<TEd_Child *()> activePage);
    ~TPrintController() override;

    // "Druckvorschau": the active page's printout in `preview`, shown
    // modally.  Nothing without a page or a preview.
    void DruckVorschauExecute(TPrintForm *preview);
    // "Drucker Einstellungen": the printer set-up dialog.
    void DruckSettingsExecute();
    // "Drucken": the print dialog for the active page.
    void DruckenExecute();

    // The printer the three commands use.
    ScriptPrinter &printer() const { return *SynEditPrint1; }

private:
    // Gives the active page's editor to the printer; false without a page.
    bool printActivePage();

    QWidget *window_;
    std::function<TEd_Child *()> activePage_;
    std::unique_ptr<ScriptPrinter> SynEditPrint1;
};
