#include "pickers/GameFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString GameFolderWithSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')))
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
    // Regular files only: a pipe or device under another spelling is no
    // game file.
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return written;
}

GameFileOpen OpenGameFile(QFile &file, const QString &path)
{
    file.close();
    if (path.isEmpty())
        return GameFileOpen::Missing;
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that a named pipe without a writer does not hold
    // the open; what it is decides fstat on the opened handle, so nothing
    // can be swapped in between.
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? GameFileOpen::Unreadable : GameFileOpen::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return GameFileOpen::Missing;
    }
    // A regular file: reads never wait, the flag only goes for tidiness.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return GameFileOpen::Unreadable;
    }
    return GameFileOpen::Opened;
}
