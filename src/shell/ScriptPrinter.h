#pragma once
// Prints the script of an editor in colour through QScintilla's printer.
//
// The printout: margins 0.6 cm left and 0.5 cm top, right and bottom, no
// header or footer, no line wrapping, tab width 8, no line numbers, the
// editor's own colours and fonts on white paper whatever the editor's
// background.  One copy unless the print dialog asks for more.
//
// Tab width and the line-number margin belong to the editor; they are
// switched for the print and put back before a call returns, so the editor
// on screen does not change.  Text the editor's lexer has not coloured yet
// (pages beyond the visible area) is coloured before it is printed.

#include <Qsci/qsciprinter.h>

#include <QPointer>
#include <QString>

class QsciScintilla;
class QWidget;

class ScriptPrinter
{
public:
    ScriptPrinter();
    ~ScriptPrinter();
    ScriptPrinter(const ScriptPrinter &) = delete;
    ScriptPrinter &operator=(const ScriptPrinter &) = delete;

    // The printer device: page layout, output (printer or PDF file), page
    // range and copies.  The print dialogs change it.
    QsciPrinter &printer() { return printer_; }

    // The editor whose script is printed; `title` names the print job (and
    // the suggested PDF file).  The editor may be destroyed at any time.
    void setEditor(QsciScintilla *editor, const QString &title = QString());
    QsciScintilla *editor() const { return editor_; }

    // Pages the whole script takes with the printer's current page layout:
    // at least 1 for an empty script, 0 without an editor.
    int pageCount();

    // Prints pages `from` to `to` (from 1; 0 and 0 print every page) in the
    // printer's number of copies.  False without an editor or when the
    // printer fails; an empty script prints one blank page and gives false.
    bool printPages(int from, int to);

    // Prints as the print dialog left the printer: the chosen page range
    // when the user chose one, otherwise every page.
    bool print();

    // The print dialog (through the dialog seam) with pages 1 to the page
    // count, all pages preset; prints when it is confirmed.  Cancelling
    // prints nothing.
    bool printWithDialog(QWidget *parent);

    // The printer set-up dialog (paper, orientation).  True when confirmed.
    bool setupPrinter(QWidget *parent);

    // Draws every page, one copy, onto the printer while a print preview
    // has switched it to preview output (QPrintPreviewWidget::paintRequested).
    void paintPreview();

private:
    QsciPrinter printer_;
    QPointer<QsciScintilla> editor_;
};
