#pragma once
// The document behind an editor page: its text (the editor control's
// document, shown by the page's view), where the text comes from (file name,
// origin, FTP login), how its bytes are stored (encoding, line ends,
// byte-order mark), its state, and the folds taken out of the text.
//
// The state is the one record of whether the page is modified.  It follows
// from the text: a change away from the point where the text was loaded or
// saved makes it Modified, undoing back to that point makes it what it was
// (New or Saved) - unless the page was marked modified outright (commands
// that count as changes whatever they did) or folding had to drop the undo
// history of a modified text.  Every change of the state is announced by
// stateChanged; the page's caption and its status-bar texts follow it.

#include "base/FileIO.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"
#include "editor/FoldModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TDocumentSite;
class TSynEdit;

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

    // --- the text ----------------------------------------------------------
    // The editor control that shows the document and holds its text.
    // Called once by the page.
    void Attach(TSynEdit *editor);
    // Changes with every change of the text: what was computed from the
    // text at one count still holds while the count is the same.
    quint64 ChangeCount() const { return changes_; }
    // The text's bytes (UTF-8), without a copy: valid until the text changes.
    QByteArray Bytes() const;
    // The same as the two parts around the editor's insertion gap (nothing
    // is moved).
    struct Parts {
        QByteArrayView first, second;
    };
    Parts BytesInPlace() const;
    // The lines of the text as the check, the re-indent and the section tree
    // read them; valid until the text changes.
    TTextLines Lines() const { return TTextLines(QByteArrayView(Bytes())); }
    // Replaces the whole text (loading): no undo, state as after a save.
    void SetBytes(const QByteArray &utf8);
    // While read-only (a check or re-indent runs on it) nobody edits, loads
    // or saves the text.
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);

    // True while the text travels to its FTP server: the page stays open.
    bool IsUploading() const { return uploading_; }
    void SetUploading(bool uploading) { uploading_ = uploading; }

    // --- state -------------------------------------------------------------
    PageState State() const;
    // New or Saved: the text counts as unchanged from here (save point).
    // Modified: marked modified outright.
    void SetState(PageState state);
    bool IsModified() const { return State() == PageState::Modified; }
    // State Modified (the one way the program marks a page modified).
    void MarkModified() { SetState(PageState::Modified); }
    // Edits that are no change of the document's state: folding takes text
    // out of the editor and puts it back, "Zeile löschen" leaves the state
    // alone, a whole new text is marked by whoever puts it in.  Held while
    // such an edit runs: a modified text stays modified, an unchanged one
    // stays unchanged.
    class KeepStateEdit
    {
    public:
        explicit KeepStateEdit(TPageDocument *doc);
        ~KeepStateEdit();
        KeepStateEdit(const KeepStateEdit &) = delete;
        KeepStateEdit &operator=(const KeepStateEdit &) = delete;

    private:
        TPageDocument *doc_;
        bool wasModified_;
    };

    PageOrigin Origin() const { return origin_; }
    void SetOrigin(PageOrigin origin);

    // Full path; the remote name for FTP pages.  A new name forgets the
    // disk stamp.
    QString FileName() const { return fileName_; }
    void SetFileName(const QString &fileName);
    // The stamp of the file as the document last read or wrote it (exists
    // false: not known); a file on disk with another stamp was changed by
    // another program since.
    const FileIO::FileStamp &DiskStamp() const { return diskStamp_; }
    void SetDiskStamp(const FileIO::FileStamp &stamp) { diskStamp_ = stamp; }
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

    // Back to a new, empty document: no file (nor stamp), no login (origin
    // and port stay), no folds, the default format, state New, shown as
    // `untitledName`.
    void Reset(const QString &untitledName);

    // The page that shows the document, for the document service (null: a
    // document on its own).
    TDocumentSite *Site() const { return site_; }
    void SetSite(TDocumentSite *site) { site_ = site; }

signals:
    // The text changed (ChangeCount() went up).
    void textChanged();
    // The one announcement of a new state (and so of the modified state).
    void stateChanged(PageState state);
    void captionChanged(const QString &caption);
    // State, origin or folds changed: what the status bar shows.
    void statusChanged();
    void formatChanged(const TextFormat &format);
    // The document became the file's, read from `path` (the document
    // service's LoadFile): for the recent files and the section tree.
    void loaded(const QString &path);
    // A line for the error list about the document (its file is stored as
    // UTF-8, say).
    void notice(const QString &text);

private:
    void emitCaptionIfChanged();
    // Works out the state again and announces a change.
    void updateState();
    bool editorModified() const;

    QPointer<TSynEdit> editor_;
    TDocumentSite *site_ = nullptr;
    quint64 changes_ = 0;
    // The state at the save point (New or Saved), the outright mark, and
    // the state last announced.
    PageState base_ = PageState::New;
    bool marked_ = false;
    int keepStateEdits_ = 0;
    bool uploading_ = false;
    PageState state_ = PageState::New;
    PageOrigin origin_ = PageOrigin::File;
    QString fileName_;
    FileIO::FileStamp diskStamp_;
    QString untitledName_;
    QString caption_;
    TextFormat format_;
    FoldStore folds_{};
    int foldCount_ = 0;
};
