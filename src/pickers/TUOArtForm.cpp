/*
 * Shows item art in a grid of Columns cells per row, one art number per cell, by painting every
 * cell through one hidden TUOArt. The cell painter sets the control's index, has it paint onto
 * Image1, and copies that image into the cell. The control exists only between a non-spontaneous
 * show and hide, so the game folder is read anew on each show. The current cell is the picked
 * number.
 */
#include "pickers/TUOArtForm.h"

#include "pickers/DrawGrid.h"
#include "pickers/TUOArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>


TUOArtForm::TUOArtForm(QWidget *parent, PickerHost *host)
    : PickerDialog(parent, host, 2,
                   {QStringLiteral("RadioButton2"), QStringLiteral("RadioButton1"), QStringLiteral("BitBtn2"),
                    QStringLiteral("BitBtn1")}),
      Label2(label_), RadioButton2(hexButton_), RadioButton1(decButton_), InsertButton(insertButton_),
      BitBtn2(clipboardButton_), BitBtn1(cancelButton_)
{
    setObjectName(QStringLiteral("UOArtForm"));
    setWindowTitle(QStringLiteral("Art-Auswahl (ActiveX Version)"));

    // Image1 has exactly the cell size, matching the art control's geometry set in FormShow, so
    // PaintTo fills it whole.
    Image1 = QImage(CellWidth, CellHeight, QImage::Format_RGB32);
    Image1.fill(Qt::white);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();

    DrawGrid1 = new DrawGrid(this);
    DrawGrid1->setObjectName(QStringLiteral("DrawGrid1"));
    DrawGrid1->setAccessibleName(QStringLiteral("Item-Grafiken"));
    DrawGrid1->setCellSize(CellWidth, CellHeight);
    DrawGrid1->setGridSize(Columns, Rows);
    DrawGrid1->setCurrentCell(0, 0);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    DrawGrid1->setCellPainter([this](QPainter &p, int col, int row, const QRect &rect, bool current) {
        DrawGrid1DrawCell(p, col, row, rect, current);
    });
    connect(DrawGrid1, &DrawGrid::cellSelected, this, &TUOArtForm::refreshLabel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DrawGrid1, 1);
    layout->addLayout(numberRow());
    layout->addLayout(buttonRow());

    const int frame = DrawGrid1->frameWidth() * 2;
    DrawGrid1->setMinimumWidth(Columns * (CellWidth + 1) + frame + DrawGrid1->verticalScrollBar()->sizeHint().width());
    // Room for about four rows: 4 * 113 + 100 = 552 pixels high.
    resize(sizeHint().width(), 4 * (CellHeight + 1) + 100);
}

TUOArtForm::~TUOArtForm()
{
}

void TUOArtForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TUOArtForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TUOArtForm::FormShow()
{
    // A control left from an earlier show is replaced, so the game folder in use at this show is
    // read.
    delete UOArt;
    UOArt = new TUOArt(gameFolder(), Panel1);
    UOArt->setGeometry(10, 10, CellWidth, CellHeight);
    UOArt->setArtType(TUOArt::ItemArt);
    UOArt->hide();
    DrawGrid1->setGridSize(Columns, Rows);
    // Without a current cell (col -1) the grid falls back to cell 0, art number 0.
    if (DrawGrid1->col() < 0)
        DrawGrid1->setCurrentCell(0, 0);
    DrawGrid1->scrollTo(DrawGrid1->currentIndex());
    // Pickable even without art files; the cells then show only their numbers on white.
    setPickable(true);
    refreshLabel();
    DrawGrid1->viewport()->update();
}

void TUOArtForm::FormClose()
{
    delete UOArt;
    UOArt = nullptr;
}

void TUOArtForm::DrawGrid1DrawCell(QPainter &p, int col, int row, const QRect &rect, bool current)
{
    if (!DrawGrid1->isEnabled())
        return;
    const int n = Columns * row + col;
    if (UOArt) {
        // Cell numbers run along the rows: row 2, column 3 is art 15.
        UOArt->setArtIndex(n);
        QPainter surface(&Image1);
        // PaintTo draws right now onto Image1, although the control is hidden; without a control,
        // Image1 is drawn as it is.
        UOArt->PaintTo(surface, 0, 0);
    }
    p.drawImage(rect.topLeft(), Image1);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QRect(rect.left() + 2, rect.top() + 1, rect.width() - 2, rect.height() - 1),
               Qt::AlignLeft | Qt::AlignTop, QString::number(n));
    if (current) {
        p.setPen(QColor(0, 0, 255));
        p.setBrush(Qt::NoBrush);
        // A blue outline, inset one pixel at the left and top edges of the current cell.
        const QPoint outline[] = {{rect.left() + 1, rect.top() + 1},
                                  {rect.right(), rect.top() + 1},
                                  {rect.right(), rect.bottom()},
                                  {rect.left() + 1, rect.bottom()}};
        p.drawPolygon(outline, 4);
    }
}

int TUOArtForm::pickedNumber() const
{
    // Without a current cell the number is 0; row 2, column 3 gives 15, shown as "0F" in "Hex".
    if (DrawGrid1->col() < 0)
        return 0;
    return DrawGrid1->col() + Columns * DrawGrid1->row();
}
