#pragma once
// The art picker: shows the game's item art in a scrolling grid of numbered
// cells and hands the chosen art number to the active page or the
// clipboard.

#include <QDialog>
#include <QImage>

class DrawGrid;
class PickerHost;
class QLabel;
class QPushButton;
class QRadioButton;
class TUOArt;

class TUOArtForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Columns = 6;
    static constexpr int Rows = 16383 / Columns + 1;
    static constexpr int CellWidth = 64;
    static constexpr int CellHeight = 112;

    explicit TUOArtForm(QWidget *parent = nullptr, PickerHost *host = nullptr);
    ~TUOArtForm() override;

    void setHost(PickerHost *host) { host_ = host; }
    PickerHost *host() const { return host_; }

    // The current cell's art number in decimal or, with "Hex", as at least
    // two upper-case hexadecimal digits.
    QString NumberText() const;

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

private:
    void DrawGrid1DrawCell(QPainter &p, int col, int row, const QRect &rect, bool current);
    void RefreshLabel();
    void InsertButtonClick();
    void BitBtn2Click();
    int currentNumber() const;

    PickerHost *host_;
};

extern TUOArtForm *UOArtForm;
