#include "editor/DocumentService.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "editor/PageDocument.h"
#include "editor/PageHost.h"
#include "editor/TEd_Child.h"

#include <QDir>
#include <QFileInfo>

namespace {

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

} // namespace

// --- loading -----------------------------------------------------------------

bool TDocumentService::ReadText(TEd_Child *page, const QString &Path)
{
    TPageDocument *doc = page->Document();
    if (doc->IsReadOnly())
        return false;
    QString problem;
    QByteArray utf8;
    if (!doc->Read(Path, utf8, problem)) {
        Dialogs::error(page, problem);
        return false;
    }
    doc->SetBytes(utf8);
    return true;
}

bool TDocumentService::Load(TEd_Child *page, const QString &Path)
{
    TPageDocument *doc = page->Document();
    TPageHost *host = page->Host();
    if (!ReadText(page, Path))
        return false;
    doc->SetOrigin(PageOrigin::File);
    doc->SetFileName(Path);
    doc->SetState(PageState::Saved);
    page->UpdateCaption();
    host->PageStatusChanged(page);
    host->RebuildSectionTree();
    host->AddRecentFile(Path);
    return true;
}

// --- saving ------------------------------------------------------------------

void TDocumentService::MakeBackup(TEd_Child *page, const QString &Path)
{
    TPageDocument *doc = page->Document();
    if (!page->settings().Backup)
        return;
    if (!doc->MakeBackup())
        Dialogs::error(page, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(Path));
}

bool TDocumentService::WriteTo(TEd_Child *page, const QString &path, bool backup)
{
    TPageDocument *doc = page->Document();
    TPageHost *host = page->Host();
    // The text to write: folded sections put back, or the editor's bytes as
    // they are (no copy).
    QByteArray text;
    if (doc->FoldCount() > 0) {
        if (!page->UnfoldedBytes(text))
            return false;
    } else {
        text = doc->Bytes();
    }
    const TPageDocument::WriteReport r = doc->Write(path, text, backup && page->settings().Backup);
    if (r.storedAsUtf8) {
        host->AddErrorLine(QStringLiteral("Hinweis: \"%1\" enthält Zeichen, die es in Windows-1252 "
                                           "nicht gibt, und wird als UTF-8 gespeichert.")
                                .arg(doc->Caption()));
    }
    // A backup matters only when the file changed: a failed save leaves it
    // as it was, and one message is enough.
    if (r.backupFailed && r.ok)
        Dialogs::error(page, QStringLiteral("Backup von \"%1\" konnte nicht erstellt werden!").arg(path));
    if (!r.ok) {
        showWriteError(page, path, r.problem, r.rescuedTo);
        return false;
    }
    return true;
}

bool TDocumentService::Save(TEd_Child *page)
{
    TPageDocument *doc = page->Document();
    TPageHost *host = page->Host();
    if (doc->IsReadOnly())
        return true;
    if (doc->Origin() == PageOrigin::FTP)
        return SaveToFTP(page);
    const QString fileName = doc->FileName();
    const QFileInfo fi(fileName);
    if (!fileName.isEmpty() && fi.isAbsolute() && fi.exists() && fi.isFile() && QFileInfo(fi.absolutePath()).isDir()) {
        const bool result = WriteTo(page, fileName, true);
        if (result)
            doc->SetState(PageState::Saved);
        host->PageStatusChanged(page);
        return result;
    }
    // A new page or a file gone from disk: ask for a name.  The result
    // tells whether the text was written, so that nobody takes a cancelled
    // dialog for a save.
    return SaveAs(page);
}

bool TDocumentService::SaveAs(TEd_Child *page)
{
    TPageDocument *doc = page->Document();
    TPageHost *host = page->Host();
    if (doc->IsReadOnly())
        return false;
    const QString fileName = doc->FileName();
    QString start;
    const QString name = fileName.isEmpty() ? QStringLiteral("unbekannt.scp") : FilePart(fileName);
    const QString folder = fileName.isEmpty() ? QString() : FolderPart(fileName);
    if (!folder.isEmpty()) {
        start = folder + QLatin1Char('/') + name;
    } else if (!host->StartFolder().isEmpty()) {
        // A new page starts where the file browser is, as the open dialog does.
        start = QDir(host->StartFolder()).filePath(name);
    } else {
        start = name;
    }
    const QString chosen = Dialogs::saveFile(page, TEd_Child::saveDialogTitle(), start, TEd_Child::fileFilter());
    if (chosen.isEmpty())
        return false;
    if (QFileInfo::exists(chosen)) {
        const unsigned a = Dialogs::messageBox(
            page, Dialogs::Kind::Warning,
            QStringLiteral("Datei existiert bereits.\nSoll die Datei überschrieben werden?"),
            Dialogs::Yes | Dialogs::No);
        if (a != Dialogs::Yes)
            return false;
    }
    if (!WriteTo(page, chosen, false))
        return false;
    doc->SetFileName(chosen);
    doc->SetState(PageState::Saved);
    host->PageStatusChanged(page);
    return true;
}

bool TDocumentService::AskSave(TEd_Child *page)
{
    TPageDocument *doc = page->Document();
    if (doc->IsReadOnly())
        return true;
    if (page->settings().Autosave)
        return Save(page);
    const unsigned a = Dialogs::confirm(page, QStringLiteral("%1 speichern?").arg(doc->Caption()), Dialogs::Yes | Dialogs::No);
    if (a == Dialogs::Yes)
        return Save(page);
    return true;
}

bool TDocumentService::SaveToFTP(TEd_Child *page)
{
    TPageDocument *doc = page->Document();
    TPageHost *host = page->Host();
    if (doc->IsUploading())
        return false;
    doc->SetUploading(true);
    const quint64 changesBefore = doc->ChangeCount();
    const bool sent = host->SaveToFTP(page);
    doc->SetUploading(false);
    // Text typed while the file travelled is not on the server.
    if (sent && doc->ChangeCount() == changesBefore)
        doc->SetState(PageState::Saved);
    host->PageStatusChanged(page);
    return sent;
}
