#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

namespace AppPaths {

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString file(const QString &name)
{
    return QDir(programDir()).filePath(name);
}

void setProgramDir(const QString &dir)
{
    overrideDir() = dir;
}

} // namespace AppPaths
