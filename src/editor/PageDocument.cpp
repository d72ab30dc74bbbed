#include "editor/PageDocument.h"

#include "base/Paths.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The readable reason why a file cannot be written.
QString writeFailureReason(const QString &path, const QString &qtError)
{
    const QFileInfo fi(path);
    const QFileInfo dir(fi.absolutePath());
    if (!dir.exists() || !dir.isDir())
        return QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(fi.absolutePath()));
    if (fi.isDir())
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (!dir.isWritable() || (fi.exists() && !fi.isWritable()))
        return QStringLiteral("Keine Schreibberechtigung.");
    return QStringLiteral("Fehler beim Schreiben (Datenträger voll?): %1").arg(qtError);
}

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
    const QString bak = fileName_ + QStringLiteral(".bak");
    if (QFileInfo::exists(bak))
        QFile::remove(bak);
    return QFile::rename(fileName_, bak);
}

TPageDocument::WriteReport TPageDocument::Write(const QString &path, const QByteArray &utf8, bool backup)
{
    WriteReport r;
    TextEncoding encoding = format_.encoding;
    for (;;) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            r.problem = writeFailureReason(path, f.errorString());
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
            r.problem = writeFailureReason(path, err);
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
            r.problem = writeFailureReason(path, err);
            return r;
        }
        if (encoding != format_.encoding) {
            TextFormat changed = format_;
            changed.encoding = encoding;
            SetFormat(changed);
        }
        r.ok = true;
        return r;
    }
}
