#include "shell/Routinen.h"

#include <QFileInfo>

// The version numbers come from the build (project version in CMake).  An
// empty number counts as 0.
#define PD_VERSION_PART(x) (x + 0)

QString ProgramVersionString()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_MAJOR))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_MINOR))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_PATCH))
        .arg(PD_VERSION_PART(PENDRAKE_VERSION_TWEAK));
}

bool GetFileVersion(const QString &fileName, uint16_t &major, uint16_t &minor,
                    uint16_t &release, uint16_t &build)
{
    // Linux files carry no version record; every file of the program (and
    // any other existing file) reports the version of this build.
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.exists() || !fi.isFile())
        return false;
    major = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_MAJOR));
    minor = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_MINOR));
    release = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_PATCH));
    build = uint16_t(PD_VERSION_PART(PENDRAKE_VERSION_TWEAK));
    return true;
}

QString GetFileVersionString(const QString &fileName)
{
    uint16_t a = 0, b = 0, c = 0, d = 0;
    if (!GetFileVersion(fileName, a, b, c, d))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
}
