#include "editor/DocumentService.h"

#include "base/Dialogs.h"
#include "base/FileIO.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/TextCodec.h"
#include "editor/PageDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The page's answers, or those of a document on its own.
QWidget *dialogParent(TPageDocument &doc)
{
    return doc.Site() ? doc.Site()->DialogParent() : nullptr;
}

const TSettings &settingsOf(const TPageDocument &doc)
{
    static const TSettings defaults;
    return doc.Site() ? doc.Site()->settings() : defaults;
}

void showWriteError(QWidget *parent, const QString &path, const QString &reason, const QString &rescuedTo)
{
    // Normally nothing on the disk has changed; only when a file written in
    // place could not get its old text back does the user need to know
    // where that text is.
    const QString state = rescuedTo.isEmpty()
                              ? QStringLiteral("Die Datei auf dem Datenträger ist unverändert.")
                              : QStringLiteral("Die Datei auf dem Datenträger ist unvollständig; ihr alter Inhalt "
                                               "wurde nach \"%1\" gerettet.")
                                    .arg(QDir::toNativeSeparators(rescuedTo));
    Dialogs::error(parent, QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n%2\n%3")
                               .arg(QDir::toNativeSeparators(path), reason, state));
}

// Writes the text in the document's format, through the file module.
// Characters Windows-1252 lacks make the document UTF-8 (`storedAsUtf8`).
FileIO::WriteResult writeText(TPageDocument &doc, const QString &path, const QByteArray &utf8, bool backup,
                              bool &storedAsUtf8)
{
    FileIO::WriteOptions options;
    options.backup = backup;
    TextEncoding encoding = doc.Format().encoding;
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
            storedAsUtf8 = true;
            continue;
        }
        if (w.ok && encoding != doc.Format().encoding) {
            TextFormat changed = doc.Format();
            changed.encoding = encoding;
            doc.SetFormat(changed);
        }
        return w;
    }
}

// Reads the file into the document; `stamp` gets the file's stamp.
bool readInto(TPageDocument &doc, const QString &path, FileIO::FileStamp *stamp)
{
    if (doc.IsReadOnly())
        return false;
    QString problem;
    QByteArray bytes;
    if (!FileIO::read(path, TPageDocument::MaxFileSize, bytes, &problem, stamp)) {
        Dialogs::error(dialogParent(doc), problem);
        return false;
    }
    TextCodec::Decoded d = TextCodec::decode(bytes);
    bytes.clear();
    doc.SetFormat(d.format);
    doc.SetBytes(d.utf8);
    return true;
}

// WriteTo; `written` gets the stamp of the file as written.
bool writeTo(TPageDocument &doc, const QString &path, bool backup, FileIO::FileStamp &written)
{
    // The text to write: folded sections put back, or the editor's bytes as
    // they are (no copy).
    QByteArray text;
    if (doc.FoldCount() > 0) {
        if (!doc.Site() || !doc.Site()->UnfoldedBytes(text))
            return false;
    } else {
        text = doc.Bytes();
    }
    bool storedAsUtf8 = false;
    const FileIO::WriteResult w = writeText(doc, path, text, backup && settingsOf(doc).Backup, storedAsUtf8);
    if (storedAsUtf8) {
        emit doc.notice(QStringLiteral("Hinweis: \"%1\" enthält Zeichen, die es in Windows-1252 nicht gibt, und wird "
                                       "als UTF-8 gespeichert.")
                            .arg(doc.Caption()));
    }
    // A backup matters only when the file changed: a failed save leaves it
    // as it was, and one message is enough.
    if (w.backupFailed && w.ok)
        Dialogs::error(dialogParent(doc), QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(path));
    if (!w.ok) {
        showWriteError(dialogParent(doc), path, w.problem, w.rescuedTo);
        return false;
    }
    written = w.written;
    return true;
}

// False when another program changed the document's file since the
// document read or wrote it, and the user does not want it overwritten.  A
// file gone meanwhile is no change (nothing is lost by writing it).
bool mayOverwrite(TPageDocument &doc, const QString &path)
{
    const FileIO::FileStamp &known = doc.DiskStamp();
    if (!known.exists)
        return true;
    const FileIO::FileStamp now = FileIO::stampOf(path);
    if (!now.exists || now == known)
        return true;
    return Dialogs::messageBox(dialogParent(doc), Dialogs::Kind::Warning,
                               QStringLiteral("Die Datei \"%1\" wurde außerhalb von Pendrake geändert. Trotzdem "
                                              "überschreiben?")
                                   .arg(QDir::toNativeSeparators(path)),
                               Dialogs::Yes | Dialogs::No)
           == Dialogs::Yes;
}

} // namespace

QString TDocumentService::SaveDialogTitle()
{
    return QStringLiteral("Vandor Script speichern...");
}

QString TDocumentService::FileFilter()
{
    return QStringLiteral("VandorScript (*.scp);;Textdatei (*.txt);;Alle Dateien (*)");
}

// --- loading -----------------------------------------------------------------

bool TDocumentService::ReadText(TPageDocument &doc, const QString &path)
{
    return readInto(doc, path, nullptr);
}

bool TDocumentService::LoadFile(TPageDocument &doc, const QString &path)
{
    FileIO::FileStamp stamp;
    if (!readInto(doc, path, &stamp))
        return false;
    doc.SetOrigin(PageOrigin::File);
    doc.SetFileName(path);
    doc.SetDiskStamp(stamp);
    doc.SetState(PageState::Saved);
    emit doc.loaded(path);
    return true;
}

// --- saving ------------------------------------------------------------------

bool TDocumentService::WriteTo(TPageDocument &doc, const QString &path, bool backup)
{
    FileIO::FileStamp written;
    return writeTo(doc, path, backup, written);
}

bool TDocumentService::Save(TPageDocument &doc)
{
    if (doc.IsReadOnly())
        return true;
    if (doc.Origin() == PageOrigin::FTP)
        return SaveToFTP(doc);
    const QString fileName = doc.FileName();
    const QFileInfo fi(fileName);
    if (!fileName.isEmpty() && fi.isAbsolute() && fi.exists() && fi.isFile() && QFileInfo(fi.absolutePath()).isDir()) {
        FileIO::FileStamp written;
        if (!mayOverwrite(doc, fileName) || !writeTo(doc, fileName, true, written))
            return false;
        doc.SetDiskStamp(written);
        doc.SetState(PageState::Saved);
        return true;
    }
    // A new page or a file gone from disk: ask for a name.  The result
    // tells whether the text was written, so that nobody takes a cancelled
    // dialog for a save.
    return SaveAs(doc);
}

bool TDocumentService::SaveAs(TPageDocument &doc)
{
    if (doc.IsReadOnly())
        return false;
    const QString fileName = doc.FileName();
    const QString startFolder = doc.Site() ? doc.Site()->StartFolder() : QString();
    QString start;
    const QString name = fileName.isEmpty() ? QStringLiteral("unbekannt.scp") : FilePart(fileName);
    const QString folder = fileName.isEmpty() ? QString() : FolderPart(fileName);
    if (!folder.isEmpty()) {
        start = folder + QLatin1Char('/') + name;
    } else if (!startFolder.isEmpty()) {
        // A new page starts where the file browser is, as the open dialog does.
        start = QDir(startFolder).filePath(name);
    } else {
        start = name;
    }
    QWidget *parent = dialogParent(doc);
    const QString chosen = Dialogs::saveFile(parent, SaveDialogTitle(), start, FileFilter());
    if (chosen.isEmpty())
        return false;
    if (QFileInfo::exists(chosen)) {
        const unsigned a = Dialogs::messageBox(
            parent, Dialogs::Kind::Warning,
            QStringLiteral("Datei existiert bereits.\nSoll die Datei überschrieben werden?"),
            Dialogs::Yes | Dialogs::No);
        if (a != Dialogs::Yes)
            return false;
    }
    FileIO::FileStamp written;
    if (!writeTo(doc, chosen, false, written))
        return false;
    doc.SetFileName(chosen);
    doc.SetDiskStamp(written);
    doc.SetState(PageState::Saved);
    return true;
}

bool TDocumentService::AskSave(TPageDocument &doc)
{
    if (doc.IsReadOnly())
        return true;
    if (settingsOf(doc).Autosave)
        return Save(doc);
    const unsigned a = Dialogs::confirm(dialogParent(doc), QStringLiteral("%1 speichern?").arg(doc.Caption()),
                                        Dialogs::Yes | Dialogs::No);
    if (a == Dialogs::Yes)
        return Save(doc);
    return true;
}

bool TDocumentService::SaveToFTP(TPageDocument &doc)
{
    if (doc.IsUploading() || !doc.Site())
        return false;
    doc.SetUploading(true);
    const quint64 changesBefore = doc.ChangeCount();
    const bool sent = doc.Site()->SendToServer();
    doc.SetUploading(false);
    // Text typed while the file travelled is not on the server.
    if (sent && doc.ChangeCount() == changesBefore)
        doc.SetState(PageState::Saved);
    return sent;
}
