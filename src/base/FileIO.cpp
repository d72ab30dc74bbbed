#include "base/FileIO.h"

#include "base/AppPaths.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIO {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The system's reason for a failed call, in German where it is one the user
// can do something about.
QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT:
        return QStringLiteral("Der Speicherplatz des Benutzers ist erschöpft.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case EFBIG: {
        // Beyond the size the program may write ("ulimit -f"), or beyond
        // what the file system takes.
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            return QStringLiteral("Die Datei ist größer, als Pendrake schreiben darf (höchstens %1 Bytes je Datei).")
                .arg(QLocale(QLocale::German, QLocale::Germany).toString(qulonglong(limit.rlim_cur)));
        return QStringLiteral("Die Datei ist zu groß für den Datenträger.");
    }
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Schreibberechtigung.");
    case EIO:
        return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers.");
    default:
        break;
    }
    return QStringLiteral("Fehler beim Schreiben: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// The file a write changes: the final target of a symbolic link, so that the
// link stays a link; otherwise the path itself.
QString writeTarget(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    const QString target = fi.canonicalFilePath();
    // A link to nothing: the file is made where it points.
    return target.isEmpty() ? fi.symLinkTarget() : target;
}

// Owner, group and mode of an existing regular file.
struct FileOwnership {
    bool known = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

FileOwnership ownershipOf(const QString &path)
{
    FileOwnership o;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        o.known = true;
        o.uid = st.st_uid;
        o.gid = st.st_gid;
        o.mode = st.st_mode & 07777;
    }
    return o;
}

// Gives the open file the owner, group and mode, as far as the user may give
// them (a plain user keeps his own name).
void giveOwnership(int fd, const FileOwnership &o)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    if (st.st_uid != o.uid || st.st_gid != o.gid) {
        if (::fchown(fd, o.uid, o.gid) != 0)
            (void)::fchown(fd, uid_t(-1), o.gid);
    }
    // Also after fchown, which clears the set-id bits.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) != o.mode)
        (void)::fchmod(fd, o.mode);
}

// The mode a new file gets: readable and writable for all, less the umask.
mode_t newFileMode()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

// Writes all bytes at `offset`; false (errno set) on failure.  `touched`
// turns true once any byte has reached the file.
bool writeAllAt(int fd, const char *data, qint64 size, off_t offset, bool &touched)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(std::min<qint64>(size, 1 << 20)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        touched = true;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// A file descriptor closed when it goes.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now; false (errno set) when the close reported an error.
    bool close()
    {
        const int f = fd;
        fd = -1;
        return f < 0 || ::close(f) == 0;
    }
};

FileStamp stampFrom(const struct stat &st)
{
    FileStamp t;
    t.exists = true;
    t.device = quint64(st.st_dev);
    t.inode = quint64(st.st_ino);
    t.size = qint64(st.st_size);
    t.modifiedSec = qint64(st.st_mtim.tv_sec);
    t.modifiedNsec = qint64(st.st_mtim.tv_nsec);
    return t;
}

FileStamp stampOfOpen(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? stampFrom(st) : FileStamp{};
}

// Writes all bytes to a new file (none of that name may exist) and flushes
// them to the disk; false (errno set, nothing left) on failure.
bool writeNewFile(const QByteArray &name, const QByteArray &bytes, mode_t mode)
{
    Fd f;
    f.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (f.fd < 0)
        return false;
    bool touched = false;
    if (writeAllAt(f.fd, bytes.constData(), bytes.size(), 0, touched) && ::fsync(f.fd) == 0 && f.close())
        return true;
    const int err = errno;
    f.close();
    ::unlink(name.constData());
    errno = err;
    return false;
}

// "<target>.XXXXXX" for mkostemp(): beside the target, its name cut where
// the whole would be longer than the file system allows a name to be.
QByteArray temporaryNameFor(const QString &target)
{
    const QByteArray path = QFile::encodeName(target);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray suffix = ".XXXXXX";
    return path.left(slash + 1) + CutNameBytes(path.mid(slash + 1), NAME_MAX - suffix.size()) + suffix;
}

void syncFolder(const QString &folder)
{
    Fd dir;
    dir.fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        (void)::fsync(dir.fd);
}

// The copy of a file's old bytes while it is written in place, in the
// recovery folder: the bytes under the copy's name, beside it a record
// ("<copy>.pfad") holding the file's path and a line break.  The record is
// written only once the copy is whole on the disk, and goes first when the
// copy is no longer needed; a copy without a complete record was never
// needed.
const QLatin1String kRecordSuffix(".pfad");
// <name>.<pid>.alt<n>.<ext>, and with the record's suffix; the name may
// hold any character, a line break too.
const QRegularExpression &keptCopyName()
{
    static const QRegularExpression re(QStringLiteral("^.*\\.(\\d+)\\.alt\\d+\\.[^.]*(\\.pfad)?$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

class OldBytesCopy
{
public:
    // Copies `old`, the bytes of `original`, into the recovery folder (or
    // its fallback); false with the reason when neither takes it.
    bool make(const QString &original, const QByteArray &old, QString &problem)
    {
        static std::atomic<int> counter{0};
        const QString folders[] = {AppPaths::recoveryFolder(), AppPaths::recoveryFallbackFolder()};
        // Why each folder refused; the message names the first and its reason.
        int err[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const QString &folder = folders[i];
            // Like the recovery copies: the fallback in the shared temporary
            // folder is the user's own.
            (void)::mkdir(QFile::encodeName(folder).constData(), i == 0 ? 0755 : 0700);
            for (int attempt = 0; attempt < 100; ++attempt) {
                const QByteArray tag = "alt" + QByteArray::number(++counter);
                const QByteArray name = AppPaths::recoveryFileName(original, tag, NAME_MAX - int(kRecordSuffix.size()));
                const QByteArray copy = QFile::encodeName(folder) + '/' + name;
                if (writeNewFile(copy, old, 0600)) {
                    if (!writeNewFile(copy + kRecordSuffix.data(), original.toUtf8() + '\n', 0600)) {
                        err[i] = errno;
                        ::unlink(copy.constData());
                        break;
                    }
                    syncFolder(folder);
                    copy_ = QFile::decodeName(copy);
                    return true;
                }
                err[i] = errno;
                if (err[i] != EEXIST)
                    break;
            }
        }
        problem = QStringLiteral("Die Datei kann nur an ihrem Platz überschrieben werden, und ihr alter Inhalt "
                                 "konnte vorher nicht in \"%1\" gesichert werden: %2")
                      .arg(shown(folders[0]), systemReason(err[0]));
        return false;
    }

    // The copy and its record go (the record first).
    void remove()
    {
        if (copy_.isEmpty())
            return;
        ::unlink(QFile::encodeName(copy_ + kRecordSuffix).constData());
        ::unlink(QFile::encodeName(copy_).constData());
        copy_.clear();
    }

    QString path() const { return copy_; }

private:
    QString copy_;
};

// Writes a file in place, for a file whose folder takes no temporary file.
// Its old bytes go whole into a copy in the recovery folder first and stay
// in memory; a failure puts them back, and where even that fails the copy
// stays.  A program killed at any moment leaves the file whole (old or
// new) or the copy whole.
class InPlaceWriter
{
public:
    ~InPlaceWriter()
    {
        if (!keep_)
            copy_.remove();
    }

    // Opens the file for writing, reads its bytes and copies them; false
    // with the reason (the file is untouched).
    bool open(const QString &path, QString &problem)
    {
        path_ = path;
        file_.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (file_.fd < 0) {
            problem = writeFailureReason(path, errno);
            return false;
        }
        QFile in;
        if (!in.open(file_.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            problem = writeFailureReason(path, EIO);
            return false;
        }
        old_ = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            problem = QStringLiteral("Die Datei konnte nicht gelesen werden: %1").arg(in.errorString());
            return false;
        }
        return copy_.make(path, old_, problem);
    }

    // Replaces the file's bytes; false with the reason, and in `rescued` the
    // copy of the old bytes if they could not go back into the file.
    bool write(const QByteArray &bytes, QString &problem, QString &rescued)
    {
        bool touched = false;
        if (put(bytes, touched))
            return true;
        problem = systemReason(errno);
        if (!touched)
            return false;  // the file is as it was
        bool again = false;
        if (!put(old_, again)) {
            keep_ = true;
            rescued = copy_.path();
        }
        return false;
    }

    FileStamp stamp() const { return stampOfOpen(file_.fd); }

private:
    bool put(const QByteArray &b, bool &touched) const
    {
        if (!writeAllAt(file_.fd, b.constData(), b.size(), 0, touched))
            return false;
        touched = true;   // the length changes too
        return ::ftruncate(file_.fd, off_t(b.size())) == 0 && ::fsync(file_.fd) == 0;
    }

    QString path_;
    Fd file_;
    QByteArray old_;
    OldBytesCopy copy_;
    bool keep_ = false;
};

WriteResult writeInPlace(const QString &path, const QString &target, const Producer &produce,
                         const WriteOptions &options)
{
    WriteResult r;
    r.inPlace = true;
    // The whole text first: the file is written once.
    QByteArray bytes;
    if (!produce([&bytes](const char *p, qsizetype n) {
            bytes.append(p, n);
            return true;
        })) {
        r.cancelled = true;
        return r;
    }
    InPlaceWriter file;
    if (!file.open(target, r.problem))
        return r;
    // The file keeps its place, so the backup is a copy (where the folder
    // takes one).
    if (options.backup)
        r.backupFailed = !backup(path, true);
    r.ok = file.write(bytes, r.problem, r.rescuedTo);
    if (r.ok)
        r.written = file.stamp();
    return r;
}

// The writes under way, for writing().
std::atomic<int> g_writesUnderWay{0};

struct WriteUnderWay {
    WriteUnderWay() { ++g_writesUnderWay; }
    ~WriteUnderWay() { --g_writesUnderWay; }
    WriteUnderWay(const WriteUnderWay &) = delete;
    WriteUnderWay &operator=(const WriteUnderWay &) = delete;
};

bool openForReading(const QString &path, QFile &f, qint64 &size, QString *problem)
{
    const QFileInfo fi(path);
    QString why;
    if (!fi.exists())
        why = QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(shown(path));
    else if (fi.isDir())
        why = QStringLiteral("\"%1\" ist ein Ordner und keine Datei.").arg(shown(path));
    else if (!fi.isFile())
        why = QStringLiteral("\"%1\" ist keine gewöhnliche Datei und kann nicht geöffnet werden.").arg(shown(path));
    else {
        f.setFileName(path);
        if (!f.open(QIODevice::ReadOnly))
            why = QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden (keine Leseberechtigung?).\n%2")
                      .arg(shown(path), f.errorString());
        size = fi.size();
    }
    if (problem)
        *problem = why;
    return why.isEmpty();
}

} // namespace

// --- reading -----------------------------------------------------------------

FileStamp stampOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? stampFrom(st) : FileStamp{};
}

bool read(const QString &path, qint64 limit, QByteArray &bytes, QString *problem, FileStamp *stamp)
{
    bytes.clear();
    QFile f;
    qint64 size = 0;
    if (!openForReading(path, f, size, problem))
        return false;
    if (stamp)
        *stamp = stampOfOpen(f.handle());
    if (size > limit) {
        if (problem)
            *problem = QStringLiteral("Die Datei \"%1\" ist zu groß (%2 MB). Es können nur Dateien bis %3 MB "
                                      "geöffnet werden.")
                           .arg(shown(path))
                           .arg(size / (1024 * 1024))
                           .arg(limit / (1024 * 1024));
        return false;
    }
    // Read into a buffer of the file's size: QIODevice::read(maxSize) may
    // leave the text in one twice as large, for as long as the text lives.
    bytes = QByteArray(qsizetype(std::min(size, limit)), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const qint64 n = f.read(bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (f.error() != QFileDevice::NoError) {
        if (problem)
            *problem = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\n%2").arg(shown(path), f.errorString());
        bytes.clear();
        return false;
    }
    bytes.truncate(qsizetype(got));
    return true;
}

bool readHead(const QString &path, qint64 limit, QByteArray &bytes, bool *cut)
{
    bytes.clear();
    if (cut)
        *cut = false;
    QFile f;
    qint64 size = 0;
    if (!openForReading(path, f, size, nullptr))
        return false;
    bytes = f.read(limit);
    if (f.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    if (cut)
        *cut = size > limit;
    return true;
}

bool readText(const QString &path, qint64 limit, TextCodec::DecodedText &text, QString *problem)
{
    QByteArray bytes;
    if (!read(path, limit, bytes, problem)) {
        text = {};
        return false;
    }
    text = TextCodec::decodeText(bytes);
    return true;
}

bool readLines(const QString &path, qint64 limit, QStringList &lines, QString *problem)
{
    QByteArray bytes;
    if (!read(path, limit, bytes, problem)) {
        lines.clear();
        return false;
    }
    lines = TextCodec::decodeLines(bytes);
    return true;
}

// --- writing -----------------------------------------------------------------

QString writeFailureReason(const QString &path, int error)
{
    const QFileInfo fi(path);
    const QString folder = shown(fi.absolutePath());
    const QFileInfo dir(fi.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(folder);
    if (fi.isDir())
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt (keine Schreibberechtigung für die Datei).");
    if (!fi.exists() && !dir.isWritable())
        return QStringLiteral("Keine Schreibberechtigung im Ordner \"%1\".").arg(folder);
    return systemReason(error);
}

bool writing()
{
    return g_writesUnderWay.load() > 0;
}

bool backup(const QString &path, bool copy)
{
    const QString bak = path + QStringLiteral(".bak");
    const QByteArray bakName = QFile::encodeName(bak);
    const QByteArray from = QFile::encodeName(path);
    // A symbolic link of that name goes: a backup is never written through
    // one.
    if (QFileInfo(bak).isSymLink())
        ::unlink(bakName.constData());
    // A move replaces an old backup in one step; one that fails leaves it.
    if (!copy && !QFileInfo(path).isSymLink())
        return ::rename(from.constData(), bakName.constData()) == 0;
    // A copy is made whole beside the backup first and takes its place only
    // then: one that fails (a full disk, the size limit) leaves the old one.
    Fd in;
    in.fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return false;
    QByteArray tmpName = temporaryNameFor(bak);
    Fd out;
    out.fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (out.fd < 0)
        return false;
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (off_t offset = 0;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        bool touched = false;
        if (n < 0 || (n > 0 && !writeAllAt(out.fd, buffer.data(), n, offset, touched))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        offset += n;
    }
    // The mode of the file (as a copy keeps it).
    (void)::fchmod(out.fd, st.st_mode & 0777);
    if (ok && ::fsync(out.fd) == 0 && out.close() && ::rename(tmpName.constData(), bakName.constData()) == 0)
        return true;
    out.close();
    ::unlink(tmpName.constData());
    return false;
}

WriteResult writeAtomic(const QString &path, const QByteArray &bytes, const WriteOptions &options)
{
    return writeAtomic(path, [&bytes](const Sink &sink) { return bytes.isEmpty() || sink(bytes.constData(), bytes.size()); },
                       options);
}

WriteResult writeAtomic(const QString &path, const Producer &produce, const WriteOptions &options)
{
    const WriteUnderWay underWay;
    WriteResult r;
    // Through a symbolic link the target is replaced, never the link.
    const QString target = writeTarget(path);
    const FileOwnership owner = ownershipOf(target);
    if (options.refuseReadOnlyFile && owner.known && (owner.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        r.problem = QStringLiteral("Die Datei ist schreibgeschützt (keine Schreibberechtigung für die Datei).");
        return r;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        r.problem = writeFailureReason(target, EISDIR);
        return r;
    }

    // The temporary file beside the target, so that the rename stays on the
    // same file system.
    QByteArray tmpName = temporaryNameFor(target);
    Fd tmp;
    tmp.fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (tmp.fd < 0) {
        const int err = errno;
        // No temporary file beside it (a read-only folder): an existing
        // file is written in place.
        if (options.inPlaceFallback && owner.known && (err == EACCES || err == EPERM || err == EROFS))
            return writeInPlace(path, target, produce, options);
        r.problem = writeFailureReason(target, err);
        return r;
    }
    bool tmpExists = true;
    const auto dropTemporary = [&] {
        if (tmpExists)
            ::unlink(tmpName.constData());
        tmpExists = false;
    };

    int err = 0;
    qint64 offset = 0;
    const bool produced = produce([&](const char *p, qsizetype n) {
        bool touched = false;
        if (!writeAllAt(tmp.fd, p, n, off_t(offset), touched)) {
            err = errno;
            return false;
        }
        offset += n;
        return true;
    });
    if (!produced) {
        tmp.close();
        dropTemporary();
        if (err == 0)
            r.cancelled = true;
        else
            r.problem = writeFailureReason(target, err);
        return r;
    }
    if (options.keepOwnership && owner.known)
        giveOwnership(tmp.fd, owner);
    else
        (void)::fchmod(tmp.fd, newFileMode());
    const bool synced = ::fsync(tmp.fd) == 0;
    r.written = stampOfOpen(tmp.fd);
    if (!synced || !tmp.close()) {
        err = errno;
        tmp.close();
        dropTemporary();
        r.problem = writeFailureReason(target, err);
        return r;
    }

    // The new bytes are complete beside the target; only now does the old
    // file move to its backup, and the new one takes its place.
    const QString bak = path + QStringLiteral(".bak");
    bool movedToBackup = false;
    if (options.backup && owner.known) {
        r.backupFailed = !backup(path);
        movedToBackup = !QFileInfo::exists(path) && QFileInfo::exists(bak);
    }
    if (::rename(tmpName.constData(), QFile::encodeName(target).constData()) != 0) {
        err = errno;
        dropTemporary();
        if (movedToBackup)
            QFile::rename(bak, path);
        r.problem = writeFailureReason(target, err);
        return r;
    }
    tmpExists = false;
    // The rename itself reaches the disk with the folder.
    syncFolder(targetInfo.absolutePath());
    r.ok = true;
    return r;
}

QList<KeptCopy> keptCopies()
{
    QList<KeptCopy> found;
    const auto running = [](qint64 pid) {
        // This program has none in the making while it asks.
        return pid > 0 && pid <= INT_MAX && pid != qint64(::getpid())
               && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    };
    for (const QString &folder : {AppPaths::recoveryFolder(), AppPaths::recoveryFallbackFolder()}) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            const QRegularExpressionMatch m = keptCopyName().match(name);
            if (!m.hasMatch() || running(m.captured(1).toLongLong()))
                continue;
            const QString file = dir.filePath(name);
            if (!m.captured(2).isEmpty()) {
                const QString copy = file.chopped(kRecordSuffix.size());
                QByteArray record;
                if (read(file, 64 * 1024, record) && record.endsWith('\n') && QFileInfo(copy).isFile()) {
                    found.append({copy, QString::fromUtf8(record.chopped(1))});
                } else {
                    // Cut short: the file had not been touched.
                    QFile::remove(file);
                    QFile::remove(copy);
                }
            } else if (!QFileInfo::exists(file + kRecordSuffix)) {
                QFile::remove(file);
            }
        }
    }
    return found;
}

} // namespace FileIO
