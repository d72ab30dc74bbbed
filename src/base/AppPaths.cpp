#include "base/AppPaths.h"

#include "base/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

// At most `max` bytes of `bytes`, never ending inside a UTF-8 sequence.
QByteArray cutBytes(const QByteArray &bytes, qsizetype max)
{
    if (bytes.size() <= max)
        return bytes;
    qsizetype n = std::max<qsizetype>(max, 0);
    // bytes[n] is the first byte dropped: when it continues a sequence,
    // that sequence goes whole.
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    return bytes.left(n);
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

QString recoveryFolder()
{
    return QDir::cleanPath(QDir(programDir()).absoluteFilePath(QStringLiteral("Wiederherstellung")));
}

QString recoveryFallbackFolder()
{
    // The temp folder as Qt resolves it (absolute); empty when TMPDIR names
    // no folder, and then the system's.  Reports name the folder, so it must
    // be found from anywhere.
    QString temp = QDir::tempPath();
    if (temp.isEmpty())
        temp = QStringLiteral("/tmp");
    return QDir::cleanPath(QDir(temp).absoluteFilePath(QStringLiteral("Pendrake-Wiederherstellung")));
}

QByteArray recoveryFileName(const QString &name, const QByteArray &tag, int maxBytes)
{
    QString file = FilePart(name);
    file.remove(QLatin1Char('*'));
    file.remove(QLatin1Char(':'));
    if (file.trimmed().isEmpty())
        file = QStringLiteral("unbekannt.scp");
    const QFileInfo fi(file);
    QString baseText = fi.completeBaseName();
    QString extText = fi.suffix();
    if (baseText.isEmpty())
        baseText = file;
    if (extText.isEmpty())
        extText = QStringLiteral("scp");
    QByteArray base = QFile::encodeName(baseText);
    QByteArray ext = QFile::encodeName(extText);
    const QByteArray middle = '.' + QByteArray::number(qint64(::getpid())) + '.' + tag + '.';
    // The name gives way; the process, the tag and the extension stay (an
    // extension so long that it leaves the name next to nothing gives way
    // too).
    const qsizetype room = maxBytes - middle.size();
    if (base.size() + ext.size() > room) {
        constexpr qsizetype kNameKept = 32;
        ext = cutBytes(ext, std::max<qsizetype>(room - std::min<qsizetype>(base.size(), kNameKept), 0));
        base = cutBytes(base, room - ext.size());
    }
    return base + middle + ext;
}

} // namespace AppPaths
