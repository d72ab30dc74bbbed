#pragma once
// A hot-key edit: pressing a key combination in it shows the combination as
// the German key text the settings store ("Umsch+Leerzeichen", "Strg+Y",
// "Alt+F5"), through the same converter the start-up loader reads them
// with.  While only modifiers are held it shows them ("Strg+"); Backspace or
// Delete alone empties it (no shortcut); Tab and Umsch+Tab move on to the
// next field.  A text given with setText stays
// as it is until the user presses a combination.

#include <QLineEdit>

class THotKeyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit THotKeyEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showModifiers(Qt::KeyboardModifiers mods);

    QString confirmed_;   // the text before modifiers were pressed
    bool partial_ = false;
};
