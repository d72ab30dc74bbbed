#pragma once
// A grid whose cells hold no data: the owner paints each visible cell when
// it is needed, and the grid keeps only its size and current cell.

#include <QTableView>
#include <functional>

class DrawGridModel;

class DrawGrid : public QTableView
{
    Q_OBJECT
public:
    // Paints the cell (col, row) into rect, the cell's area inside the grid
    // lines; current is true for the grid's current cell.
    using CellPainter = std::function<void(QPainter &p, int col, int row, const QRect &rect, bool current)>;

    explicit DrawGrid(QWidget *parent = nullptr);

    void setCellPainter(CellPainter painter) { painter_ = std::move(painter); }
    // Size of the cells' painted area; the grid lines come on top.
    void setCellSize(int width, int height);
    QSize cellSize() const { return cellSize_; }
    void setGridSize(int cols, int rows);
    int colCount() const;
    int rowCount() const;

    // The current cell; -1 when there is none.
    int col() const { return currentIndex().column(); }
    int row() const { return currentIndex().row(); }
    void setCurrentCell(int col, int row);
    // The cell's painted area in viewport coordinates.
    QRect cellRect(int col, int row) const;

    void paintCell(QPainter &p, int col, int row, const QRect &rect) const;

signals:
    // The current cell moved, by mouse, keyboard or setCurrentCell.
    void cellSelected(int col, int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    DrawGridModel *model_;
    CellPainter painter_;
    QSize cellSize_{24, 24};
};
