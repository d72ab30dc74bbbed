#include "pickers/GameFiles.h"

#include <QDir>
#include <QFileInfo>

QString GameFolderWithSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString GameFilePath(const QString &folder, const QString &name)
{
    const QString dir = GameFolderWithSeparator(folder);
    const QString written = dir + name;
    if (QFileInfo(written).isFile())
        return written;
    // Sorted, so that of several spellings the same one is always taken.
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return written;
}
