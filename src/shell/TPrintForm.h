#pragma once
// The print preview window "Druckvorschau".  It shows the printout of the
// script printer it is connected to, one page after the other, pages
// through it with four buttons, zooms from its drop-down menu or by mouse
// clicks, and prints through the print dialog with its own "Drucken".
// Only the page shown is drawn; closing the window lets go of it.

#include <QDialog>
#include <optional>

class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class PrintPreviewView;
class ScriptPrinter;

// The zoom after a mouse button was released over the preview, from the
// current percentage: the left button doubles it up to 400 % (whole-page
// mode goes to 100 %), the right one halves it (rounding down) to no less
// than 25 %.  Other buttons leave the zoom alone (no value).
std::optional<int> ZoomAfterClick(bool wholePage, int percent, Qt::MouseButton button);

class TPrintForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintForm(QWidget *parent = nullptr);
    ~TPrintForm() override;

    // The zoom menu's tags.
    enum ZoomTag { WholePage = -1, PageWidth = -2 };

    // Connects the preview to a printer (the main window's printer) and
    // the printer's script.  Until then the preview is empty.  Counting the
    // pages lays out the first page only.
    void Connect(ScriptPrinter *printer);
    ScriptPrinter *ConnectedPrinter() const { return printer_; }
    // Counts the pages anew and goes to the first page.
    void Refresh();
    // Shows the window modally; returns when it is closed.
    int Execute();

    // Refreshes the page buttons, the page text and the zoom text for the
    // shown page `page`.
    void UpdatePageInfo(int page);
    // The shown page (from 1) and the number of pages; 0 when empty.
    int CurrentPage() const;
    int PageCount() const;
    // The zoom in percent; in the whole-page and page-width modes the one
    // that results from the window's size.
    int ZoomPercent() const;
    bool WholePageMode() const;

    void ToolButton1Click();   // first page
    void ToolButton2Click();   // previous page
    void ToolButton3Click();   // next page
    void ToolButton4Click();   // last page
    void ToolButton8Click();   // print
    // A zoom menu item: its tag is WholePage, PageWidth or a percentage.
    void ZoomMenuClick(int tag);
    // A mouse button released over the preview.
    void PreviewMouseUp(Qt::MouseButton button);

    PrintPreviewView *SynEditPrintPreview1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr;   // "Erste Seite"
    QToolButton *ToolButton2 = nullptr;   // "Vorhergehende Seite"
    QToolButton *ToolButton3 = nullptr;   // "Nächste Seite"
    QToolButton *ToolButton4 = nullptr;   // "Letzte Seite"
    QToolButton *ToolButton6 = nullptr;   // "Vergrößern/Verkleinern"
    QToolButton *ToolButton8 = nullptr;   // "Drucken"
    QMenu *PopupMenu1 = nullptr;          // the zoom menu
    QLabel *Label2 = nullptr;             // "Zoom: %d%%"
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;       // the status bar's panel: "Seite: %d von %d"

    // Closing the window drops the drawn page.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const char *name, const QString &caption, int icon);
    void goToPage(int page);
    void showZoom();

    ScriptPrinter *printer_ = nullptr;
    int customPercent_ = 100;   // the zoom outside the two fitting modes
};
