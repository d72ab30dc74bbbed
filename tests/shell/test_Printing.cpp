// Printing a script and the print preview: page counts and page ranges
// checked on PDF output, colours and margins on rendered pages, the
// preview's page buttons, texts and zoom.

#include "FormTest.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "base/TextCodec.h"
#include "language/SynUniLexer.h"
#include "language/SynUniSyn.h"
#include "language/SyntaxFile.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/PrintPreviewView.h"
#include "shell/PrintController.h"
#include "shell/ScriptPrinter.h"
#include "shell/TForm1.h"
#include "shell/WindowPageHost.h"
#include "shell/TPrintForm.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Keyword group 0 red, range 0 (comments) green; both bold.
const char *kSyntax = "[KEYWORD]\nNAME=Befehle\nCOLOR=255\nBOLD=1\nLIST=if,endif\n"
                      "[RANGE]\nNAME=Kommentar\nFROM=//\nTO=\nCOLOR=0x008000\n";

// Pages of a PDF file: its page objects.
int pdfPageCount(const QString &path)
{
    // Counts every "/Type /Page" dictionary in the raw bytes and skips "/Type /Pages", the page
    // tree nodes, by looking at the one byte after the key. Only that exact spelling with one
    // blank is counted. A file that cannot be opened gives -1, so a missing PDF never equals an
    // expected count of zero or more.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    const QByteArray key("/Type /Page");
    int pages = 0;
    // Each search starts one byte after the last match, so every occurrence is counted once;
    // indexOf returns -1 after the last one, which ends the loop.
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        // At the very end of the file mid() returns an empty array, which is not "s", so a match
        // there still counts as a page.
        if (pdf.mid(at + key.size(), 1) != "s")
            ++pages;
    }
    return pages;
}

// The text of one page of a PDF file.
QString pdfPageText(const QString &path, int page)
{
    // pdftotext gets -f and -l set to the same number, so it extracts that one page, and "-" sends
    // the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), path, QStringLiteral("-")});
    // On a timeout or a non-zero exit the marker text is returned instead of an empty string, so a
    // failed contains() check shows the reason in the test output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed; scripts/setup.sh installs poppler-utils>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One page of a PDF file as an image.
QImage pdfPageImage(const QString &path, int page, int dpi)
{
    // With -singlefile pdftoppm appends no page number to the prefix, so the picture is at prefix
    // + ".png". It is converted to RGB32 so that == comparisons work against images made by
    // blankPage().
    const QString prefix = path + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    // A missing tool or a failed run gives a null image, which callers check with isNull() before
    // they compare pixels.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// "Zeile 001" ... "Zeile n", joined by CR LF without a line end after the last.
QString numberedLines(int n, int from = 1)
{
    // The field width 3 is a minimum: i = 7 gives "Zeile 007", i = 1000 gives "Zeile 1000". n = 0
    // gives an empty script, and n lines make exactly n editor lines.
    QStringList lines;
    for (int i = from; i < from + n; ++i)
        lines << QStringLiteral("Zeile %1").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

// QScintilla's own printout of a whole script, page after page, each page
// kept as an image.  The printer prints into a PDF nobody reads, so that its
// page breaks go through, while its pages are drawn onto one image that is
// copied whenever the next page begins.
class EagerPages : public QsciPrinter
{
public:
    // One copy of the canvas for each page that the next page's start has closed; the last page is
    // pushed by the caller.
    std::vector<QImage> pages;
    // The one image that the painter handed to printRange draws on; it is cleared at the start of
    // every drawn page.
    QImage canvas;
    // QsciPrinter calls this before each page. Pages outside the range come with drawing false and
    // are neither copied nor cleared. From the second drawn page on, the canvas still holds the
    // page before, so it is copied first and then the area is filled white. Only the printable
    // area is cleared, which is all of blankPage().
    void formatPage(QPainter &painter, bool drawing, QRect &area, int) override
    {
        if (!drawing)
            return;
        if (started_)
            pages.push_back(canvas.copy());
        started_ = true;
        painter.fillRect(area, Qt::white);
    }

private:
    // Stays false until the first drawn page, so that call copies nothing.
    bool started_ = false;
};

// Each test gets a fresh temporary directory, settings store, lexer, unshown editor and
// ScriptPrinter that writes A4 PDF to out.pdf.
class Printing : public ::testing::Test
{
protected:
    // The settings are written before build(), which reads the background colour and hands the
    // store to the lexer. The font and the black-on-white colours fix the line height and the
    // pixel colours the tests measure.
    void SetUp() override
    {
        setUpSettings()->Fontname = QStringLiteral("Liberation Mono");
        setUpSettings()->Fontsize = 10;
        setUpSettings()->Textfarbe = 0x000000;
        setUpSettings()->Hintergrundfarbe = 0xFFFFFF;
        build();
        // pdf() lies inside dir_, so no test can run without it.
        ASSERT_TRUE(dir_.isValid());
    }
    // The responder is cleared so that no later test gets this test's answers. The order releases
    // each holder before what it points to: the form (connected to the printer), the printer
    // (given the editor), the editor (with the lexer installed), then the lexer.
    void TearDown() override
    {
        Dialogs::setResponder({});
        form_.reset();
        printer_.reset();
        editor_.reset();
        syn_.reset();
    }

    // A page editor with the program's lexer, as the settings stand now.
    void build()
    {
        // build() may be called again after the settings change. The objects that point at the old
        // lexer are released first, because make_unique replaces syn_ below.
        form_.reset();
        printer_.reset();
        editor_.reset();
        syn_ = std::make_unique<TSynUniSyn>();
        syn_->SetSettings(&store_);
        auto root = std::make_unique<TSynRange>();
        TSynInfo info;
        QStringList messages;
        // The messages and info from parsing kSyntax are not checked; only the rule tree in root
        // is used.
        ParseSyntaxLines(TextCodec::splitLines(QString::fromUtf8(kSyntax)), *root, info, messages,
                         settings().Hintergrundfarbe);
        syn_->SetRules(std::move(root));
        editor_ = std::make_unique<QsciScintilla>();
        editor_->resize(400, 200);
        // The screen background comes from the setting, so a dark setting gives a dark page on
        // screen, which the dark-page test expects to survive printing.
        editor_->setPaper(SynColorToQColor(settings().Hintergrundfarbe));
        InstallLexer(editor_.get(), syn_.get());
        printer_ = std::make_unique<ScriptPrinter>();
        printer_->setEditor(editor_.get(), QStringLiteral("Test.scp"));
        // Every ScriptPrinter print lands in pdf(). Tests remove that file first, so a file left
        // over from an earlier case is never counted.
        printer_->printer().setOutputFormat(QPrinter::PdfFormat);
        printer_->printer().setPageSize(QPageSize(QPageSize::A4));
        printer_->printer().setOutputFileName(pdf());
    }

    QString pdf() const { return dir_.filePath(QStringLiteral("out.pdf")); }

    // A white page of the printable area, in the printer's resolution.
    QImage blankPage()
    {
        // width() and height() are the printable area inside the margins. The dots per metre come
        // from the printer's logical dpi so that fonts on the image are measured as on the
        // printer: 96 dpi / 0.0254 = 3779.5, rounded to 3780. Without this the pages compared
        // below would differ.
        QPrinter &p = printer_->printer();
        QImage img(QSize(p.width(), p.height()), QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(p.logicalDpiX() / 0.0254));
        img.setDotsPerMeterY(qRound(p.logicalDpiY() / 0.0254));
        img.fill(Qt::white);
        return img;
    }

    // The program's page layout; the editor set to print by hand: tab
    // width 8, colours on white, no margins.
    void asTheProgramPrints(QsciPrinter &library, const QString &file)
    {
        // Puts the editor and the library printer into the layout that ScriptPrinter is compared
        // against: tab width 8, no line-number or symbol margins, colours on white, A4 with
        // margins of 6 mm left and 5 mm top, right and bottom, no wrapping, no magnification. The
        // editor keeps the tab and margin widths afterwards, so tests set their own tab width
        // after this call.
        editor_->setTabWidth(8);
        editor_->setMarginWidth(0, 0);
        editor_->setMarginWidth(1, 0);
        editor_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, (unsigned long)Sci::SC_PRINT_COLOURONWHITE);
        library.setPageSize(QPageSize(QPageSize::A4));
        library.setFullPage(false);
        library.setPageMargins(QMarginsF(6.0, 5.0, 5.0, 5.0), QPageLayout::Millimeter);
        library.setWrapMode(QsciScintilla::WrapNone);
        library.setMagnification(0);
        library.setOutputFormat(QPrinter::PdfFormat);
        library.setOutputFileName(file);
    }

    // QScintilla's own printout of the whole script, in a row, page by page.
    std::vector<QImage> libraryPages()
    {
        // The sizes must match first, or every page comparison fails on size alone.
        EagerPages library;
        asTheProgramPrints(library, dir_.filePath(QStringLiteral("library.pdf")));
        EXPECT_EQ(library.width(), printer_->printer().width());
        EXPECT_EQ(library.height(), printer_->printer().height());
        // Begins the print job, so the page breaks that printRange asks for go to an active device
        // while the drawing itself goes to the canvas painter.
        QPainter pdfPainter(&library);   // the printer is printing
        library.canvas = blankPage();
        {
            // The canvas painter ends at the close of this block, before the canvas is pushed as
            // the last page.
            QPainter painter(&library.canvas);
            EXPECT_TRUE(library.printRange(editor_.get(), painter));
        }
        library.pages.push_back(library.canvas);
        // The colour mode set by asTheProgramPrints is reset, so the editor keeps no print
        // setting.
        editor_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, (unsigned long)Sci::SC_PRINT_NORMAL);
        return library.pages;
    }

    // Lines that fit on one page: printable height over the line height.
    // The printer draws with the screen's resolution, so the printed line
    // is as high as the line on screen.
    int linesPerPage()
    {
        const int lineHeight = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
        EXPECT_GT(lineHeight, 0);
        return lineHeight > 0 ? printer_->printer().height() / lineHeight : 1;
    }

    // The dialog answers: the page range (0: all pages) and copies.
    void answerPrintDialog(int from, int to, int copies, Dialogs::Request *asked = nullptr,
                           int *presetTo = nullptr)
    {
        // The values are captured by copy, so the responder stays valid after this call. Any other
        // request gets a default-built Answer. The request and the printer's toPage are recorded
        // before anything is changed, so the test sees what the code preset.
        Dialogs::setResponder([=, this](const Dialogs::Request &r) {
            Dialogs::Answer a;
            if (r.type != Dialogs::Request::Print)
                return a;
            if (asked)
                *asked = r;
            if (presetTo)
                *presetTo = r.printer->toPage();
            r.printer->setOutputFileName(pdf());
            if (from > 0) {
                r.printer->setPrintRange(QPrinter::PageRange);
                r.printer->setFromTo(from, to);
            } else {
                r.printer->setPrintRange(QPrinter::AllPages);
                // The page ranges are cleared as well, so a range chosen in an earlier loop case
                // does not carry into an "all pages" case.
                r.printer->setPageRanges(QPageRanges());
            }
            r.printer->setCopyCount(copies);
            a.button = Dialogs::Ok;
            return a;
        });
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir dir_;
    // The test's settings: the lexer's font and colours.
    TSettingsStore store_;
    const TSettings &settings() const { return store_.current(); }
    // Changes the record for the test, as if read from "Pendrake.ini".
    SetUpSettings setUpSettings() { return SetUpSettings(store_); }
    // Holds the rules installed in the editor, so it is released last.
    std::unique_ptr<TSynUniSyn> syn_;
    std::unique_ptr<QsciScintilla> editor_;
    std::unique_ptr<ScriptPrinter> printer_;
    std::unique_ptr<TPrintForm> form_;
};

TEST_F(Printing, PageCountFollowsLineHeightAndMargins)
{
    QPrinter &p = printer_->printer();
    // linesPerPage() relies on this: the printer's resolution equals the editor's, so printed
    // lines are as high as lines on screen.
    ASSERT_EQ(p.resolution(), editor_->logicalDpiY());
    // A4 less 5 mm at the top and bottom, 6 mm left and 5 mm right.
    EXPECT_NEAR(p.height(), (297.0 - 10.0) / 25.4 * p.resolution(), 2.0);
    EXPECT_NEAR(p.width(), (210.0 - 11.0) / 25.4 * p.resolution(), 2.0);
    // More than 20 lines per page is needed, or the page limits below would fall together.
    const int perPage = linesPerPage();
    ASSERT_GT(perPage, 20);

    const struct {
        int lines;
        bool lineEnd;   // a line end after the last line
        int pages;
    } cases[] = {{0, false, 1},           {1, false, 1},           {perPage, false, 1},
                 {perPage, true, 1},      {perPage + 1, false, 2}, {perPage + 1, true, 2},
                 {3 * perPage, true, 3},  {3 * perPage + 1, false, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << (c.lineEnd ? " + CR LF" : ""));
        editor_->setText(numberedLines(c.lines) + (c.lineEnd ? QStringLiteral("\r\n") : QString()));
        QFile::remove(pdf());
        EXPECT_EQ(printer_->pageCount(), c.pages);
        // An empty script may return false from printPages, but the PDF must still have one page.
        EXPECT_TRUE(printer_->printPages(0, 0) || c.lines == 0);
        EXPECT_EQ(pdfPageCount(pdf()), c.pages);
    }
}

TEST_F(Printing, CountingPagesLaysOutTheFirstPageOnly)
{
    // The editor is never shown, so nothing but the printer colours text:
    // how far the text is coloured tells how far it was laid out.
    const int perPage = linesPerPage();
    // 40 * perPage - 5 lines give 40 pages, the last one 5 lines short.
    editor_->setText(numberedLines(40 * perPage - 5));
    ASSERT_EQ(editor_->SendScintilla(Sci::SCI_GETENDSTYLED), 0);
    EXPECT_EQ(printer_->pageCount(), 40);
    // Counting the pages may colour at most the first page and the start of the next line, not all
    // 40 pages.
    EXPECT_LE(editor_->SendScintilla(Sci::SCI_GETENDSTYLED),
              editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)perPage + 1));
    // Drawing page 3 lays out page 3 (its text coloured from the top).
    QImage page(printer_->printer().width(), printer_->printer().height(), QImage::Format_RGB32);
    QPainter painter(&page);
    ASSERT_TRUE(printer_->paintPage(3, painter));
    EXPECT_LE(editor_->SendScintilla(Sci::SCI_GETENDSTYLED),
              editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, 3ul * perPage + 1));
    // Page numbers start at 1 and end at pageCount(), so 41 and 0 both fail.
    EXPECT_FALSE(printer_->paintPage(41, painter));
    EXPECT_FALSE(printer_->paintPage(0, painter));
}

TEST_F(Printing, DialogPrintsTheChosenPagesInTheChosenCopies)
{
    const int perPage = linesPerPage();
    // 5 * perPage - 3 lines give 5 pages.
    editor_->setText(numberedLines(5 * perPage - 3));
    ASSERT_EQ(printer_->pageCount(), 5);

    const struct {
        int from, to, copies;
        int pages;
        int firstLine;   // on the first printed page
    } cases[] = {
        {0, 0, 1, 5, 1},
        {2, 3, 1, 2, perPage + 1},
        {2, 3, 2, 4, perPage + 1},
        {5, 5, 1, 1, 4 * perPage + 1},
        {4, 9, 1, 2, 3 * perPage + 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " x" << c.copies);
        QFile::remove(pdf());
        Dialogs::Request asked;
        int presetTo = 0;
        answerPrintDialog(c.from, c.to, c.copies, &asked, &presetTo);
        ASSERT_TRUE(printer_->printWithDialog(nullptr));
        EXPECT_EQ(asked.type, Dialogs::Request::Print);
        EXPECT_EQ(asked.minPage, 1);
        EXPECT_EQ(asked.maxPage, 5);
        // The dialog is offered pages 1 to 5, with the last page already preset.
        EXPECT_EQ(presetTo, 5);
        EXPECT_EQ(pdfPageCount(pdf()), c.pages);
        const QString first = pdfPageText(pdf(), 1);
        EXPECT_TRUE(first.contains(QStringLiteral("Zeile %1").arg(c.firstLine, 3, 10, QLatin1Char('0')))) << first.left(200).toStdString();
        // The line just before the first expected one must not be there; for firstLine 1 that is
        // "Zeile 000", which no script contains.
        EXPECT_FALSE(first.contains(QStringLiteral("Zeile %1").arg(c.firstLine - 1, 3, 10, QLatin1Char('0'))));
    }
}

TEST_F(Printing, CancelledDialogPrintsNothing)
{
    editor_->setText(numberedLines(10));
    QFile::remove(pdf());
    bool asked = false;
    // The flag records whether the print dialog was the question asked; Cancel is returned for any
    // request.
    Dialogs::setResponder([&](const Dialogs::Request &r) {
        asked = r.type == Dialogs::Request::Print;
        return Dialogs::Answer{Dialogs::Cancel, {}};
    });
    EXPECT_FALSE(printer_->printWithDialog(nullptr));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(Printing, DarkPagePrintsInColourOnWhiteAndStaysDarkOnScreen)
{
    // build() runs again so the lexer and the editor take the new colours.
    setUpSettings()->Hintergrundfarbe = 0x302020;   // dark blue-grey
    setUpSettings()->Textfarbe = 0xC0C0C0;          // light grey
    build();
    const int perPage = linesPerPage();
    // Keywords and a comment only on page 3, far below the visible area.
    QString text = numberedLines(2 * perPage);
    text += QStringLiteral("\r\nif <src.x> == 1\r\n\t// Kommentar\r\nendif\r\n") + numberedLines(10, 900);
    editor_->setText(text);
    // The page on screen: tab width 4, line numbers, caret line, everything
    // selected.  None of it belongs on paper.
    editor_->setTabWidth(4);
    editor_->setMarginType(0, QsciScintilla::NumberMargin);
    editor_->setMarginWidth(0, 60);
    editor_->setCaretLineVisible(true);
    editor_->setCaretLineBackgroundColor(Qt::yellow);
    editor_->selectAll();
    // The text of page 3 is not styled yet, so its colours on paper come from the printer's own
    // styling pass.
    ASSERT_LT(editor_->SendScintilla(Sci::SCI_GETENDSTYLED), editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2ul * perPage));
    const long screenBack = editor_->SendScintilla(Sci::SCI_STYLEGETBACK, (unsigned long)Sci::STYLE_DEFAULT);

    QFile::remove(pdf());
    // Printing page 3 alone must give a one-page PDF.
    ASSERT_TRUE(printer_->printPages(3, 3));
    ASSERT_EQ(pdfPageCount(pdf()), 1);

    // The page on screen is as it was.
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_GETTABWIDTH), 4);
    EXPECT_EQ(editor_->marginWidth(0), 60);
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_STYLEGETBACK, (unsigned long)Sci::STYLE_DEFAULT), screenBack);
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_GETPRINTCOLOURMODE), Sci::SC_PRINT_NORMAL);

    const int dpi = 96;
    const QImage img = pdfPageImage(pdf(), 1, dpi);
    ASSERT_FALSE(img.isNull()) << "pdftoppm missing? scripts/setup.sh installs poppler-utils";
    // Near-white pixels are paper and are skipped. Every other pixel moves the leftmost and
    // topmost ink and falls into one class: keyword red, comment green, light grey text (0xC0C0C0,
    // channels within 12 of each other and above 150), or dark, meaning all channels below 90, as
    // the dark background or a selection would be.
    int red = 0, green = 0, grey = 0, dark = 0, other = 0;
    int left = img.width(), top = img.height();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
                continue;   // paper
            left = std::min(left, x);
            top = std::min(top, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++red;
            else if (c.green() > 80 && c.red() < 60 && c.blue() < 60)
                ++green;
            else if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 150)
                ++grey;
            else if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ++dark;
            else
                ++other;
        }
    }
    EXPECT_GT(red, 20) << "keywords in their colour";
    EXPECT_GT(green, 20) << "the comment in its colour";
    EXPECT_GT(grey, 100) << "plain text in the text colour";
    EXPECT_EQ(dark, 0) << "no dark background, no selection";
    // Margins: text from 6 mm left and 5 mm top, not shifted by line numbers.
    const double mm = dpi / 25.4;
    EXPECT_GE(left, int(6 * mm) - 1);
    EXPECT_LE(left, int(6 * mm) + 4);
    EXPECT_GE(top, int(5 * mm) - 1);
    EXPECT_LE(top, int(5 * mm) + 6);
    // The print has no yellow caret line.
    EXPECT_LT(other, red + green + grey) << "unexpected colours on paper";
}

TEST_F(Printing, TabsPrintEightWide)
{
    // "\tX" lands where eight blanks put it, whatever the page's tab width.
    editor_->setTabWidth(2);
    editor_->setText(QStringLiteral("\tX\r\n        Y"));
    QFile::remove(pdf());
    ASSERT_TRUE(printer_->printPages(0, 0));
    const QImage img = pdfPageImage(pdf(), 1, 96);
    ASSERT_FALSE(img.isNull());
    // Scans columns left to right and returns the first x whose pixel in the given rows is darker
    // than mid-grey; -1 means that band has no ink.
    auto firstInk = [&](int fromY, int toY) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = fromY; y < toY; ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    const int lineHeight = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
    // The first line starts below the 5 mm top margin, 18 px at 96 dpi; each band is one line
    // height high.
    const int top = int(5 * 96 / 25.4);
    const int x1 = firstInk(top, top + lineHeight);
    const int x2 = firstInk(top + lineHeight, top + 2 * lineHeight);
    ASSERT_GT(x1, 0);
    EXPECT_NEAR(x1, x2, 2);
    // The screen's tab width is as it was after printing.
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_GETTABWIDTH), 2);
}

// A coloured script of a few pages with tabs, keywords and comments.
QString colouredScript(int lines)
{
    // i % 4 cycles the kind of line: i = 1 is a comment with umlauts, 2 an "endif" indented by two
    // tabs, 3 a plain line with a tab, 4 an "if" keyword line.
    QStringList out;
    for (int i = 1; i <= lines; ++i) {
        switch (i % 4) {
        case 0: out << QStringLiteral("if <src.x> == %1").arg(i); break;
        case 1: out << QStringLiteral("\t// Kommentar %1 mit Umlauten äöü").arg(i); break;
        case 2: out << QStringLiteral("\t\tendif %1").arg(i); break;
        default: out << QStringLiteral("Zeile %1\tmit Tab").arg(i); break;
        }
    }
    return out.join(QStringLiteral("\r\n"));
}

TEST_F(Printing, PagesDrawnOneByOneAreTheLibrarysPagesDrawnInARow)
{
    const int perPage = linesPerPage();
    // 4 * perPage - 7 lines give 4 pages.
    editor_->setText(colouredScript(4 * perPage - 7));
    ASSERT_EQ(printer_->pageCount(), 4);
    const std::vector<QImage> eager = libraryPages();
    ASSERT_EQ(eager.size(), 4u);

    // The pages one by one, out of order, each found from its number.
    editor_->setTabWidth(3);
    // Out of order, so each page must be laid out from its own number and not from the page drawn
    // before it.
    for (int page : {4, 2, 1, 3}) {
        SCOPED_TRACE(page);
        QImage img = blankPage();
        {
            QPainter painter(&img);
            ASSERT_TRUE(printer_->paintPage(page, painter));
        }
        EXPECT_TRUE(img == eager[size_t(page - 1)]);
        // The page must also differ from a blank one, so two empty results cannot pass as equal.
        EXPECT_NE(img, blankPage());
    }
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_GETTABWIDTH), 3);

    // Printed, the same pages as QScintilla prints them.
    QFile::remove(pdf());
    ASSERT_TRUE(printer_->printPages(0, 0));
    const QString reference = dir_.filePath(QStringLiteral("reference.pdf"));
    {
        // The library printer lives only in this block, so it is gone before its file is read.
        QsciPrinter library;
        asTheProgramPrints(library, reference);
        ASSERT_TRUE(library.printRange(editor_.get()));
    }
    ASSERT_EQ(pdfPageCount(pdf()), 4);
    ASSERT_EQ(pdfPageCount(reference), 4);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(pdfPageText(pdf(), page), pdfPageText(reference, page));
        const QImage ours = pdfPageImage(pdf(), page, 96);
        ASSERT_FALSE(ours.isNull()) << "pdftoppm missing? scripts/setup.sh installs poppler-utils";
        // Both PDFs are compared by text and as pictures at 96 dpi, page by page.
        EXPECT_TRUE(ours == pdfPageImage(reference, page, 96));
    }
}

// Long lines print as QScintilla prints them whole: what lies beyond the
// paper's edge is cut, whatever the line holds (colours, tabs, narrow,
// wide and zero-width characters, a page break inside a run of long lines).
TEST_F(Printing, LongLinesPrintAsTheLibraryPrintsThemWhole)
{
    const int perPage = linesPerPage();
    auto repeat = [](const QString &piece, int bytes) {
        QString out;
        while (out.toUtf8().size() < bytes)
            out += piece;
        return out;
    };
    QStringList lines;
    lines << QStringLiteral("if <src.x> == 1") << QStringLiteral("\t// vorher");
    lines << repeat(QStringLiteral("if <src.x> == 1 // endif\t"), 3000);          // coloured, cut
    lines << repeat(QStringLiteral("SRC.SAY <NAME> [x] // gro\u00df "), 40000);      // plain, cut
    lines << repeat(QStringLiteral("i"), 5000) + QStringLiteral("ENDE");
    lines << repeat(QStringLiteral("\u00c4W\t"), 5000);
    lines << repeat(QStringLiteral("e\u0301"), 3000) + QStringLiteral("SICHTBAR");
    lines << repeat(QStringLiteral("\u200b"), 4000) + QStringLiteral("NACH DEN UNSICHTBAREN");
    lines << QString(1100, QLatin1Char(' ')) + QStringLiteral("weit rechts");
    lines << QString(3000, QLatin1Char('\t')) + QStringLiteral("nach Tabs");
    lines << QString(3000, QChar(1)) + QStringLiteral("nach Steuerzeichen");
    // The filler stops at perPage - 2 lines, so the six long lines take the last two places of
    // page 1 and the first four of page 2. With "zuletzt" the script has perPage + 5 lines, which
    // is 2 pages.
    while (lines.size() < perPage - 2)
        lines << QStringLiteral("Zeile %1").arg(lines.size());
    for (int i = 0; i < 6; ++i)   // across the page break
        lines << repeat(QStringLiteral("endif %1 ").arg(i), 2000 + 500 * i);
    lines << QStringLiteral("zuletzt");
    editor_->setText(lines.join(QStringLiteral("\r\n")));
    ASSERT_EQ(printer_->pageCount(), 2);

    const std::vector<QImage> library = libraryPages();
    ASSERT_EQ(library.size(), 2u);
    // A screen tab width other than 8 must not reach the printed pages.
    editor_->setTabWidth(3);
    for (int page : {2, 1}) {
        SCOPED_TRACE(page);
        QImage img = blankPage();
        {
            QPainter painter(&img);
            ASSERT_TRUE(printer_->paintPage(page, painter));
        }
        EXPECT_TRUE(img == library[size_t(page - 1)]);
        EXPECT_NE(img, blankPage());
    }
}

// A page with a line of megabytes lays out what the paper shows of it, not
// the line: the page takes a few kilobytes, and so does counting the pages.
TEST_F(Printing, ALineOfMegabytesCostsAPageWhatAShortLineCosts)
{
    QByteArray line;
    // 4 << 20 is 4 MiB, built from UTF-8 bytes and set with SCI_SETTEXT so the bytes go to the
    // editor unchanged.
    while (line.size() < (4 << 20))
        line += "SRC.SAY <NAME> [x] // gro\xC3\x9F ";
    editor_->SendScintilla(Sci::SCI_SETTEXT, (QByteArray("vorher\r\n") + line + "\r\nnachher\r\n").constData());
    // The script is "vorher", the long line, "nachher" and an empty last line: 4 lines, one page.
    EXPECT_EQ(printer_->pageCount(), 1);
    QImage img(printer_->printer().width(), printer_->printer().height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    ASSERT_TRUE(printer_->paintPage(1, painter));
    // Against 4 MiB of text, the page may report no more than 16 KiB.
    EXPECT_GT(printer_->lastPageBytes(), 100);
    EXPECT_LT(printer_->lastPageBytes(), 16 * 1024);
    // So is a line of control characters, which the paper shows as blobs.
    editor_->SendScintilla(Sci::SCI_SETTEXT, QByteArray(2 << 20, '\x01').constData());
    ASSERT_TRUE(printer_->paintPage(1, painter));
    EXPECT_LT(printer_->lastPageBytes(), 16 * 1024);
    // The editor on screen keeps its own settings throughout.
    EXPECT_EQ(editor_->SendScintilla(Sci::SCI_GETPRINTCOLOURMODE), long(Sci::SC_PRINT_NORMAL));
}

TEST_F(Printing, ProgressReportsEveryPageAndFalseStopsThePrint)
{
    const int perPage = linesPerPage();
    // 6 * perPage lines give 6 pages; the screen's tab width is 4.
    editor_->setText(numberedLines(6 * perPage));
    editor_->setTabWidth(4);
    printer_->setProgressInterval(0);   // a report after every page
    const struct {
        int from, to, copies;
        int stopAt;   // the report that answers false; 0: none
        int reports;
        int pdfPages;   // -1: no file
    } cases[] = {
        {0, 0, 1, 0, 6, 6},
        {2, 4, 2, 0, 6, 6},
        {0, 0, 1, 2, 2, -1},
        {0, 0, 2, 7, 7, -1},
        {0, 0, 1, 6, 6, -1},   // cancelled at the very end: still no printout
        {0, 0, 1, 0, 6, 6},    // the printer prints again after a cancelled job
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " x" << c.copies << " stop " << c.stopAt);
        // The copy count is set anew each case, so none carries over from the case before.
        printer_->printer().setCopyCount(c.copies);
        QFile::remove(pdf());
        std::vector<std::pair<int, int>> reports;
        bool ownTabs = true;
        const bool printed = printer_->printPages(c.from, c.to, [&](int done, int total) {
            reports.emplace_back(done, total);
            // The window handles its events with the page as it is on screen.
            ownTabs = ownTabs && editor_->SendScintilla(Sci::SCI_GETTABWIDTH) == 4;
            // Returning false stops the print at that report.
            return done != c.stopAt;
        });
        EXPECT_EQ(printed, c.stopAt == 0);
        ASSERT_EQ(int(reports.size()), c.reports);
        // For the range 2 to 4 in 2 copies total = (4 - 2 + 1) * 2 = 6; every report carries that
        // total.
        const int total = (c.from > 0 ? c.to - c.from + 1 : 6) * c.copies;
        for (int i = 0; i < c.reports; ++i)
            EXPECT_EQ(reports[size_t(i)], std::make_pair(i + 1, total));
        EXPECT_TRUE(ownTabs);
        // -1 is compared without reading the file, and the next line checks that no file exists.
        EXPECT_EQ(c.pdfPages < 0 ? -1 : pdfPageCount(pdf()), c.pdfPages);
        EXPECT_EQ(QFile::exists(pdf()), c.pdfPages >= 0);
    }
}

TEST_F(Printing, AbbrechenInTheProgressWindowStopsThePrint)
{
    // 30 pages, so the progress dialog's maximum is 30.
    editor_->setText(numberedLines(30 * linesPerPage()));
    printer_->setProgressInterval(0);
    answerPrintDialog(0, 0, 1);
    QWidget window;
    int shownAt = 0, maximum = 0;
    QString button;
    QTimer press;
    // The zero-interval timer fires whenever the event loop runs, including during the print's
    // progress window. It waits until at least 3 pages are reported, then clicks the dialog's
    // button once; shownAt keeps it from clicking again.
    QObject::connect(&press, &QTimer::timeout, &window, [&] {
        auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("PrintProgress"));
        if (!progress || progress->value() < 3 || shownAt)
            return;
        shownAt = progress->value();
        maximum = progress->maximum();
        auto *cancel = progress->findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        button = cancel->text();
        cancel->click();
    });
    press.start(0);
    EXPECT_FALSE(printer_->printWithDialog(&window));
    EXPECT_EQ(button, QStringLiteral("Abbrechen"));
    EXPECT_EQ(maximum, 30);
    EXPECT_GE(shownAt, 3);
    EXPECT_LT(shownAt, 30);
    EXPECT_FALSE(QFile::exists(pdf()));
    // The progress dialog is no longer a child of the window after the call returns.
    EXPECT_FALSE(window.findChild<QProgressDialog *>());
}

// --- the preview ---------------------------------------------------------------

class Preview : public Printing
{
protected:
    // The script is exactly pages full pages. Events are processed after show() and after
    // Refresh() so the layout and the first page are done before the tests read labels or counts.
    void open(int pages)
    {
        editor_->setText(numberedLines(pages * linesPerPage()));
        form_ = std::make_unique<TPrintForm>();
        form_->Connect(printer_.get());
        form_->show();
        QApplication::processEvents();
        form_->Refresh();
        QApplication::processEvents();
    }
    QString pageText() const { return form_->StatusPanel1->text(); }
    QString zoomText() const { return form_->Label2->text(); }
    // One character each for first, previous, next and last page, '1' if enabled: page 1 of 4
    // gives "0011".
    QString buttons() const
    {
        QString s;
        for (QToolButton *b : {form_->ToolButton1, form_->ToolButton2, form_->ToolButton3, form_->ToolButton4})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // A press and a release at the viewport's centre; the release carries no held buttons, as
    // after a real click.
    void release(Qt::MouseButton button)
    {
        QWidget *vp = form_->SynEditPrintPreview1->viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QMouseEvent up(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &up);
    }
};

TEST_F(Preview, StartsEmpty)
{
    // A form that is never connected: zoom shows 0 % and the menu lists tag -1 for the whole page
    // and -2 for the page width, with a separator before the percent entries.
    TPrintForm form;
    EXPECT_EQ(form.objectName(), QStringLiteral("PrintForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Druckvorschau"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Zoom: 0%"));
    const QStringList captions = {QStringLiteral("Erste Seite"), QStringLiteral("Vorhergehende Seite"),
                                  QStringLiteral("Nächste Seite"), QStringLiteral("Letzte Seite"),
                                  QStringLiteral("Vergrößern/Verkleinern"), QStringLiteral("Drucken")};
    const QList<QToolButton *> tools = {form.ToolButton1, form.ToolButton2, form.ToolButton3,
                                        form.ToolButton4, form.ToolButton6, form.ToolButton8};
    for (int i = 0; i < tools.size(); ++i)
        EXPECT_EQ(tools[i]->text(), captions[i]);
    QStringList zoom;
    for (QAction *a : form.PopupMenu1->actions())
        zoom << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('=') + a->data().toString());
    EXPECT_EQ(zoom.join(QLatin1Char(' ')),
              QStringLiteral("Ganze Seite=-1 Seiten Breite=-2 - 25%=25 50%=50 100%=100 200%=200 400%=400"));
}

TEST_F(Preview, OnePageScriptDisablesEveryPageButton)
{
    open(1);
    EXPECT_EQ(form_->PageCount(), 1);
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 1 von 1"));
    // With one page, no page button is enabled.
    EXPECT_EQ(buttons(), QStringLiteral("0000"));
    EXPECT_TRUE(form_->WholePageMode());
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom: %1%").arg(form_->ZoomPercent()));
    EXPECT_GT(form_->ZoomPercent(), 0);
}

TEST_F(Preview, PageButtonsWalkThroughTheScript)
{
    open(4);
    ASSERT_EQ(form_->PageCount(), 4);
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 1 von 4"));
    EXPECT_EQ(buttons(), QStringLiteral("0011"));

    const struct {
        // A pointer to a button member, so each step clicks one of the form's own buttons.
        QToolButton *TPrintForm::*button;
        int page;
        const char *enabled;
    } steps[] = {
        {&TPrintForm::ToolButton3, 2, "1111"}, {&TPrintForm::ToolButton3, 3, "1111"},
        {&TPrintForm::ToolButton3, 4, "1100"}, {&TPrintForm::ToolButton2, 3, "1111"},
        {&TPrintForm::ToolButton1, 1, "0011"}, {&TPrintForm::ToolButton4, 4, "1100"},
    };
    for (const auto &s : steps) {
        (form_.get()->*s.button)->click();
        QApplication::processEvents();
        EXPECT_EQ(pageText(), QStringLiteral("Seite: %1 von 4").arg(s.page));
        EXPECT_EQ(buttons(), QString::fromLatin1(s.enabled)) << s.page;
    }
}

TEST_F(Preview, ShowsTheScriptOfThePrinterLastConnected)
{
    open(3);
    ASSERT_EQ(form_->PageCount(), 3);
    // A second editor and printer on the stack; connecting them replaces the first printer, and
    // its 5 lines make 1 page.
    QsciScintilla other;
    other.setText(numberedLines(5));
    ScriptPrinter second;
    second.setEditor(&other);
    form_->Connect(&second);
    form_->Refresh();
    EXPECT_EQ(form_->PageCount(), 1);
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 1 von 1"));
    EXPECT_EQ(form_->SynEditPrintPreview1->parentWidget(), form_.get());
    EXPECT_TRUE(form_->StatusBar1->isVisibleTo(form_.get()));
    // With no printer the form shows 0 pages and enables no page button.
    form_->Connect(nullptr);
    EXPECT_EQ(form_->PageCount(), 0);
    EXPECT_EQ(buttons(), QStringLiteral("0000"));
}

TEST_F(Preview, ShowsEveryPageOnceWhateverThePrinterWasLastSetTo)
{
    QPrinter &p = printer_->printer();
    // Copies and a range of 2 to 2 are set before the preview opens; it must still show 3 pages
    // and leave these settings as they were.
    p.setCopyCount(2);
    p.setPrintRange(QPrinter::PageRange);
    p.setFromTo(2, 2);
    open(3);
    EXPECT_EQ(form_->PageCount(), 3);
    EXPECT_EQ(p.copyCount(), 2);
    EXPECT_EQ(p.fromPage(), 2);
    EXPECT_EQ(p.printRange(), QPrinter::PageRange);
}

TEST_F(Preview, MouseClicksZoom)
{
    open(2);
    const struct {
        int start;   // a zoom tag
        std::vector<Qt::MouseButton> clicks;
        std::vector<int> shown;
    } cases[] = {
        {100, {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton}, {200, 400, 400}},
        {100, {Qt::RightButton, Qt::RightButton, Qt::RightButton}, {50, 25, 25}},
        {75, {Qt::RightButton}, {37}},
        {300, {Qt::LeftButton}, {400}},
        {30, {Qt::RightButton, Qt::LeftButton}, {25, 50}},
        {TPrintForm::WholePage, {Qt::LeftButton, Qt::LeftButton}, {100, 200}},
        {200, {Qt::MiddleButton}, {200}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        // Each case starts from its tag, whatever the case before left.
        form_->ZoomMenuClick(c.start);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            release(c.clicks[i]);
            EXPECT_EQ(zoomText(), QStringLiteral("Zoom: %1%").arg(c.shown[i])) << i;
            EXPECT_NEAR(form_->SynEditPrintPreview1->zoomFactor(), c.shown[i] / 100.0, 0.001);
        }
    }
}

TEST_F(Preview, ZoomTextStaysInTheToolBar)
{
    open(2);
    // The widest and narrowest zoom texts and the page-width text must stay inside the tool bar's
    // own rectangle.
    for (int tag : {400, 25, 100, int(TPrintForm::PageWidth)}) {
        form_->ZoomMenuClick(tag);
        QApplication::processEvents();
        EXPECT_TRUE(form_->Label2->isVisible()) << zoomText().toStdString();
        EXPECT_TRUE(form_->ToolBar1->rect().contains(form_->Label2->geometry())) << zoomText().toStdString();
    }
}

TEST_F(Preview, ZoomMenuSetsTheMode)
{
    open(2);
    // Finds a menu entry by its caption; a missing caption gives nullptr.
    const auto item = [this](const QString &caption) {
        for (QAction *a : form_->PopupMenu1->actions())
            if (a->text() == caption)
                return a;
        return static_cast<QAction *>(nullptr);
    };
    item(QStringLiteral("200%"))->trigger();
    EXPECT_EQ(form_->SynEditPrintPreview1->zoomMode(), PrintPreviewView::CustomZoom);
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom: 200%"));
    item(QStringLiteral("Seiten Breite"))->trigger();
    EXPECT_EQ(form_->SynEditPrintPreview1->zoomMode(), PrintPreviewView::FitToWidth);
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom: %1%").arg(qRound(form_->SynEditPrintPreview1->zoomFactor() * 100)));
    item(QStringLiteral("Ganze Seite"))->trigger();
    EXPECT_TRUE(form_->WholePageMode());
    // A right click in whole-page mode halves what the window shows.
    const int whole = form_->ZoomPercent();
    release(Qt::RightButton);
    // Halving the whole-page zoom keeps the 25 % floor: 61 % gives 30 %, 40 % gives 25 %.
    EXPECT_EQ(zoomText(), QStringLiteral("Zoom: %1%").arg(std::max(whole / 2, 25)));
}

TEST_F(Preview, PrintButtonPrintsThroughTheDialog)
{
    open(3);
    QFile::remove(pdf());
    Dialogs::Request asked;
    // The dialog is answered with pages 2 to 3 of 3, so the PDF has 2 pages.
    answerPrintDialog(2, 3, 1, &asked);
    form_->ToolButton8->click();
    EXPECT_EQ(asked.parent, form_.get());
    EXPECT_EQ(asked.maxPage, 3);
    EXPECT_EQ(pdfPageCount(pdf()), 2);
    // Printing leaves the preview at 3 pages.
    EXPECT_EQ(form_->PageCount(), 3);
}

TEST_F(Preview, DrawsOnlyThePagesItShows)
{
    const int perPage = linesPerPage();
    open(40);
    PrintPreviewView *view = form_->SynEditPrintPreview1;
    EXPECT_EQ(form_->PageCount(), 40);
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 1 von 40"));
    // Opening draws only page 1.
    EXPECT_EQ(view->pagesDrawn(), 1);
    // Nothing beyond the first page was laid out (the editor is not shown,
    // so only the printer colours text).
    EXPECT_LE(editor_->SendScintilla(Sci::SCI_GETENDSTYLED),
              editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, (unsigned long)perPage + 1));

    // Two pages on before the window paints: page 2 is never drawn.
    form_->ToolButton3->click();
    // Two clicks before the events run: only page 3 is drawn, so the count rises by one.
    form_->ToolButton3->click();
    QApplication::processEvents();
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 3 von 40"));
    EXPECT_EQ(view->pagesDrawn(), 2);

    // At 100 % the sheet shows the page as the printer draws it, at the
    // page margins.
    form_->ZoomMenuClick(100);
    QApplication::processEvents();
    ASSERT_EQ(view->pagesDrawn(), 3);
    QPrinter &p = printer_->printer();
    const QImage sheet = view->drawnPage();
    ASSERT_EQ(sheet.size(), p.paperRect(QPrinter::DevicePixel).size().toSize());
    // The page sits at the page margins inside the paper: at 96 dpi 6 mm and 5 mm round to about
    // (23, 19) px.
    const QPoint margin = (p.pageRect(QPrinter::DevicePixel).topLeft() - p.paperRect(QPrinter::DevicePixel).topLeft()).toPoint();
    // Made like blankPage(), so the printer's resolution is used for the fonts.
    QImage page(p.width(), p.height(), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(p.logicalDpiX() / 0.0254));
    page.setDotsPerMeterY(qRound(p.logicalDpiY() / 0.0254));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        ASSERT_TRUE(printer_->paintPage(3, painter));
    }
    // The sheet, cut at the margins to the printable size, must equal what paintPage draws for
    // page 3.
    EXPECT_TRUE(sheet.copy(QRect(margin, page.size())) == page);

    form_->ToolButton4->click();
    QApplication::processEvents();
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 40 von 40"));
    // Jumping to page 40 draws it and not the pages in between.
    EXPECT_EQ(view->pagesDrawn(), 4);
}

TEST_F(Preview, ClosingLetsGoOfTheDrawnPage)
{
    open(3);
    PrintPreviewView *view = form_->SynEditPrintPreview1;
    ASSERT_TRUE(view->holdsPage());
    // Closing drops the drawn page, and drawnPage() is then null.
    form_->reject();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(view->holdsPage());
    EXPECT_TRUE(view->drawnPage().isNull());
    // Shown again, it draws its page again.
    form_->show();
    QApplication::processEvents();
    EXPECT_TRUE(view->holdsPage());
    // Shown again, the preview starts at page 1.
    EXPECT_EQ(pageText(), QStringLiteral("Seite: 1 von 3"));
}

// --- the commands of the main window ---------------------------------------------

class PrintCommands : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Print dialogs print to a PDF file; every other question is
        // cancelled.
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            // Every request is recorded. Print requests print all pages to pdf(); any other
            // request gets a default-built Answer.
            requests_.append(r);
            Dialogs::Answer a;
            if (r.type == Dialogs::Request::Print) {
                r.printer->setOutputFileName(pdf());
                r.printer->setPrintRange(QPrinter::AllPages);
                a.button = Dialogs::Ok;
            }
            return a;
        });
    }
    void TearDown() override
    {
        // Every page is marked saved so that none is left with changes when the form is torn down.
        for (TEd_Child *p : form_->Pages())
            p->SetState(PageState::Saved);
        FormTest::TearDown();
    }
    QString pdf() const { return path(QStringLiteral("out.pdf")); }
    // Opens a new page with this text and lets the window settle before the test goes on.
    TEd_Child *page(const QString &name, const QString &text)
    {
        TEd_Child *p = form_->NewChild(name);
        p->SynEdit1->setText(text);
        settle();
        return p;
    }
    QAction *act(const char *name) const { return form_->action(QString::fromLatin1(name)); }

    QList<Dialogs::Request> requests_;
};

TEST_F(PrintCommands, CtrlPPrintsTheActivePage)
{
    page(QStringLiteral("a.scp"), numberedLines(3));
    TEd_Child *b = page(QStringLiteral("b.scp"), numberedLines(150, 500));
    form_->pageHost()->ActivatePage(b);
    settle();
    ASSERT_EQ(form_->ActiveChild(), b);

    // Ctrl+P goes to the active page's editor; it must print, with a single print request.
    QTest::keyClick(b->SynEdit1, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(requests_.size(), 1);
    const Dialogs::Request &r = requests_[0];
    EXPECT_EQ(r.type, Dialogs::Request::Print);
    EXPECT_EQ(r.parent, form_.get());
    EXPECT_EQ(r.minPage, 1);
    const int pages = pdfPageCount(pdf());
    EXPECT_GE(pages, 2);
    // The dialog's last page equals the number of pages printed.
    EXPECT_EQ(r.maxPage, pages);
    const QString first = pdfPageText(pdf(), 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Zeile 500"))) << first.left(100).toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Zeile 001")));
    EXPECT_TRUE(pdfPageText(pdf(), pages).contains(QStringLiteral("Zeile 649")));
    // The print job is named after the active page.
    EXPECT_EQ(form_->printController()->printer().printer().docName(), QStringLiteral("b.scp"));
    // The key printed; it typed nothing.
    EXPECT_EQ(b->SynEdit1->text(), numberedLines(150, 500));
}

TEST_F(PrintCommands, PreviewShowsTheActivePage)
{
    TEd_Child *a = page(QStringLiteral("a.scp"), numberedLines(3));
    TEd_Child *b = page(QStringLiteral("b.scp"), numberedLines(150));
    // Page b first, then a, so the preview must follow the page made active.
    for (TEd_Child *p : {b, a}) {
        form_->pageHost()->ActivatePage(p);
        settle();
        ScriptPrinter own;
        // A separate printer on the same editor gives the expected page count.
        own.setEditor(p->SynEdit1);
        const int expected = own.pageCount();
        if (p == a)
            ASSERT_EQ(expected, 1);
        else
            ASSERT_GE(expected, 2);
        int shown = -1;
        QString status;
        TPrintForm *preview = form_->dialogWindows().PrintForm;
        ASSERT_TRUE(preview);
        // Runs while the preview is modal, so the count and status text are read while it is
        // shown.
        OnModalDialog(preview, [&] {
            shown = preview->PageCount();
            status = preview->StatusPanel1->text();
        });
        act("DruckVorschau")->trigger();
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(preview->isVisible());
        // After the modal preview closes it is hidden and holds no page.
        EXPECT_FALSE(preview->SynEditPrintPreview1->holdsPage());
        EXPECT_EQ(status, QStringLiteral("Seite: 1 von %1").arg(expected));
    }
    // The preview asked no dialog question.
    EXPECT_TRUE(requests_.isEmpty());
}

TEST_F(PrintCommands, PrinterSetupAsksThroughTheDialogSeam)
{
    page(QStringLiteral("a.scp"), numberedLines(3));
    act("DruckSettings")->trigger();
    ASSERT_EQ(requests_.size(), 1);
    EXPECT_EQ(requests_[0].type, Dialogs::Request::PrinterSetup);
    // The setup dialog gets the controller's own printer, and nothing is printed.
    EXPECT_EQ(requests_[0].printer, &form_->printController()->printer().printer());
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace
