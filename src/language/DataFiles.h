#pragma once
// Reading the program's data files ("Syntax.dat", "Defnames.dat",
// "Hint.dat", ...) into lines, decoded and split by base/FileIO.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "Warnung: "<name>" konnte nicht geladen werden!": the error-list line for
// a data file or folder that is missing.
QString LoadWarning(const QString &fileName);

// Reads a file into lines.  False when it is missing or can't be read
// (a folder, no permission); `lines` is then empty.
bool ReadDataFileLines(const QString &fileName, QStringList &lines);
