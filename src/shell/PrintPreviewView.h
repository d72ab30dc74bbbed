#pragma once
// The page view of the print preview: one page of a script printer's
// printout on grey ground, scrolled when it is larger than the view.
//
// Pages are drawn only when they are shown: the view keeps the one page it
// shows, drawn at the zoom it is shown at, and draws another when the page
// or the zoom changes.  Opening the preview of a long script therefore costs
// one page, whatever its length.  releasePages() drops the drawn page (the
// preview window calls it when it closes).
//
// Zoom 100 % shows the page in its size on paper; the two fitting modes
// choose the zoom from the view's size.

#include <QAbstractScrollArea>
#include <QImage>

class ScriptPrinter;

class PrintPreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum ZoomMode { FitInView, FitToWidth, CustomZoom };

    explicit PrintPreviewView(QWidget *parent = nullptr);
    ~PrintPreviewView() override;

    // The printer whose printout is shown; nullptr shows nothing.
    void setPrinter(ScriptPrinter *printer);
    ScriptPrinter *printer() const { return printer_; }

    // Counts the pages again (the script or the paper may have changed) and
    // draws the shown page anew; the page number stays where it can.
    void updatePreview();

    int pageCount() const { return pages_; }
    // The shown page, from 1; 0 when there is none.
    int currentPage() const { return pages_ > 0 ? page_ : 0; }
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    // The zoom as a factor (1 = the size on paper); in the fitting modes the
    // one that results from the view's size.
    double zoomFactor() const;
    // Sets a zoom of its own (CustomZoom).
    void setZoomFactor(double factor);

    // Forgets the drawn page.
    void releasePages();
    // Whether a drawn page is kept, and how many pages were drawn since the
    // last updatePreview() (a page drawn again at another zoom counts again).
    bool holdsPage() const { return !image_.isNull(); }
    int pagesDrawn() const { return drawn_; }
    // The shown page as drawn: the whole sheet at the shown zoom, the
    // printable area at the page margins.  Null when nothing is held.
    const QImage &drawnPage() const { return image_; }

signals:
    // The page count, the shown page or the zoom changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF paperSize() const;   // in printer pixels
    double scale() const;       // view pixels per printer pixel
    QSize shownSize() const;    // the sheet in view pixels
    void layoutChanged();
    void drawPage();

    ScriptPrinter *printer_ = nullptr;
    int pages_ = 0;
    int page_ = 1;
    ZoomMode mode_ = FitInView;
    double factor_ = 1.0;   // CustomZoom
    QImage image_;
    int imagePage_ = 0;
    double imageScale_ = 0;
    int drawn_ = 0;
};
