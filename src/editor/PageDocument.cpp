#include "editor/PageDocument.h"

#include "base/FileIO.h"
#include "base/Paths.h"
#include "base/Settings.h"

#include <QFileInfo>

TPageDocument::TPageDocument(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PageDocument"));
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

void TPageDocument::SetFold(int slot, const QString &entry)
{
    if (slot < 0 || slot >= FoldSlotCount)
        return;
    QString &s = folds_[size_t(slot)];
    foldCount_ += int(!entry.isEmpty()) - int(!s.isEmpty());
    s = entry;
}

void TPageDocument::ClearFolds()
{
    folds_.fill(QString());
    foldCount_ = 0;
}

void TPageDocument::FoldsChanged()
{
    emit statusChanged();
}

void TPageDocument::Reset(const QString &untitledName)
{
    ClearFolds();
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
    if (!FileIO::read(path, MaxFileSize, bytes, &problem))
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
    return FileIO::backup(fileName_);
}

TPageDocument::WriteReport TPageDocument::Write(const QString &path, const QByteArray &utf8, bool backup)
{
    WriteReport r;
    FileIO::WriteOptions options;
    options.backup = backup && Settings.Backup;
    TextEncoding encoding = format_.encoding;
    for (;;) {
        bool lossless = true;
        const FileIO::WriteResult w = FileIO::writeAtomic(
            path,
            [&](const FileIO::Sink &sink) {
                const bool written = TextCodec::writeEncoded(utf8.constData(), utf8.size(), encoding, sink, &lossless);
                // Characters Windows-1252 lacks: given up, to be kept by
                // writing UTF-8.
                return written && (lossless || encoding != TextEncoding::Ansi);
            },
            options);
        if (w.cancelled) {
            encoding = TextEncoding::Utf8;
            r.storedAsUtf8 = true;
            continue;
        }
        r.ok = w.ok;
        r.problem = w.problem;
        r.backupFailed = w.backupFailed;
        r.rescuedTo = w.rescuedTo;
        if (r.ok && encoding != format_.encoding) {
            TextFormat changed = format_;
            changed.encoding = encoding;
            SetFormat(changed);
        }
        return r;
    }
}
