#include "language/DataFiles.h"

#include "editor/TextDocument.h"
#include "shell/Cp1252.h"

#include <QFile>
#include <QFileInfo>

QStringList SplitDataLines(const QString &text)
{
    return TextDocument::splitLines(text);
}

QString DecodeDataText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool nonAscii = false;
    if (TextDocument::isValidUtf8(bytes.constData(), bytes.size(), &nonAscii) && nonAscii)
        return QString::fromUtf8(bytes);
    return Cp1252ToUnicode(bytes);
}

QString LoadWarning(const QString &fileName)
{
    return QStringLiteral("Warnung: \"%1\" konnte nicht geladen werden!").arg(fileName);
}

bool ReadDataFileLines(const QString &fileName, QStringList &lines)
{
    lines.clear();
    QFileInfo fi(fileName);
    if (!fi.exists() || fi.isDir())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = SplitDataLines(DecodeDataText(f.readAll()));
    return true;
}
