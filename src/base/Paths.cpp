/*
 * Splits paths at "/" only, checks names the user types, reports a file's size and whether it is
 * busy, and matches file names against masks. TFileMask turns its ";"-separated patterns once into
 * case-insensitive wildcard expressions (or a match-all flag), and ListFolderFiles filters a
 * folder's plain files through it before sorting them.
 */
#include "base/Paths.h"

#include "base/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

qsizetype LastPathSeparator(const QString &path)
{
    return path.lastIndexOf(QLatin1Char('/'));
}

QString FilePart(const QString &path)
{
    // With no separator the index is -1, so mid(0) returns the whole path; "/a/b.scp" gives
    // "b.scp".
    return path.mid(LastPathSeparator(path) + 1);
}

QString FolderPart(const QString &path)
{
    const qsizetype i = LastPathSeparator(path);
    if (i < 0)
        return QString();
    // A file in the root: "/x" gives "/" rather than an empty folder.
    if (i == 0)
        return path.left(1);
    return path.left(i);
}

QString FolderPrefix(const QString &path)
{
    return path.left(LastPathSeparator(path) + 1);
}

bool IsValidFileName(const QString &name)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (bad.contains(c))
            return false;
    }
    return true;
}

int32_t GetFileSizeOf(const QString &fileName)
{
    QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile())
        return 0;
    return int32_t(fi.size());
}

bool IsFileInUse(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st;
    // A path that cannot be stat'ed, such as a missing one, or a folder is not in use.
    if (::stat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // A file nobody may write to is the read-only file of Windows: it cannot
    // be opened for writing (this holds for the super-user too).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Any failure to open for reading and writing, such as lacking permission, counts as in use.
    if (fd < 0)
        return true;
    // Exclusive access: another holder of a lock on the file makes it busy.
    bool busy = false;
    // LOCK_NB fails at once instead of waiting; only EWOULDBLOCK means another holder, so other
    // errors leave busy false. A lock taken is released at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        busy = errno == EWOULDBLOCK;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return busy;
}

namespace {
bool isEverything(const QString &pattern)
{
    return pattern == QLatin1String("*.*") || pattern == QLatin1String("*");
}
} // namespace

TFileMask::TFileMask(const QString &mask)
{
    // Pieces left empty by trimming, as in "*.scp; ;*.txt", are dropped as well.
    for (const QString &p : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = TrimBlanksAndControls(p);
        if (!t.isEmpty())
            patterns_ << t;
    }
    if (patterns_.isEmpty())
        patterns_ << QStringLiteral("*.*");
    for (const QString &p : std::as_const(patterns_)) {
        if (isEverything(p))
            everything_ = true;
        else
            expressions_ << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                               QRegularExpression::CaseInsensitiveOption);
    }
}

QStringList TFileMask::nameFilters() const
{
    QStringList out;
    // A Qt filter "*.*" would need a dot in the name, so the match-all pattern becomes "*".
    for (const QString &p : patterns_)
        out << (isEverything(p) ? QStringLiteral("*") : p);
    return out;
}

bool TFileMask::matches(const QString &fileName) const
{
    if (everything_)
        return true;
    return std::any_of(expressions_.cbegin(), expressions_.cend(),
                       [&](const QRegularExpression &re) { return re.match(fileName).hasMatch(); });
}

QStringList ListFolderFiles(const QString &folder, const QString &mask)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    const QDir dir(folder);
    if (!dir.exists())
        return out;
    const TFileMask m(mask);
    // Hidden and system entries count too; QDir::Files leaves folders out.
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (m.matches(fi.fileName()))
            out << fi.fileName();
    }
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        // Names equal but for case are ordered by code unit, so "A.scp" comes before "a.scp" on
        // every run.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}
