/*
 * Shows one page of a ScriptPrinter's printout in a scroll area and caches it as one drawn image.
 * updatePreview counts the pages, layoutChanged sets the scroll ranges from the sheet's size, and
 * paintEvent goes through drawPage, which draws anew only when the page, the scale or the device
 * pixel ratio differs from the cached image. scale() turns printer pixels into view pixels: it is
 * the zoom times the ratio of screen DPI to printer DPI.
 */
#include "shell/PrintPreviewView.h"

#include "shell/ScriptPrinter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kMargin = 10;   // view pixels of ground around the sheet
} // namespace

PrintPreviewView::PrintPreviewView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    // paintEvent fills every exposed rectangle itself, so the viewport does not need to clear it
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

PrintPreviewView::~PrintPreviewView() = default;

void PrintPreviewView::setPrinter(ScriptPrinter *printer)
{
    printer_ = printer;
    page_ = 1;
    updatePreview();
}

void PrintPreviewView::updatePreview()
{
    releasePages();
    drawn_ = 0;
    pages_ = printer_ ? printer_->pageCount() : 0;
    // With no pages the upper bound is 1, so page_ becomes 1; for example, page 7 with 5 pages
    // left becomes page 5.
    page_ = std::clamp(page_, 1, std::max(pages_, 1));
    layoutChanged();
    emit previewChanged();
}

void PrintPreviewView::setCurrentPage(int page)
{
    if (pages_ <= 0)
        return;
    page = std::clamp(page, 1, pages_);
    if (page == page_)
        return;
    page_ = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit previewChanged();
}

void PrintPreviewView::setZoomMode(ZoomMode mode)
{
    // Switching to CustomZoom keeps the zoom the fitting mode had, because it is read before mode_
    // changes.
    if (mode == CustomZoom)
        factor_ = zoomFactor();
    mode_ = mode;
    layoutChanged();
    emit previewChanged();
}

void PrintPreviewView::setZoomFactor(double factor)
{
    mode_ = CustomZoom;
    factor_ = factor;
    layoutChanged();
    emit previewChanged();
}

void PrintPreviewView::releasePages()
{
    image_ = QImage();
    imagePage_ = 0;
    imageScale_ = 0;
}

QSizeF PrintPreviewView::paperSize() const
{
    if (!printer_)
        return {};
    return printer_->printer().paperRect(QPrinter::DevicePixel).size();
}

double PrintPreviewView::zoomFactor() const
{
    const QSizeF paper = paperSize();
    if (mode_ == CustomZoom || paper.isEmpty())
        return factor_;
    // The fit is computed in view pixels and then divided by the screen-to-printer DPI ratio. For
    // example, at 96 and 600 dpi the ratio is 0.16, and a 770-pixel width over a 4800-pixel sheet
    // fits at about 0.16, a zoom of about 1.0.
    const double dpiRatio = double(logicalDpiX()) / std::max(1, printer_->printer().logicalDpiX());
    const QSize room = maximumViewportSize();
    const double w = std::max(1, room.width() - 2 * kMargin);
    const double h = std::max(1, room.height() - 2 * kMargin);
    if (mode_ == FitInView)
        return std::min(w / paper.width(), h / paper.height()) / dpiRatio;
    // Page width: the sheet is taller than the view, so the vertical scroll
    // bar takes its room.
    double fit = w / paper.width();
    // When the fitted sheet plus its margins is taller than the room, a vertical scroll bar will
    // appear, so the width is fitted again without the bar's extent.
    if (fit * paper.height() + 2 * kMargin > room.height())
        fit = std::max(1.0, w - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)) / paper.width();
    return fit / dpiRatio;
}

double PrintPreviewView::scale() const
{
    if (!printer_)
        return 1.0;
    return zoomFactor() * double(logicalDpiX()) / std::max(1, printer_->printer().logicalDpiX());
}

QSize PrintPreviewView::shownSize() const
{
    const QSizeF paper = paperSize() * scale();
    return QSize(std::max(1, int(std::lround(paper.width()))), std::max(1, int(std::lround(paper.height()))));
}

void PrintPreviewView::layoutChanged()
{
    // The scroll ranges are the amount by which the sheet plus its margins exceeds the viewport;
    // with no pages they are 0.
    const QSize content = pages_ > 0 ? shownSize() + QSize(2 * kMargin, 2 * kMargin) : QSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

void PrintPreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
    if (mode_ != CustomZoom)
        emit previewChanged();   // the fitting zoom follows the size
}

void PrintPreviewView::scrollContentsBy(int, int)
{
    // paintEvent places the sheet from the scroll bar values, so a repaint is all that scrolling
    // needs.
    viewport()->update();
}

void PrintPreviewView::drawPage()
{
    const double s = scale();
    const qreal dpr = viewport()->devicePixelRatioF();
    // The cache key includes the device pixel ratio, so a change of the screen's ratio also causes
    // a redraw.
    if (!image_.isNull() && imagePage_ == page_ && imageScale_ == s * dpr)
        return;
    releasePages();
    const QSize shown = shownSize();
    QImage image(QSize(int(std::ceil(shown.width() * dpr)), int(std::ceil(shown.height() * dpr))),
                 QImage::Format_RGB32);
    // A null image means the allocation failed; paintEvent then shows a plain white sheet.
    if (image.isNull())
        return;   // no memory for so large a zoom
    image.setDevicePixelRatio(dpr);
    // Fonts take the sizes they take on paper; the painter scales them.
    const QPrinter &device = printer_->printer();
    // The image carries the printer's DPI (0.0254 metres to the inch), so fonts take their paper
    // size in printer pixels before the painter's scale shrinks them.
    image.setDotsPerMeterX(qRound(device.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(device.logicalDpiY() / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(s, s);
        const QRect paper = device.paperRect(QPrinter::DevicePixel).toRect();
        const QRect page = device.pageRect(QPrinter::DevicePixel).toRect();
        // The painter's origin is moved to the printable area's corner within the sheet, in
        // printer pixels.
        painter.translate(page.topLeft() - paper.topLeft());
        printer_->paintPage(page_, painter);
    }
    image_ = std::move(image);
    imagePage_ = page_;
    imageScale_ = s * dpr;
    ++drawn_;
}

void PrintPreviewView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!printer_ || pages_ <= 0)
        return;
    drawPage();
    const QSize shown = shownSize();
    const QSize view = viewport()->size();
    // A sheet that fits with its margins is centred; otherwise it starts at the margin, shifted by
    // the scroll value.
    const int x = shown.width() + 2 * kMargin <= view.width() ? (view.width() - shown.width()) / 2
                                                                : kMargin - horizontalScrollBar()->value();
    const int y = shown.height() + 2 * kMargin <= view.height() ? (view.height() - shown.height()) / 2
                                                                 : kMargin - verticalScrollBar()->value();
    const QRect sheet(QPoint(x, y), shown);
    painter.fillRect(sheet.translated(3, 3), palette().color(QPalette::Shadow));
    if (image_.isNull())
        painter.fillRect(sheet, Qt::white);
    else
        painter.drawImage(sheet.topLeft(), image_);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
}
