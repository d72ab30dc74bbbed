#include "shell/ScriptPrinter.h"

#include "base/Dialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QProgressDialog>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Sci = QsciScintillaBase;

constexpr int kPrintTabWidth = 8;

// The script editor's view settings that decide how its text looks on
// paper, copied to the page editor: each a getter and its setter, the value
// in the setter's first or second argument.
struct CopiedSetting {
    unsigned get, set;
    bool inLParam;
};
constexpr CopiedSetting kCopiedSettings[] = {
    {Sci::SCI_GETCODEPAGE, Sci::SCI_SETCODEPAGE, false},
    {Sci::SCI_GETVIEWWS, Sci::SCI_SETVIEWWS, false},
    {Sci::SCI_GETWHITESPACESIZE, Sci::SCI_SETWHITESPACESIZE, false},
    {Sci::SCI_GETVIEWEOL, Sci::SCI_SETVIEWEOL, false},
    {Sci::SCI_GETTABDRAWMODE, Sci::SCI_SETTABDRAWMODE, false},
    {Sci::SCI_GETCONTROLCHARSYMBOL, Sci::SCI_SETCONTROLCHARSYMBOL, false},
    {Sci::SCI_GETEXTRAASCENT, Sci::SCI_SETEXTRAASCENT, false},
    {Sci::SCI_GETEXTRADESCENT, Sci::SCI_SETEXTRADESCENT, false},
    {Sci::SCI_GETFONTQUALITY, Sci::SCI_SETFONTQUALITY, false},
    {Sci::SCI_GETPHASESDRAW, Sci::SCI_SETPHASESDRAW, false},
    {Sci::SCI_GETMARGINLEFT, Sci::SCI_SETMARGINLEFT, true},
    {Sci::SCI_GETMARGINRIGHT, Sci::SCI_SETMARGINRIGHT, true},
};

// A style's attributes, each a getter and its setter (the style in the
// first argument, the value in the second).
constexpr std::pair<unsigned, unsigned> kStyleAttributes[] = {
    {Sci::SCI_STYLEGETSIZEFRACTIONAL, Sci::SCI_STYLESETSIZEFRACTIONAL},
    {Sci::SCI_STYLEGETWEIGHT, Sci::SCI_STYLESETWEIGHT},
    {Sci::SCI_STYLEGETITALIC, Sci::SCI_STYLESETITALIC},
    {Sci::SCI_STYLEGETUNDERLINE, Sci::SCI_STYLESETUNDERLINE},
    {Sci::SCI_STYLEGETFORE, Sci::SCI_STYLESETFORE},
    {Sci::SCI_STYLEGETBACK, Sci::SCI_STYLESETBACK},
    {Sci::SCI_STYLEGETEOLFILLED, Sci::SCI_STYLESETEOLFILLED},
    {Sci::SCI_STYLEGETCHARACTERSET, Sci::SCI_STYLESETCHARACTERSET},
    {Sci::SCI_STYLEGETCASE, Sci::SCI_STYLESETCASE},
    {Sci::SCI_STYLEGETVISIBLE, Sci::SCI_STYLESETVISIBLE},
    {Sci::SCI_STYLEGETCHANGEABLE, Sci::SCI_STYLESETCHANGEABLE},
    {Sci::SCI_STYLEGETHOTSPOT, Sci::SCI_STYLESETHOTSPOT},
};

QByteArray styleFontName(const QsciScintilla &ed, int style)
{
    char name[256] = {};
    if (ed.SendScintilla(Sci::SCI_STYLEGETFONT, (unsigned long)style, (void *)nullptr) < long(sizeof name))
        ed.SendScintilla(Sci::SCI_STYLEGETFONT, (unsigned long)style, static_cast<void *>(name));
    return QByteArray(name);
}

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
    QPaintDevice *device() { return &image_; }

private:
    QImage image_;
    QPainter painter_;
};

// The text and the style bytes of a range of an editor.
void appendStyledText(const QsciScintilla &ed, long from, long to, QByteArray &text, QByteArray &styles)
{
    if (to <= from)
        return;
    QByteArray both(2 * (to - from) + 2, '\0');
    ed.SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, both.data());
    const qsizetype n = to - from;
    const qsizetype at = text.size();
    text.resize(at + n);
    styles.resize(at + n);
    for (qsizetype i = 0; i < n; ++i) {
        text[at + i] = both[2 * i];
        styles[at + i] = both[2 * i + 1];
    }
}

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

QsciScintilla &ScriptPrinter::pageEditor()
{
    if (!page_) {
        page_ = std::make_unique<QsciScintilla>();
        page_->setObjectName(QStringLiteral("PrintPage"));
        page_->setAccessibleName(QStringLiteral("Druckseite"));
        page_->setAttribute(Qt::WA_DontShowOnScreen);
        page_->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0ul);
        // Only number margins would print; the page shows none.
        const int margins = int(page_->SendScintilla(Sci::SCI_GETMARGINS));
        for (int m = 0; m < margins; ++m)
            page_->SendScintilla(Sci::SCI_SETMARGINWIDTHN, (unsigned long)m, 0l);
    }
    QsciScintilla &page = *page_;
    const QsciScintilla &ed = *editor_;
    for (const CopiedSetting &c : kCopiedSettings) {
        const long v = ed.SendScintilla(c.get);
        if (page.SendScintilla(c.get) == v)
            continue;
        if (c.inLParam)
            page.SendScintilla(c.set, 0ul, v);
        else
            page.SendScintilla(c.set, (unsigned long)v);
    }
    for (int style = 0; style <= Sci::STYLE_MAX; ++style) {
        const QByteArray font = styleFontName(ed, style);
        if (styleFontName(page, style) != font)
            page.SendScintilla(Sci::SCI_STYLESETFONT, (unsigned long)style, font.constData());
        for (const auto &[get, set] : kStyleAttributes) {
            const long v = ed.SendScintilla(get, (unsigned long)style);
            if (page.SendScintilla(get, (unsigned long)style) != v)
                page.SendScintilla(set, (unsigned long)style, v);
        }
    }
    page.SendScintilla(Sci::SCI_SETTABWIDTH, (unsigned long)kPrintTabWidth);
    page.SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, (unsigned long)Sci::SC_PRINT_COLOURONWHITE);
    page.SendScintilla(Sci::SCI_SETPRINTMAGNIFICATION, (unsigned long)printer_.magnification());
    page.SendScintilla(Sci::SCI_SETPRINTWRAPMODE, (unsigned long)printer_.wrapMode());
    return page;
}

long ScriptPrinter::cutOf(long start, long end)
{
    // Wrapped lines print whole.
    if (printer_.wrapMode() != QsciScintilla::WrapNone)
        return end;
    MeasureDevice device(printer_);
    const double room = 2.0 * printer_.width();
    std::map<int, QFontMetricsF> metrics;
    auto metricsOf = [&](int style) -> const QFontMetricsF & {
        auto it = metrics.find(style);
        if (it == metrics.end()) {
            const QsciScintilla &ed = *editor_;
            QFont font(QString::fromUtf8(styleFontName(ed, style)));
            const double points = double(ed.SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, (unsigned long)style))
                                  / double(Sci::SC_FONT_SIZE_MULTIPLIER);
            font.setPointSizeF(std::max(1.0, points + printer_.magnification()));
            const long weight = ed.SendScintilla(Sci::SCI_STYLEGETWEIGHT, (unsigned long)style);
            font.setWeight(QFont::Weight(std::clamp(int(std::abs(weight)), 100, 900)));
            font.setItalic(ed.SendScintilla(Sci::SCI_STYLEGETITALIC, (unsigned long)style) != 0);
            it = metrics.emplace(style, QFontMetricsF(font, device.device())).first;
        }
        return it->second;
    };
    // Characters are measured a piece at a time until they fill the room;
    // a piece ends where a character starts.
    constexpr long kPiece = 512;
    double width = 0;
    long pos = start;
    while (pos < end && width < room) {
        QByteArray text, styles;
        appendStyledText(*editor_, pos, std::min(end, pos + kPiece + 4), text, styles);
        qsizetype n = std::min<qsizetype>(text.size(), kPiece);
        while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            ++n;
        for (qsizetype i = 0; i < n;) {
            qsizetype j = i + 1;
            while (j < n && styles[j] == styles[i])
                ++j;
            // A tab or a control character (drawn as a blob with its name)
            // takes at least a blank's width on paper; measured as nothing,
            // a line of them would go to the page whole.
            QString run = QString::fromUtf8(text.constData() + i, j - i);
            for (QChar &c : run) {
                if (c.unicode() < 32 || c.unicode() == 127)
                    c = QLatin1Char(' ');
            }
            width += metricsOf(static_cast<unsigned char>(styles[i])).horizontalAdvance(run);
            i = j;
        }
        pos += n;
    }
    return pos;
}

void ScriptPrinter::fillPage(int first, int end)
{
    const QsciScintilla &ed = *editor_;
    const long length = ed.SendScintilla(Sci::SCI_GETLENGTH);
    const long lineCount = ed.SendScintilla(Sci::SCI_GETLINECOUNT);
    const long from = ed.SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)first);
    const long to = end < lineCount ? ed.SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)end) : length;
    // The lexer colours what it has not coloured yet, up to the page's end.
    const long styled = ed.SendScintilla(Sci::SCI_GETENDSTYLED);
    if (styled < to)
        ed.SendScintilla(Sci::SCI_COLOURISE, (unsigned long)styled, to);

    QByteArray text, styles;
    long run = from;   // start of the text still to take
    for (int line = first; line < end; ++line) {
        const long start = ed.SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)line);
        const long lineEnd = ed.SendScintilla(Sci::SCI_GETLINEENDPOSITION, (unsigned long)line);
        if (lineEnd - start <= wholeLineBytes())
            continue;
        appendStyledText(ed, run, cutOf(start, lineEnd), text, styles);
        run = lineEnd;   // the line end goes with the next piece
    }
    appendStyledText(ed, run, to, text, styles);
    lastPageBytes_ = long(text.size());

    QsciScintilla &page = *page_;
    page.SendScintilla(Sci::SCI_CLEARALL);
    page.SendScintilla(Sci::SCI_APPENDTEXT, (unsigned long)text.size(), text.constData());
    page.SendScintilla(Sci::SCI_STARTSTYLING, 0ul, 0l);
    page.SendScintilla(Sci::SCI_SETSTYLINGEX, (unsigned long)styles.size(), styles.constData());
}

ScriptPrinter::Pagination ScriptPrinter::paginate(QPainter &measure)
{
    // The page editor is prepared by the caller.
    Pagination p;
    p.length = editor_->SendScintilla(Sci::SCI_GETLENGTH);
    if (p.length <= 0) {
        p.pages = 1;   // one blank page
        return p;
    }
    // Every line is one line high (no wrapping), whatever it holds: the
    // lines a page takes are counted on empty lines, as many as make more
    // than a page.
    QsciScintilla &page = *page_;
    QRect area(0, 0, printer_.width(), printer_.height());
    long lines = 256;
    long next = 0;
    for (;;) {
        const QByteArray empty(lines, '\n');
        page.SendScintilla(Sci::SCI_CLEARALL);
        page.SendScintilla(Sci::SCI_APPENDTEXT, (unsigned long)empty.size(), empty.constData());
        page.SendScintilla(Sci::SCI_STARTSTYLING, 0ul, 0l);
        page.SendScintilla(Sci::SCI_SETSTYLINGEX, (unsigned long)empty.size(), QByteArray(lines, '\0').constData());
        printer_.formatPage(measure, false, area, 1);
        next = page.SendScintilla(Sci::SCI_FORMATRANGE, 0ul, &measure, area, 0l, lines);
        if (next < lines || lines >= (1l << 22))
            break;
        lines *= 4;
    }
    p.linesPerPage = int(std::max(0l, next));   // here a position is a line
    // The last line that holds a character (a line end counts; the empty
    // line after a final line end is not printed).
    const long lastLine = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)(p.length - 1));
    p.pages = p.linesPerPage > 0 ? int(lastLine / p.linesPerPage) + 1 : 1;
    return p;
}

ScriptPrinter::Pagination ScriptPrinter::paginate()
{
    MeasureDevice device(printer_);
    return paginate(device.painter());
}

void ScriptPrinter::drawPage(const Pagination &p, int page, QPainter &painter)
{
    // The page editor is prepared by the caller.
    if (p.length <= 0 || p.linesPerPage <= 0 || page < 1 || page > p.pages)
        return;
    const long lineCount = editor_->SendScintilla(Sci::SCI_GETLINECOUNT);
    const long first = long(page - 1) * p.linesPerPage;
    fillPage(int(first), int(std::min(lineCount, first + p.linesPerPage)));
    QRect area(0, 0, printer_.width(), printer_.height());
    printer_.formatPage(painter, true, area, page);
    page_->SendScintilla(Sci::SCI_FORMATRANGE, 1ul, &painter, area, 0l, page_->SendScintilla(Sci::SCI_GETLENGTH));
}

int ScriptPrinter::pageCount()
{
    if (!editor_)
        return 0;
    pageEditor();
    return std::max(paginate().pages, 1);
}

bool ScriptPrinter::paintPage(int page, QPainter &painter)
{
    if (!editor_)
        return false;
    pageEditor();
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
    pageEditor();
    const Pagination p = paginate(painter);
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

    QElapsedTimer slice;
    slice.start();
    bool needNewPage = false;
    bool ok = true;
    for (int done = 0; done < total && ok;) {
        if (!editor_) {
            ok = false;   // the page was closed meanwhile
            break;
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
            if (!progress(done, total)) {
                printer_.abort();
                painter.end();
                // An unfinished PDF is no printout.
                if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
                    QFile::remove(printer_.outputFileName());
                return false;
            }
            slice.restart();
            // The window may have changed the script's look meanwhile.
            if (editor_)
                pageEditor();
        }
    }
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
