#pragma once
// Text transformations behind the editing commands.  They work on decoded
// text (QString), so umlauts convert the same whatever the file's encoding,
// and they never change the length of the text they convert.

#include <QString>
#include <QStringList>

// Upper and lower case, one character at a time.  A character whose case
// partner would not survive saving in Windows-1252 (such as the micro sign)
// stays as it is; "ß" stays "ß".
QString AnsiUpperCase(const QString &text);
QString AnsiLowerCase(const QString &text);

// Lower-cases the text, then upper-cases its first character and every
// character that follows one of: blank ( [ < ) ] > / - + * line feed _ =
// Carriage return, tab and full stop are no word boundaries.
QString CapitalizeText(const QString &text);
bool IsCapitalizeBoundary(QChar c);

// "//" put in front of every line, empty lines included.
QStringList CommentLines(const QStringList &lines);

// Removes a leading "//".  Several lines: every non-empty line beginning
// with "//" loses it (a line "//" becomes empty).  A single line: a leading
// "//" is removed, and a line that is exactly "//" becomes one blank.
QStringList UncommentLines(const QStringList &lines);

// The selected text read as a hexadecimal number ("$" put in front) and
// written in decimal.  False (out untouched) when it is no number.
bool HexToDecText(const QString &selected, QString &out);

// The selected text read as an integer and written in upper-case hexadecimal
// with at least two digits; negative numbers give their 32-bit two's
// complement.  False (out untouched) when it is no number.
bool DecToHexText(const QString &selected, QString &out);

// 0-based line the go-to panel jumps to for the number entered: 0 and
// anything below go to the first line, numbers past the end to the last.
int GotoTargetLine(int number, int lineCount);
