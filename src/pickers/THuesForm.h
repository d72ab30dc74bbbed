#pragma once
// The hue picker: shows the hues of the game folder's "Hues.mul" and hands
// the chosen hue number to the active page or the clipboard.

#include "pickers/HuesFile.h"

#include <QDialog>

class DrawGrid;
class PickerHost;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class THuesForm : public QDialog
{
    Q_OBJECT
public:
    explicit THuesForm(QWidget *parent = nullptr, PickerHost *host = nullptr);
    ~THuesForm() override;

    void setHost(PickerHost *host) { host_ = host; }
    PickerHost *host() const { return host_; }

    static QString caption() { return QStringLiteral("Farbcode Auswahl"); }
    // "Hues.mul" of the game folder (found without regard to case).
    QString huesPath() const;
    const HuesTable &table() const { return table_; }

    // The selected hue number (0 when none) in decimal or, with "Hex",
    // as at least four upper-case hexadecimal digits.
    QString NumberText() const;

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

private:
    void ListBox1Click();
    void HuesGridClick(int col, int row);
    void RefreshLabel();
    void InsertButtonClick();
    void BitBtn1Click();
    void setActionsEnabled(bool on);
    void setSquareColor(QRgb c);

    PickerHost *host_;
    HuesTable table_;
    bool loaded_ = false; // a table was read: the grids paint
};

extern THuesForm *HuesForm;
