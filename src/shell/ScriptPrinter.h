#pragma once
// Prints the script of an editor in colour through QScintilla's printer.
//
// The printout: margins 0.6 cm left and 0.5 cm top, right and bottom, no
// header or footer, no line wrapping, tab width 8, no line numbers, the
// editor's own colours and fonts on white paper whatever the editor's
// background.  One copy unless the print dialog asks for more.
//
// Pages are laid out one at a time and only when they are drawn.  Without
// wrapping every line takes one line's height, so every page holds the same
// number of lines: counting the pages lays out no line of the script, and a
// page is found from its number without laying out the pages before it.
//
// The page is laid out in a hidden editor of the printer's own that holds
// that page's lines with the script editor's colours and styles, so the
// editor on screen is never switched to the print settings (tab width 8, no
// line numbers) and keeps its own layout.  Without wrapping a line prints
// only as far as the paper is wide: a line longer than wholeLineBytes()
// goes to that editor cut behind its first characters that fill twice the
// page's width, so a line of megabytes costs a page what a short line costs.
// Text the editor's lexer has not coloured yet (pages beyond the visible
// area) is coloured before it is printed.

#include <Qsci/qsciprinter.h>

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QsciScintilla;
class QWidget;

class ScriptPrinter
{
public:
    // Reports how far a print has come: pages drawn and pages to draw (the
    // copies counted).  Returning false cancels the print.
    using Progress = std::function<bool(int done, int total)>;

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

    // Draws page `page` (from 1) as it is printed, onto a painter whose
    // device has the printer's resolution and whose origin is the top left
    // corner of the printable area.  False without an editor or when the
    // script has no such page.
    bool paintPage(int page, QPainter &painter);

    // Prints pages `from` to `to` (from 1; 0 and 0 print every page) in the
    // printer's number of copies.  `progress`, when given, is called every
    // progressInterval() milliseconds of printing and after the last page;
    // when it returns false the print stops, the job is abandoned and an
    // unfinished PDF file removed.  False without an editor, when the
    // printer fails or when the print was cancelled; an empty script prints
    // one blank page and gives false.
    bool printPages(int from, int to, const Progress &progress = {});

    // Prints as the print dialog left the printer: the chosen page range
    // when the user chose one, otherwise every page.
    bool print(const Progress &progress = {});

    // The print dialog (through the dialog seam) with pages 1 to the page
    // count, all pages preset; prints when it is confirmed, with a progress
    // window whose "Abbrechen" cancels when the print takes long.
    // Cancelling the dialog prints nothing.
    bool printWithDialog(QWidget *parent);

    // The printer set-up dialog (paper, orientation).  True when confirmed.
    bool setupPrinter(QWidget *parent);

    // Milliseconds of printing between two progress reports (default 50).
    int progressInterval() const { return progressMs_; }
    void setProgressInterval(int ms) { progressMs_ = ms; }

    // Lines up to this length go to the page whole; longer ones are cut
    // behind what the paper shows.
    static constexpr long wholeLineBytes() { return 1024; }
    // The bytes the last page drawn took to lay out (what its lines hold,
    // long lines cut).
    long lastPageBytes() const { return lastPageBytes_; }

private:
    struct Pagination {
        long length = 0;       // bytes of the script
        int linesPerPage = 0;  // 0: not even one line fits on a page
        int pages = 0;
    };
    Pagination paginate(QPainter &measure);
    Pagination paginate();
    void drawPage(const Pagination &p, int page, QPainter &painter);
    // The hidden page editor, set to print as the script editor shows.
    QsciScintilla &pageEditor();
    // Fills the page editor with lines [first, end) of the script.
    void fillPage(int first, int end);
    // Where a long line from `start` to `end` may be cut: behind the
    // characters that fill twice the page's width.
    long cutOf(long start, long end);

    QsciPrinter printer_;
    QPointer<QsciScintilla> editor_;
    std::unique_ptr<QsciScintilla> page_;
    int progressMs_ = 50;
    long lastPageBytes_ = 0;
};
