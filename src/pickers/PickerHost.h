#pragma once
// What the pickers need of the main window.  The window implements it and
// hands it to each picker; tests give a fake.

#include <QString>

class PickerHost
{
public:
    virtual ~PickerHost() = default;

    // The game client's folder (the setting UODir).
    virtual QString gameFolder() const = 0;
    // True while a page is active.
    virtual bool hasActivePage() const = 0;
    // Puts the text into the active page in place of its selection, marks
    // the page modified (it is an edit like any other) and gives the page's
    // editor the focus.
    virtual void insertIntoActivePage(const QString &text) = 0;
};

// The number a picker hands out: decimal, or upper-case hexadecimal with at
// least `hexDigits` digits (leading zeros) and no prefix.
QString PickedNumberText(int n, bool hex, int hexDigits);
