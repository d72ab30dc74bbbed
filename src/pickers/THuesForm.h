#pragma once
// The hue picker: shows the hues of the game folder's "Hues.mul" and hands
// the chosen hue number to the active page or the clipboard.

#include "pickers/HuesFile.h"
#include "pickers/PickerDialog.h"

class DrawGrid;
class QFrame;
class QListWidget;

class THuesForm : public PickerDialog
{
    Q_OBJECT
public:
    explicit THuesForm(QWidget *parent = nullptr, PickerHost *host = nullptr);
    ~THuesForm() override;

    static QString caption() { return QStringLiteral("Farbcode Auswahl"); }
    // "Hues.mul" of the game folder (found without regard to case).
    QString huesPath() const;
    const HuesTable &table() const { return table_; }

    // Reads the table anew; runs each time the dialog is shown.
    void FormShow();

    DrawGrid *HuesGrid;
    QListWidget *ListBox1;
    DrawGrid *DG1;
    QFrame *JvColorSquare1;
    QLabel *Label2;
    QRadioButton *RadioButton1; // "Hex"
    QRadioButton *RadioButton2; // "Dec"
    QPushButton *InsertButton;
    QPushButton *BitBtn1; // "Clipboard"
    QPushButton *CancelButton;

protected:
    void showEvent(QShowEvent *event) override;
    // The selected hue's number: its list index + 1 (0 when none);
    // "Hex" gives at least four digits.
    int pickedNumber() const override;

private:
    void ListBox1Click();
    void HuesGridClick(int col, int row);
    void setSquareColor(QRgb c);

    HuesTable table_;
    bool loaded_ = false; // a table was read: the grids paint
};
