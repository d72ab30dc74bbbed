#include "editor/PageDocument.h"

#include "base/Paths.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reason behind a failed file call, from the error text the file
// classes give (the system's message for the error number).
QString systemReason(const QString &qtError)
{
    const struct {
        int code;
        const char *qtText;   // the text Qt uses instead of the system's
        const char *german;
    } known[] = {
        {ENOSPC, "No space left on device", "Der Datenträger ist voll."},
        {EDQUOT, nullptr, "Der Speicherplatz des Benutzers ist erschöpft."},
        {EROFS, nullptr, "Der Datenträger ist schreibgeschützt."},
        {EFBIG, nullptr, "Die Datei ist zu groß für den Datenträger."},
        {EACCES, "Permission denied", "Keine Schreibberechtigung."},
        {EPERM, nullptr, "Keine Schreibberechtigung."},
        {EIO, nullptr, "Ein- oder Ausgabefehler des Datenträgers."},
    };
    for (const auto &k : known) {
        if ((k.qtText && qtError.contains(QLatin1String(k.qtText)))
            || qtError.contains(QString::fromLocal8Bit(std::strerror(k.code))))
            return QString::fromUtf8(k.german);
    }
    return QStringLiteral("Fehler beim Schreiben: %1").arg(qtError);
}

// The readable reason why a file cannot be written: what is in the way
// (folder, file, permissions) or else what the system reported.
QString writeFailureReason(const QString &path, const QString &qtError)
{
    const QFileInfo fi(path);
    const QString folder = QDir::toNativeSeparators(fi.absolutePath());
    const QFileInfo dir(fi.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(folder);
    if (fi.isDir())
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (fi.exists() && !fi.isWritable())
        return QStringLiteral("Die Datei ist schreibgeschützt (keine Schreibberechtigung für die Datei).");
    if (!fi.exists() && !dir.isWritable())
        return QStringLiteral("Keine Schreibberechtigung im Ordner \"%1\".").arg(folder);
    return systemReason(qtError);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The file a save changes: the final target of a symbolic link, so that the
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

// The old file as "<path>.bak": moved there, or copied where the file itself
// must stay (a symbolic link keeps pointing at its target, a file saved in
// place keeps its place).  False when that failed.
bool backupOldFile(const QString &path, bool copy)
{
    const QString bak = path + QStringLiteral(".bak");
    const QFileInfo old(bak);
    if (old.exists() || old.isSymLink())
        QFile::remove(bak);
    return copy ? QFile::copy(path, bak) : QFile::rename(path, bak);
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

// The replacement of a file gets the old file's owner, group and mode back,
// as far as the user may give them (a plain user keeps his own name).
void restoreOwnership(const QString &path, const FileOwnership &o)
{
    if (!o.known)
        return;
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (::stat(p.constData(), &st) != 0)
        return;
    if (st.st_uid != o.uid || st.st_gid != o.gid) {
        if (::chown(p.constData(), o.uid, o.gid) != 0)
            (void)::chown(p.constData(), uid_t(-1), o.gid);
    }
    // Also after chown, which clears the set-id bits.
    if (::stat(p.constData(), &st) == 0 && (st.st_mode & 07777) != o.mode)
        (void)::chmod(p.constData(), o.mode);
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

// Writes a file in place, for a file whose folder takes no temporary file.
// The old bytes stay in memory until the new ones are known to be on the
// disk; a failure puts them back, and where even that fails they go to a
// copy in the temporary folder.
class InPlaceWriter
{
public:
    ~InPlaceWriter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Opens the file for writing and reads its bytes; false with the reason.
    bool open(const QString &path, QString &problem)
    {
        path_ = path;
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            problem = writeFailureReason(path, errnoText(errno));
            return false;
        }
        QFile in;
        if (!in.open(fd_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            problem = writeFailureReason(path, in.errorString());
            return false;
        }
        old_ = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            problem = QStringLiteral("Die Datei konnte nicht gelesen werden: %1").arg(in.errorString());
            return false;
        }
        return true;
    }

    // Replaces the file's bytes; false with the reason, and in `rescued` the
    // copy of the old bytes if they could not go back into the file.
    bool write(const QByteArray &bytes, QString &problem, QString &rescued)
    {
        bool touched = false;
        if (put(bytes, touched))
            return true;
        problem = systemReason(errnoText(errno));
        if (!touched)
            return false;  // the file is as it was
        bool again = false;
        if (!put(old_, again)) {
            // A name of its own, so that no earlier copy is overwritten.
            QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QFileInfo(path_).fileName()
                                                                + QStringLiteral(".XXXXXX.alt")));
            copy.setAutoRemove(false);
            if (copy.open() && copy.write(old_) == old_.size() && copy.flush())
                rescued = copy.fileName();
        }
        return false;
    }

private:
    bool put(const QByteArray &b, bool &touched) const
    {
        if (!writeAllAt(fd_, b.constData(), b.size(), 0, touched))
            return false;
        touched = true;   // the length changes too
        return ::ftruncate(fd_, off_t(b.size())) == 0 && ::fsync(fd_) == 0;
    }

    QString path_;
    int fd_ = -1;
    QByteArray old_;
};

} // namespace

TPageDocument::TPageDocument(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PageDocument"));
    Folds.fill(QString());
}

void TPageDocument::SetState(PageState state)
{
    if (state == state_)
        return;
    const bool wasModified = IsModified();
    state_ = state;
    emit stateChanged(state_);
    if (wasModified != IsModified())
        emit modifiedChanged(IsModified());
    emitCaptionIfChanged();
    emit statusChanged();
}

void TPageDocument::SetOrigin(PageOrigin origin)
{
    if (origin == origin_)
        return;
    origin_ = origin;
    emit statusChanged();
}

void TPageDocument::SetFileName(const QString &fileName)
{
    fileName_ = fileName;
    emitCaptionIfChanged();
}

void TPageDocument::SetUntitledName(const QString &name)
{
    untitledName_ = name;
    emitCaptionIfChanged();
}

QString TPageDocument::Caption() const
{
    QString c = fileName_.isEmpty() ? untitledName_ : FilePart(fileName_);
    if (IsModified())
        c += QLatin1Char('*');
    return c;
}

void TPageDocument::emitCaptionIfChanged()
{
    const QString c = Caption();
    if (c == caption_)
        return;
    caption_ = c;
    emit captionChanged(caption_);
}

void TPageDocument::SetFormat(const TextFormat &format)
{
    format_ = format;
    emit formatChanged(format_);
}

void TPageDocument::FoldsChanged()
{
    emit statusChanged();
}

void TPageDocument::Reset(const QString &untitledName)
{
    Folds.fill(QString());
    FoldCount = 0;
    // The login goes; origin and port stay as they were.
    Ftp.User.clear();
    Ftp.Password.clear();
    Ftp.Host.clear();
    Ftp.Dir.clear();
    fileName_.clear();
    untitledName_ = untitledName;
    SetFormat(TextFormat{});   // saved like a new page
    const bool stateSame = state_ == PageState::New;
    SetState(PageState::New);
    emitCaptionIfChanged();
    if (stateSame)
        emit statusChanged();
}

bool TPageDocument::Read(const QString &path, QByteArray &utf8, QString &problem)
{
    QByteArray bytes;
    if (!TextCodec::readFileBytes(path, MaxFileSize, bytes, &problem))
        return false;
    TextCodec::Decoded d = TextCodec::decode(bytes);
    bytes.clear();
    utf8 = std::move(d.utf8);
    SetFormat(d.format);
    return true;
}

bool TPageDocument::MakeBackup()
{
    if (!Settings.Backup || !QFileInfo::exists(fileName_))
        return true;
    // A symbolic link stays a link: its ".bak" is a copy of the target.
    return backupOldFile(fileName_, QFileInfo(fileName_).isSymLink());
}

TPageDocument::WriteReport TPageDocument::Write(const QString &path, const QByteArray &utf8, bool backup)
{
    WriteReport r;
    // Through a symbolic link the target is replaced, never the link.
    const QString target = writeTarget(path);
    const FileOwnership owner = ownershipOf(target);
    TextEncoding encoding = format_.encoding;
    for (;;) {
        QSaveFile f(target);
        if (!f.open(QIODevice::WriteOnly)) {
            // No temporary file beside it (a read-only folder): an existing
            // file is written in place.
            if (owner.known)
                return WriteInPlace(path, target, utf8, backup);
            r.problem = writeFailureReason(target, f.errorString());
            return r;
        }
        bool lossless = true;
        const bool written = TextCodec::writeEncoded(
            utf8.constData(), utf8.size(), encoding,
            [&f](const char *p, qsizetype n) { return f.write(p, n) == n; }, &lossless);
        if (written && !lossless && encoding == TextEncoding::Ansi) {
            // Characters Windows-1252 lacks: keep them by writing UTF-8.
            f.cancelWriting();
            encoding = TextEncoding::Utf8;
            r.storedAsUtf8 = true;
            continue;
        }
        if (!written) {
            const QString err = f.errorString();
            f.cancelWriting();
            r.problem = writeFailureReason(target, err);
            return r;
        }
        // The new text is complete beside the target; only now does the old
        // file move to its backup, and the new one takes its place.
        const QString bak = path + QStringLiteral(".bak");
        bool movedToBackup = false;
        if (backup) {
            r.backupFailed = !MakeBackup();
            movedToBackup = !QFileInfo::exists(path) && QFileInfo::exists(bak);
        }
        if (!f.commit()) {
            const QString err = f.errorString();
            if (movedToBackup)
                QFile::rename(bak, path);
            r.problem = writeFailureReason(target, err);
            return r;
        }
        restoreOwnership(target, owner);
        finishWrite(encoding, r);
        return r;
    }
}

void TPageDocument::finishWrite(TextEncoding encoding, WriteReport &r)
{
    if (encoding != format_.encoding) {
        TextFormat changed = format_;
        changed.encoding = encoding;
        SetFormat(changed);
    }
    r.ok = true;
}

TPageDocument::WriteReport TPageDocument::WriteInPlace(const QString &path, const QString &target,
                                                       const QByteArray &utf8, bool backup)
{
    WriteReport r;
    // The whole text first: the file is written once, in its final encoding.
    TextEncoding encoding = format_.encoding;
    bool lossless = true;
    QByteArray bytes = TextCodec::encode(utf8, encoding, &lossless);
    if (!lossless && encoding == TextEncoding::Ansi) {
        encoding = TextEncoding::Utf8;
        bytes = TextCodec::encode(utf8, encoding);
        r.storedAsUtf8 = true;
    }
    InPlaceWriter file;
    if (!file.open(target, r.problem))
        return r;
    // The file keeps its place, so the backup is a copy (where the folder
    // takes one).
    if (backup && Settings.Backup)
        r.backupFailed = !backupOldFile(path, true);
    if (file.write(bytes, r.problem, r.rescuedTo))
        finishWrite(encoding, r);
    return r;
}
