/*
 * Thin wrappers for the data files: a German warning line for a file that fails to load, and a
 * line reader with no size limit.
 */
#include "language/DataFiles.h"

#include "base/FileIO.h"

#include <limits>

QString LoadWarning(const QString &fileName)
{
    return QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(fileName);
}

bool ReadDataFileLines(const QString &fileName, QStringList &lines)
{
    return FileIO::readLines(fileName, std::numeric_limits<qint64>::max(), lines);
}
