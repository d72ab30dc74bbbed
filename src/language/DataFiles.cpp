#include "language/DataFiles.h"

#include "base/TextCodec.h"

#include <limits>

QString LoadWarning(const QString &fileName)
{
    return QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(fileName);
}

bool ReadDataFileLines(const QString &fileName, QStringList &lines)
{
    lines.clear();
    QByteArray bytes;
    if (!TextCodec::readFileBytes(fileName, std::numeric_limits<qint64>::max(), bytes))
        return false;
    lines = TextCodec::decodeLines(bytes);
    return true;
}
