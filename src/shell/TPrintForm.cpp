/*
 * Builds the print preview dialog: a tool bar for paging, zooming and printing, the preview view,
 * and a status bar with the page text. Button clicks, zoom menu items and mouse releases on the
 * preview all go through goToPage or ZoomMenuClick, and both end in refreshing the page and zoom
 * texts. Connect must give it a printer before anything shows, and done releases the drawn pages
 * before closing.
 */
#include "shell/TPrintForm.h"

#include "shell/PrintPreviewView.h"
#include "shell/ScriptPrinter.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif


namespace {
constexpr int kMinZoom = 25;
constexpr int kMaxZoom = 400;
} // namespace

// Worked values: left at 300 % gives min(600, 400) = 400; right at 30 % gives max(15, 25) = 25;
// left in whole-page mode gives 100 whatever the percentage.
std::optional<int> ZoomAfterClick(bool wholePage, int percent, Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return wholePage ? 100 : std::min(percent * 2, kMaxZoom);
    case Qt::RightButton:
        return std::max(percent / 2, kMinZoom);
    default:
        return std::nullopt;
    }
}

TPrintForm::TPrintForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setModal(true);
    resize(900, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton1 = addButton("ToolButton1", QStringLiteral("Erste Seite"), QStyle::SP_MediaSkipBackward);
    ToolButton2 = addButton("ToolButton2", QStringLiteral("Vorhergehende Seite"), QStyle::SP_MediaSeekBackward);
    ToolButton3 = addButton("ToolButton3", QStringLiteral("Nächste Seite"), QStyle::SP_MediaSeekForward);
    ToolButton4 = addButton("ToolButton4", QStringLiteral("Letzte Seite"), QStyle::SP_MediaSkipForward);
    ToolBar1->addSeparator();
    ToolButton6 = addButton("ToolButton6", QStringLiteral("Vergrößern/Verkleinern"), QStyle::SP_FileDialogContentsView);
    ToolBar1->addSeparator();
    // -1 skips the standard icon; the printer icon comes from the icon theme instead.
    ToolButton8 = addButton("ToolButton8", QStringLiteral("Drucken"), -1);
    ToolButton8->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    ToolBar1->addSeparator();
    Label2 = new QLabel(QStringLiteral("Zoom: 0%"), ToolBar1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setContentsMargins(8, 0, 8, 0);
    // Room for the widest zoom text, so the tool bar never pushes it out.
    Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QStringLiteral("Zoom: 400%")) + 16);
    ToolBar1->addWidget(Label2);
    layout->addWidget(ToolBar1);
    // Widens the window when the tool bar needs more room than 900 pixels; the height is kept.
    resize(std::max(width(), ToolBar1->sizeHint().width()), height());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A null caption marks a separator. The two fitting modes have negative tags, so they never
    // clash with a percentage.
    const struct {
        const char *caption;
        int tag;
    } items[] = {{"Ganze Seite", WholePage}, {"Seiten Breite", PageWidth}, {nullptr, 0}, {"25%", 25},
                 {"50%", 50},               {"100%", 100},             {"200%", 200}, {"400%", 400}};
    for (const auto &item : items) {
        if (!item.caption) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(item.caption));
        a->setData(item.tag);
        // The tag is captured by value, so each item keeps its own zoom after the loop ends.
        connect(a, &QAction::triggered, this, [this, tag = item.tag] { ZoomMenuClick(tag); });
    }
    ToolButton6->setMenu(PopupMenu1);
    ToolButton6->setPopupMode(QToolButton::InstantPopup);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar1->addWidget(StatusPanel1, 1);
    SynEditPrintPreview1 = new PrintPreviewView(this);
    SynEditPrintPreview1->setObjectName(QStringLiteral("SynEditPrintPreview1"));
    SynEditPrintPreview1->setAccessibleName(QStringLiteral("Druckvorschau"));
    layout->addWidget(SynEditPrintPreview1, 1);
    connect(SynEditPrintPreview1, &PrintPreviewView::previewChanged, this, [this] { UpdatePageInfo(CurrentPage()); });
    // Mouse clicks on the page zoom.
    SynEditPrintPreview1->viewport()->installEventFilter(this);
    layout->addWidget(StatusBar1);

    connect(ToolButton1, &QToolButton::clicked, this, &TPrintForm::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TPrintForm::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TPrintForm::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TPrintForm::ToolButton4Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TPrintForm::ToolButton8Click);

    // With no printer yet the count is 0, so all four page buttons start disabled.
    UpdatePageInfo(0);
    Label2->setText(QStringLiteral("Zoom: 0%"));
}

TPrintForm::~TPrintForm()
{
}

QToolButton *TPrintForm::addButton(const char *name, const QString &caption, int icon)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (icon >= 0)
        b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    ToolBar1->addWidget(b);
    return b;
}

void TPrintForm::Connect(ScriptPrinter *printer)
{
    // Reconnecting the same printer does nothing, but a null printer is always passed on to the
    // view.
    if (printer == printer_ && printer)
        return;
    printer_ = printer;
    SynEditPrintPreview1->setPrinter(printer);
    UpdatePageInfo(CurrentPage());
}

void TPrintForm::Refresh()
{
    SynEditPrintPreview1->updatePreview();
    goToPage(1);
}

int TPrintForm::Execute()
{
    return exec();
}

int TPrintForm::CurrentPage() const
{
    return SynEditPrintPreview1->currentPage();
}

int TPrintForm::PageCount() const
{
    return SynEditPrintPreview1->pageCount();
}

bool TPrintForm::WholePageMode() const
{
    return SynEditPrintPreview1->zoomMode() == PrintPreviewView::FitInView;
}

// Returns 0 without a printer. In custom mode it returns the stored percentage; in the fitting
// modes it rounds the view's factor, so 0.734 gives 73.
int TPrintForm::ZoomPercent() const
{
    if (!printer_)
        return 0;
    if (SynEditPrintPreview1->zoomMode() == PrintPreviewView::CustomZoom)
        return customPercent_;
    return qRound(SynEditPrintPreview1->zoomFactor() * 100.0);
}

void TPrintForm::UpdatePageInfo(int page)
{
    const int count = PageCount();
    // Page 1 disables first and previous, and the last page disables next and last. With 0 pages
    // all four are off.
    ToolButton1->setEnabled(count > 0 && page != 1);
    ToolButton2->setEnabled(count > 0 && page != 1);
    ToolButton3->setEnabled(count > 0 && page != count);
    ToolButton4->setEnabled(count > 0 && page != count);
    StatusPanel1->setText(QStringLiteral("Seite: %1 von %2").arg(page).arg(count));
    showZoom();
}

void TPrintForm::showZoom()
{
    Label2->setText(QStringLiteral("Zoom: %1%").arg(ZoomPercent()));
}

// Clamps the request to the page range: with 5 pages, 7 goes to 5, and previous on page 1 asks for
// 0 and stays on 1. With no pages nothing changes, but the texts are still refreshed.
void TPrintForm::goToPage(int page)
{
    const int count = PageCount();
    if (count > 0)
        SynEditPrintPreview1->setCurrentPage(std::clamp(page, 1, count));
    UpdatePageInfo(CurrentPage());
}

void TPrintForm::ToolButton1Click() { goToPage(1); }
void TPrintForm::ToolButton2Click() { goToPage(CurrentPage() - 1); }
void TPrintForm::ToolButton3Click() { goToPage(CurrentPage() + 1); }
void TPrintForm::ToolButton4Click() { goToPage(PageCount()); }

void TPrintForm::ToolButton8Click()
{
    if (!printer_)
        return;
    // The printer may have been set to other paper in the dialog.
    if (printer_->printWithDialog(this)) {
        const int page = CurrentPage();
        SynEditPrintPreview1->updatePreview();
        goToPage(page);
    }
}

// Tags 25 to 400 set a custom zoom: 50 stores 50 and sets the factor 0.5. The stored value is what
// ZoomPercent reports in custom mode.
void TPrintForm::ZoomMenuClick(int tag)
{
    if (tag == WholePage) {
        SynEditPrintPreview1->setZoomMode(PrintPreviewView::FitInView);
    } else if (tag == PageWidth) {
        SynEditPrintPreview1->setZoomMode(PrintPreviewView::FitToWidth);
    } else {
        customPercent_ = tag;
        SynEditPrintPreview1->setZoomFactor(tag / 100.0);
    }
    showZoom();
}

void TPrintForm::PreviewMouseUp(Qt::MouseButton button)
{
    // With no value (a middle click, say) the zoom stays; the zoom text is refreshed either way.
    if (const std::optional<int> zoom = ZoomAfterClick(WholePageMode(), ZoomPercent(), button))
        ZoomMenuClick(*zoom);
    showZoom();
}

void TPrintForm::done(int result)
{
    // Frees the drawn page before the dialog closes.
    SynEditPrintPreview1->releasePages();
#if defined(__GLIBC__)
    // A large zoom drew the page into many megabytes; hand them back.
    malloc_trim(0);
#endif
    QDialog::done(result);
}

bool TPrintForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SynEditPrintPreview1->viewport() && event->type() == QEvent::MouseButtonRelease)
        PreviewMouseUp(static_cast<QMouseEvent *>(event)->button());
    // The event is passed on, so the view still gets its own mouse release.
    return QDialog::eventFilter(watched, event);
}
