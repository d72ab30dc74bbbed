#pragma once
// String routines shared across the program: trimming, integer parsing,
// repetition and the word at a position of a line.

#include <QString>
#include <QStringView>
#include <cstdint>

// Removes every character up to and including the blank (code 32) at both
// ends, so tabs, line breaks and other control characters go too.
QString TrimBlanksAndControls(const QString &s);
// The same as a view into the string, without copying.
QStringView TrimBlanksAndControlsView(QStringView s);
// Only at the start, or only at the end.
QString TrimBlanksAndControlsLeft(const QString &s);
QString TrimBlanksAndControlsRight(const QString &s);

// The integer parser used for every number the program reads: optional
// leading blanks, optional sign, then decimal digits, or hexadecimal digits
// after "$", "x" or "0x".  Anything else, trailing blanks included, is no
// number.  The value must fit in 32 bits.
bool TryStrToInt(const QString &text, int32_t &value);
int32_t StrToIntDef(const QString &text, int32_t def);

// The text upper-cased as QString::toUpper does it, in time linear in its
// length also when it holds many characters that grow (toUpper alone
// takes quadratic time on a long line full of "ß").  (A lone surrogate,
// which toUpper turns into U+FFFD once a character before it has changed,
// may stay as it is.)
QString UpperCased(QStringView text);

// The text repeated count times; empty when count <= 0.
QString RepeatString(const QString &text, int count);

// The word around the 1-based position Pos of the line (0: first word).
// Delimiters are blank, double quote, ( ) . < = > [ ] { }; when the
// character at Pos is a delimiter, the result is the word after it.
QString GetWordAt(const QString &line, int pos);
