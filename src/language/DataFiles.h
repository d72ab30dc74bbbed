#pragma once
// Reading the program's 8-bit data files ("Syntax.dat", "Defnames.dat",
// "Hint.dat", ...) into lines the way a string list loads a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Splits text into lines: CR LF, LF and CR each end a line; a line end at
// the very end adds no empty line.
QStringList SplitDataLines(const QString &text);

// Decodes the bytes: UTF-8 when they are valid UTF-8 holding non-ASCII
// characters (a byte-order mark is dropped), Windows-1252 otherwise.
QString DecodeDataText(const QByteArray &bytes);

// "Warnung: "<name>" konnte nicht geladen werden!": the error-list line for
// a data file or folder that is missing.
QString LoadWarning(const QString &fileName);

// Reads a file into lines.  False when it is missing or can't be read
// (a folder, no permission); `lines` is then empty.
bool ReadDataFileLines(const QString &fileName, QStringList &lines);
