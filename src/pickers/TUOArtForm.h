#pragma once
// The art picker: shows the game's item art in a scrolling grid of numbered
// cells and hands the chosen art number to the active page or the
// clipboard.

#include "pickers/PickerDialog.h"

#include <QImage>

class DrawGrid;
class QLabel;
class QPushButton;
class QRadioButton;
class TUOArt;

class TUOArtForm : public PickerDialog
{
    Q_OBJECT
public:
    static constexpr int Columns = 6;
    static constexpr int Rows = 16383 / Columns + 1;
    static constexpr int CellWidth = 64;
    static constexpr int CellHeight = 112;

    explicit TUOArtForm(QWidget *parent = nullptr, PickerHost *host = nullptr);
    ~TUOArtForm() override;

    // Creates the art control; runs each time the dialog is shown.
    void FormShow();
    // Frees the art control; runs each time the dialog is hidden.
    void FormClose();

    DrawGrid *DrawGrid1;
    QWidget *Panel1;       // hidden; holds the art control
    TUOArt *UOArt = nullptr; // only while the dialog shows
    QImage Image1;         // the surface the control paints each cell onto
    QLabel *Label2;
    QRadioButton *RadioButton2; // "Hex"
    QRadioButton *RadioButton1; // "Dec"
    QPushButton *InsertButton;
    QPushButton *BitBtn2; // "Clipboard"
    QPushButton *BitBtn1; // "Abbrechen"

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The current cell's art number; "Hex" gives at least two digits.
    int pickedNumber() const override;

private:
    void DrawGrid1DrawCell(QPainter &p, int col, int row, const QRect &rect, bool current);
};
