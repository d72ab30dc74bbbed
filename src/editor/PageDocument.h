#pragma once
// The document behind an editor page, free of widgets: where the text comes
// from (file name, origin, FTP login), how its bytes are stored (encoding,
// line ends), its state, and the folds taken out of the text.  It reads and
// writes the page's file; the text itself lives in the page's editor, which
// hands its bytes in when the document writes them.
//
// The state is the one record of whether the page is modified.  The page's
// caption and its status-bar texts follow the document's signals; nothing
// reads the state back from a caption.

#include "base/TextCodec.h"
#include "editor/FoldModel.h"

#include <QObject>
#include <QString>

// The page's state as the status bar names it.
enum class PageState { New = 0, Saved = 1, Modified = 2 };
// Where the page's text came from.
enum class PageOrigin { File = 0, FTP = 1 };

// The login of a page that came from an FTP server.
struct TFtpLogin {
    QString User;
    QString Password;
    QString Host;
    QString Dir;
    int Port = 0;
    bool operator==(const TFtpLogin &) const = default;
};

class TPageDocument : public QObject
{
    Q_OBJECT
public:
    // Files above this size are refused with a message instead of being
    // opened.
    static constexpr qint64 MaxFileSize = 64ll * 1024 * 1024;

    explicit TPageDocument(QObject *parent = nullptr);

    PageState State() const { return state_; }
    void SetState(PageState state);
    bool IsModified() const { return state_ == PageState::Modified; }
    // State Modified (the one way the program marks a page modified).
    void MarkModified() { SetState(PageState::Modified); }

    PageOrigin Origin() const { return origin_; }
    void SetOrigin(PageOrigin origin);

    // Full path; the remote name for FTP pages.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString &fileName);
    // The name shown while the document has no file name.
    QString UntitledName() const { return untitledName_; }
    void SetUntitledName(const QString &name);
    // The file part of the file name (or the untitled name), and "*" while
    // the document is modified.
    QString Caption() const;

    // Encoding and dominant line end the document is saved with.
    const TextFormat &Format() const { return format_; }
    void SetFormat(const TextFormat &format);

    // The login of a page that came from an FTP server.
    TFtpLogin Ftp;

    // The fold store: slot i holds a folded section's text, empty = free;
    // FoldCount() is the number of slots in use.  Changed only through the
    // methods below, which keep the two in step; after a change the fold
    // engine calls FoldsChanged().
    const FoldStore &Folds() const { return folds_; }
    int FoldCount() const { return foldCount_; }
    // Puts an entry into a slot (an empty entry frees it).
    void SetFold(int slot, const QString &entry);
    void ClearFold(int slot) { SetFold(slot, QString()); }
    void ClearFolds();
    void FoldsChanged();

    // Back to a new, empty document: no file, no login (origin and port
    // stay), no folds, the default format, state New, shown as
    // `untitledName`.
    void Reset(const QString &untitledName);

    // Reads and decodes a file (at most MaxFileSize bytes) into the editor's
    // bytes and takes over its format.  False with a German sentence in
    // `problem` when the file cannot be read; the document is then as it was.
    bool Read(const QString &path, QByteArray &utf8, QString &problem);

    struct WriteReport {
        bool ok = false;
        QString problem;             // why the file could not be written
        bool backupFailed = false;   // the old file could not become ".bak"
        bool storedAsUtf8 = false;   // Windows-1252 lacked characters
        // Set only when a failed write in place could not put the old text
        // back: where a copy of the old text is.
        QString rescuedTo;
    };
    // Writes the editor's bytes to `path` in the document's format, through
    // a temporary file beside it that replaces the old file only when it is
    // complete; through a symbolic link its target is replaced and the link
    // stays.  The file keeps its mode (and owner and group where the user
    // may give them).  Where the folder takes no temporary file (a read-only
    // folder) an existing file is written in place, its old bytes kept until
    // the new ones are on the disk and put back on failure.  With `backup`
    // (and Settings.Backup) the old file of the document becomes its ".bak"
    // first.  Characters Windows-1252 lacks make the document UTF-8.  A
    // failed write leaves the file on disk as it was.
    WriteReport Write(const QString &path, const QByteArray &utf8, bool backup);
    // Makes the document's file its ".bak" (only with Settings.Backup and an
    // existing file): renamed, or for a symbolic link a copy of the target's
    // bytes, so that the link stays.  False when that was wanted and failed.
    bool MakeBackup();

signals:
    void stateChanged(PageState state);
    void modifiedChanged(bool modified);
    void captionChanged(const QString &caption);
    // State, origin or folds changed: what the status bar shows.
    void statusChanged();
    void formatChanged(const TextFormat &format);

private:
    void emitCaptionIfChanged();

    PageState state_ = PageState::New;
    PageOrigin origin_ = PageOrigin::File;
    QString fileName_;
    QString untitledName_;
    QString caption_;
    TextFormat format_;
    FoldStore folds_{};
    int foldCount_ = 0;
};
