#pragma once
// What the hue and the art picker share: the number label with its "Hex" and
// "Dec" buttons, "Einfügen" (into the active page, then close), "Clipboard"
// (the dialog stays open) and "Abbrechen".  Each picker names the controls
// its own way and says which number is picked.

#include <QDialog>

class PickerHost;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

class PickerDialog : public QDialog
{
    Q_OBJECT
public:
    void setHost(PickerHost *host) { host_ = host; }
    PickerHost *host() const { return host_; }

    // The picked number in decimal or, with "Hex", as upper-case hexadecimal
    // digits (at least as many as the picker asks for) without prefix.
    QString NumberText() const;

protected:
    struct ControlNames
    {
        QString hex;
        QString dec;
        QString clipboard;
        QString cancel;
    };
    PickerDialog(QWidget *parent, PickerHost *host, int hexDigits, const ControlNames &names);

    // The number the label, "Einfügen" and "Clipboard" hand out.
    virtual int pickedNumber() const = 0;

    bool hexMode() const;
    // The label shows the number, with "$" before it in "Hex" mode.
    void refreshLabel();
    // "Einfügen" needs something to pick and an active page; "Clipboard"
    // something to pick.
    void setPickable(bool on);
    // The rows for the dialog's layout: the label with "Hex" and "Dec";
    // the three buttons at the right.
    QHBoxLayout *numberRow() const;
    QHBoxLayout *buttonRow() const;
    // The host's game folder (empty without a host).
    QString gameFolder() const;

    QLabel *label_;
    QRadioButton *hexButton_;
    QRadioButton *decButton_;
    QPushButton *insertButton_;
    QPushButton *clipboardButton_;
    QPushButton *cancelButton_;

private:
    void insertClick();
    void clipboardClick();

    PickerHost *host_;
    int hexDigits_;
};
