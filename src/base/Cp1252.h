#pragma once
// Windows-1252 ("ANSI" of western Windows) text conversion.  Bytes 0x80-0x9F
// map to the typographic characters of the code page (euro sign, quotes,
// dashes ...); the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to
// the control characters of the same number, so every byte sequence survives
// a round trip unchanged.

#include <QByteArray>
#include <QString>

QString Cp1252ToUnicode(const QByteArray &bytes);
// Characters the code page lacks become '?'.
QByteArray UnicodeToCp1252(const QString &text);
// True when every character of the text exists in the code page.
bool IsCp1252Encodable(const QString &text);

// The character of one byte, and the byte of one character (-1 when the
// code page lacks it).
char16_t Cp1252Char(unsigned char b);
int Cp1252Byte(char32_t u);
