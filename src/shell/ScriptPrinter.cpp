#include "shell/ScriptPrinter.h"

#include "base/Dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QProgressDialog>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

constexpr int kPrintTabWidth = 8;

// The editor switched to the print settings for the lifetime of this
// object: tab width 8, white paper, no line-number margin, the printer's
// magnification and wrapping.  Text the lexer has not coloured yet needs
// nothing here: Scintilla asks the lexer for every line it lays out on
// paper, as it does for the screen.
class PrintSettings
{
public:
    PrintSettings(QsciScintilla *ed, const QsciPrinter &printer) : ed_(ed)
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
        ed_->SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, (unsigned long)printer.magnification());
        ed_->SendScintilla(Sci::SCI_SETPRINTWRAPMODE, (unsigned long)printer.wrapMode());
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

// A device for measuring: one pixel with the printer's resolution, so that
// fonts take the same sizes as on paper.
class MeasureDevice
{
public:
    explicit MeasureDevice(const QPrinter &printer) : image_(1, 1, QImage::Format_RGB32)
    {
        image_.setDotsPerMeterX(qRound(printer.logicalDpiX() / 0.0254));
        image_.setDotsPerMeterY(qRound(printer.logicalDpiY() / 0.0254));
        painter_.begin(&image_);
    }
    QPainter &painter() { return painter_; }

private:
    QImage image_;
    QPainter painter_;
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

ScriptPrinter::Pagination ScriptPrinter::paginate(QPainter &measure)
{
    // The editor is switched to the print settings by the caller.
    Pagination p;
    p.length = editor_->SendScintilla(Sci::SCI_GETLENGTH);
    if (p.length <= 0) {
        p.pages = 1;   // one blank page
        return p;
    }
    // Lay out the first page without drawing.  Every line is one line high
    // (no wrapping), so each page holds as many lines as the first, and a
    // page that is not full is the last.
    QRect area(0, 0, printer_.width(), printer_.height());
    printer_.formatPage(measure, false, area, 1);
    const long next = editor_->SendScintilla(Sci::SCI_FORMATRANGE, 0ul, &measure, area, 0l, p.length);
    if (next >= p.length || next <= 0) {
        // All on one page, or a page that takes no line: nothing more fits.
        p.linesPerPage = next > 0 ? int(editor_->SendScintilla(Sci::SCI_GETLINECOUNT)) : 0;
        p.pages = 1;
        return p;
    }
    p.linesPerPage = int(editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)next));
    // The last line that holds a character (a line end counts; the empty
    // line after a final line end is not printed).
    const long lastLine = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)(p.length - 1));
    p.pages = int(lastLine / p.linesPerPage) + 1;
    return p;
}

ScriptPrinter::Pagination ScriptPrinter::paginate()
{
    MeasureDevice device(printer_);
    return paginate(device.painter());
}

void ScriptPrinter::drawPage(const Pagination &p, int page, QPainter &painter)
{
    // The editor is switched to the print settings by the caller.
    if (p.length <= 0 || p.linesPerPage <= 0 || page < 1 || page > p.pages)
        return;
    const long start =
        editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)(long(page - 1) * p.linesPerPage));
    QRect area(0, 0, printer_.width(), printer_.height());
    printer_.formatPage(painter, true, area, page);
    editor_->SendScintilla(Sci::SCI_FORMATRANGE, 1ul, &painter, area, start, p.length);
}

int ScriptPrinter::pageCount()
{
    if (!editor_)
        return 0;
    PrintSettings settings(editor_, printer_);
    return std::max(paginate().pages, 1);
}

bool ScriptPrinter::paintPage(int page, QPainter &painter)
{
    if (!editor_)
        return false;
    PrintSettings settings(editor_, printer_);
    const Pagination p = paginate();
    if (page < 1 || page > p.pages)
        return false;
    drawPage(p, page, painter);
    return true;
}

bool ScriptPrinter::printPages(int from, int to, const Progress &progress)
{
    if (!editor_)
        return false;
    QPainter painter;
    if (!painter.begin(&printer_))
        return false;
    Pagination p;
    {
        PrintSettings settings(editor_, printer_);
        p = paginate(painter);
    }
    if (p.length <= 0)
        return false;   // the blank page is printed when the painter ends

    int first = 1, last = p.pages;
    if (from > 0 && to >= from) {
        first = from;
        last = std::min(to, p.pages);
    }
    // A printer that makes the copies itself gets one; otherwise every copy
    // is printed whole, one after the other.
    const int copies = printer_.supportsMultipleCopies() ? 1 : std::max(1, printer_.copyCount());
    const bool reverse = printer_.pageOrder() == QPrinter::LastPageFirst;
    const int perCopy = std::max(0, last - first + 1);
    const int total = perCopy * copies;

    std::optional<PrintSettings> settings;
    QElapsedTimer slice;
    bool needNewPage = false;
    bool ok = true;
    for (int done = 0; done < total && ok;) {
        if (!editor_) {
            ok = false;   // the page was closed meanwhile
            break;
        }
        if (!settings) {
            settings.emplace(editor_, printer_);
            slice.start();
        }
        if (needNewPage && !printer_.newPage()) {
            ok = false;
            break;
        }
        needNewPage = true;
        const int index = done % perCopy;
        drawPage(p, reverse ? last - index : first + index, painter);
        ++done;
        if (progress && (slice.elapsed() >= progressMs_ || done == total)) {
            // The editor is itself again while the window handles events.
            settings.reset();
            if (!progress(done, total)) {
                printer_.abort();
                painter.end();
                // An unfinished PDF is no printout.
                if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
                    QFile::remove(printer_.outputFileName());
                return false;
            }
        }
    }
    settings.reset();
    return painter.end() && ok;
}

bool ScriptPrinter::print(const Progress &progress)
{
    // QsciPrinter hides QPrinter's printRange().
    const QPrinter &p = printer_;
    if (p.printRange() == QPrinter::PageRange && p.fromPage() > 0)
        return printPages(printer_.fromPage(), std::max(printer_.fromPage(), printer_.toPage()), progress);
    return printPages(0, 0, progress);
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

    // A long print shows how far it is and can be cancelled; the windows
    // stay alive meanwhile, but take no input.
    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrintProgress"));
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    return print([&dialog](int done, int total) {
        if (dialog.maximum() != total)
            dialog.setMaximum(total);
        dialog.setLabelText(QStringLiteral("Drucke Seite %1 von %2").arg(done).arg(total));
        dialog.setValue(done);
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    });
}

bool ScriptPrinter::setupPrinter(QWidget *parent)
{
    return Dialogs::printerSetup(parent, &printer_);
}
