#include "pickers/DrawGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

class DrawGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void resize(int c, int r)
    {
        beginResetModel();
        cols = qMax(0, c);
        rows = qMax(0, r);
        endResetModel();
    }
    int cols = 0;
    int rows = 0;
};

namespace {
// Hands each cell to the grid's painter instead of drawing item data.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(DrawGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        grid_->paintCell(*p, index.column(), index.row(), option.rect);
    }

private:
    DrawGrid *grid_;
};
} // namespace

DrawGrid::DrawGrid(QWidget *parent) : QTableView(parent), model_(new DrawGridModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCellSize(cellSize_.width(), cellSize_.height());
}

void DrawGrid::setCellSize(int width, int height)
{
    cellSize_ = QSize(width, height);
    // The grid line takes one pixel of each section.
    const int line = showGrid() ? 1 : 0;
    horizontalHeader()->setDefaultSectionSize(width + line);
    verticalHeader()->setDefaultSectionSize(height + line);
}

void DrawGrid::setGridSize(int cols, int rows)
{
    if (cols == colCount() && rows == rowCount())
        return;
    const int c = col(), r = row();
    model_->resize(cols, rows);
    // Resetting the model forgets the current cell; keep it where it fits.
    if (c >= 0 && r >= 0 && c < cols && r < rows)
        setCurrentCell(c, r);
}

int DrawGrid::colCount() const { return model_->cols; }
int DrawGrid::rowCount() const { return model_->rows; }

void DrawGrid::setCurrentCell(int col, int row)
{
    const QModelIndex i = model_->index(row, col);
    if (i.isValid())
        setCurrentIndex(i);
}

QRect DrawGrid::cellRect(int col, int row) const
{
    // The view leaves the grid line out of the cell already.
    return visualRect(model_->index(row, col));
}

void DrawGrid::paintCell(QPainter &p, int col, int row, const QRect &rect) const
{
    p.save();
    p.setClipRect(rect);
    // Every cell starts from the grid's own colour, so the item view's
    // selection look never shows through.
    p.fillRect(rect, palette().color(QPalette::Base));
    if (painter_)
        painter_(p, col, row, rect, col == this->col() && row == this->row());
    p.restore();
}

void DrawGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The old and the new current cell change their look.
    if (previous.isValid())
        update(previous);
    if (current.isValid())
        emit cellSelected(current.column(), current.row());
}
