#pragma once
// Texts of the status bar and the error-list jump, kept free of widgets so
// they can be checked without a window.

#include "editor/PageDocument.h"

#include <QString>

namespace StatusTexts {

// Panel 0: "Neu", "Gespeichert", "Verändert"; empty for any other state.
QString stateText(PageState state);
// Panel 1: "Zeile:%d, Spalte:%d".
QString caretText(int line, int column);
// Panel 2: "Gefaltet:%d".
QString foldText(int foldCount);
// Panel 3: "Type: FTP" for origin 1, otherwise "Type: Datei".
QString originText(int origin);

// What the panels show before the first page is activated.
QString startText(int panel);
// What the panels show when the last page has closed.
QString noPageText(int panel);

// "Ein" exactly when the key is toggled on and not held down at the moment.
QString lockWord(bool toggledOn, bool heldDown);
// "Num:%s", "Roll:%s", "Caps:%s".
QString numText(const QString &word);
QString scrollText(const QString &word);
QString capsText(const QString &word);

} // namespace StatusTexts

// Reads the line number out of an error-list line of the form "Zeile %d: ...".
// Returns false (and leaves lineNo alone) when the line names no line:
// it must begin with "ZEILE" (upper-cased), have a ":" at or after its 7th
// character, and the text from the 7th character up to that ":" must be a
// number.
bool ErrLogLineNumber(const QString &line, int &lineNo);
