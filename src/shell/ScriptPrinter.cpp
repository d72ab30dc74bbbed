#include "shell/ScriptPrinter.h"

#include "base/Dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kPrintTabWidth = 8;

// The editor switched to the print settings for the lifetime of this
// object: tab width 8, white paper, no line-number margin.  Text the lexer
// has not coloured yet needs nothing here: Scintilla asks the lexer for
// every line it lays out on paper, as it does for the screen.
class PrintSettings
{
public:
    explicit PrintSettings(QsciScintilla *ed) : ed_(ed)
    {
        tabWidth_ = int(ed_->SendScintilla(Sci::SCI_GETTABWIDTH));
        colourMode_ = int(ed_->SendScintilla(Sci::SCI_GETPRINTCOLOURMODE));
        magnification_ = int(ed_->SendScintilla(Sci::SCI_GETPRINTMAGNIFICATION));
        wrapMode_ = int(ed_->SendScintilla(Sci::SCI_GETPRINTWRAPMODE));
        // Only number margins are printed; hide them.
        const int margins = int(ed_->SendScintilla(Sci::SCI_GETMARGINS));
        for (int m = 0; m < margins; ++m) {
            const long width = ed_->SendScintilla(Sci::SCI_GETMARGINWIDTHN, (unsigned long)m);
            if (width > 0 && ed_->SendScintilla(Sci::SCI_GETMARGINTYPEN, (unsigned long)m) == Sci::SC_MARGIN_NUMBER) {
                numberMargins_.push_back({m, width});
                ed_->SendScintilla(Sci::SCI_SETMARGINWIDTHN, (unsigned long)m, 0l);
            }
        }
        if (tabWidth_ != kPrintTabWidth)
            ed_->SendScintilla(Sci::SCI_SETTABWIDTH, (unsigned long)kPrintTabWidth);
        ed_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, (unsigned long)Sci::SC_PRINT_COLOURONWHITE);
    }
    ~PrintSettings()
    {
        if (!ed_)
            return;
        ed_->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, (unsigned long)wrapMode_);
        ed_->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, (unsigned long)magnification_);
        ed_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, (unsigned long)colourMode_);
        if (tabWidth_ != kPrintTabWidth)
            ed_->SendScintilla(Sci::SCI_SETTABWIDTH, (unsigned long)tabWidth_);
        for (const auto &[margin, width] : numberMargins_)
            ed_->SendScintilla(Sci::SCI_SETMARGINWIDTHN, (unsigned long)margin, width);
    }
    PrintSettings(const PrintSettings &) = delete;
    PrintSettings &operator=(const PrintSettings &) = delete;

private:
    QPointer<QsciScintilla> ed_;
    int tabWidth_ = 0;
    int colourMode_ = 0;
    int magnification_ = 0;
    int wrapMode_ = 0;
    std::vector<std::pair<int, long>> numberMargins_;
};

// The printer's page range and copies for the lifetime of this object.
class PrinterRange
{
public:
    PrinterRange(QPrinter &p, int from, int to, int copies) : p_(p)
    {
        from_ = p.fromPage();
        to_ = p.toPage();
        range_ = p.printRange();
        copies_ = p.copyCount();
        set(from, to);
        if (copies > 0)
            p.setCopyCount(copies);
    }
    ~PrinterRange()
    {
        set(from_, to_);
        p_.setPrintRange(range_);
        p_.setCopyCount(copies_);
    }
    PrinterRange(const PrinterRange &) = delete;
    PrinterRange &operator=(const PrinterRange &) = delete;

private:
    void set(int from, int to)
    {
        if (from > 0 && to >= from)
            p_.setFromTo(from, to);
        else
            p_.setPageRanges(QPageRanges());
    }
    QPrinter &p_;
    int from_ = 0, to_ = 0, copies_ = 1;
    QPrinter::PrintRange range_ = QPrinter::AllPages;
};

} // namespace

ScriptPrinter::ScriptPrinter()
{
    printer_.setCopyCount(1);
    printer_.setWrapMode(QsciScintilla::WrapNone);
    printer_.setMagnification(0);
    printer_.setFullPage(false);
    // Margins from the paper's edges; no header or footer takes room.
    printer_.setPageMargins(QMarginsF(6.0, 5.0, 5.0, 5.0), QPageLayout::Millimeter);
}

ScriptPrinter::~ScriptPrinter() = default;

void ScriptPrinter::setEditor(QsciScintilla *editor, const QString &title)
{
    editor_ = editor;
    printer_.setDocName(title);
}

int ScriptPrinter::pageCount()
{
    if (!editor_)
        return 0;
    PrintSettings settings(editor_);
    editor_->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, (unsigned long)printer_.magnification());
    editor_->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, (unsigned long)printer_.wrapMode());

    // Lay the pages out without drawing, measured on a device with the
    // printer's resolution: the same line heights as on paper.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(printer_.logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(printer_.logicalDpiY() / 0.0254));
    QPainter painter(&probe);
    const QRect page(0, 0, printer_.width(), printer_.height());
    const long end = editor_->SendScintilla(Sci::SCI_GETLENGTH);
    long pos = 0;
    int pages = 0;
    while (pos < end) {
        QRect area = page;
        printer_.formatPage(painter, false, area, pages + 1);
        const long next = editor_->SendScintilla(Sci::SCI_FORMATRANGE, 0ul, &painter, area, pos, end);
        ++pages;
        if (next <= pos)
            break;   // a page that takes no line: nothing more fits
        pos = next;
    }
    return std::max(pages, 1);
}

bool ScriptPrinter::printPages(int from, int to)
{
    if (!editor_)
        return false;
    PrintSettings settings(editor_);
    PrinterRange range(printer_, from, to, 0);
    return printer_.printRange(editor_);
}

bool ScriptPrinter::print()
{
    // QsciPrinter hides QPrinter's printRange().
    const QPrinter &p = printer_;
    if (p.printRange() == QPrinter::PageRange && p.fromPage() > 0)
        return printPages(printer_.fromPage(), std::max(printer_.fromPage(), printer_.toPage()));
    return printPages(0, 0);
}

bool ScriptPrinter::printWithDialog(QWidget *parent)
{
    if (!editor_)
        return false;
    const int pages = pageCount();
    printer_.setPrintRange(QPrinter::AllPages);
    printer_.setFromTo(1, pages);
    if (!Dialogs::printDialog(parent, &printer_, 1, pages))
        return false;
    return print();
}

bool ScriptPrinter::setupPrinter(QWidget *parent)
{
    return Dialogs::printerSetup(parent, &printer_);
}

void ScriptPrinter::paintPreview()
{
    if (!editor_)
        return;
    PrintSettings settings(editor_);
    PrinterRange range(printer_, 0, 0, 1);
    printer_.printRange(editor_);
}
