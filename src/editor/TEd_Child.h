#pragma once
// The editor page: one MDI child window per open script, showing its
// document (TPageDocument: file, origin, state, format, FTP login, folds) in
// its editor `SynEdit1`.  The page reaches the window that holds it only
// through its TPageHost.  Pages are created by the main window's NewChild
// and get one tab each on the tab bar.  Loading and saving are the document
// service's (editor/DocumentService.h), on the page's Document(); the page
// is the document's site there.

#include "editor/DocumentService.h"
#include "editor/PageDocument.h"
#include "editor/SearchOptions.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QsciScintilla;
class TSynEdit;
class TPageHost;
class TSettingsStore;
struct TSettings;
class TCompletion;
class TPageFolds;
class TSynMacroRecorder;

class TEd_Child : public QMdiSubWindow, private TDocumentSite
{
    Q_OBJECT
public:
    // Without a host the page works on its own (a TNullPageHost of its own,
    // with default settings and no word lists).
    explicit TEd_Child(TPageHost *host = nullptr, QWidget *parent = nullptr);
    ~TEd_Child() override;

    TPageHost *Host() const { return host_; }
    // The host's settings, which the page follows (ApplyPrefs on a change).
    TSettingsStore &settingsStore() const;
    const TSettings &settings() const override;

    // --- components ---------------------------------------------------------
    TSynEdit *SynEdit1 = nullptr;   // a QsciScintilla (see editor/SynEdit.h)

    // --- the document -------------------------------------------------------
    TPageDocument *Document() const { return doc_; }
    PageState State() const { return doc_->State(); }
    void SetState(PageState state) { doc_->SetState(state); }
    PageOrigin Origin() const { return doc_->Origin(); }
    void SetOrigin(PageOrigin origin) { doc_->SetOrigin(origin); }
    QString FileName() const { return doc_->FileName(); }
    void SetFileName(const QString &fileName) { doc_->SetFileName(fileName); }
    int FoldCount() const { return doc_->FoldCount(); }
    const FoldStore &Folds() const { return doc_->Folds(); }
    // Encoding and dominant line end the page saves with.
    const TextFormat &Format() const { return doc_->Format(); }
    void SetFormat(const TextFormat &f) { doc_->SetFormat(f); }

    // Which section kinds of the section tree are expanded for this page.
    std::array<bool, 12> SectionExpanded{};
    // The page's word-hint completion lists, one per hint group; owned by
    // the page (children of it), freed when it closes.
    QList<QObject *> HintProposals;

    // --- caption ------------------------------------------------------------
    // The document's caption: file name (or the name given while there is
    // none) and "*" while modified.
    QString Caption() const;
    // The name shown while the page has no file ("unbekannt.scp").
    void SetUntitledName(const QString &name);
    // Window title and the page's own tab from the document.
    void UpdateCaption();
    // The one way to mark a page modified: state Modified, status bar, "*".
    void MarkModified();
    // Case conversion of the selection (TEd_Child_Case.cpp): only with a
    // selection on a writable editor; the page is marked modified.
    void SelUpperCase();
    void SelLowerCase();
    void SelCapitalize();
    // Empties the page: no text, no file, no folds, state New.
    void Clear();
    // Puts text in place of the selection, or at the caret (line breaks
    // become the page's line end), and marks the page modified: templates,
    // and the numbers the pickers hand over.
    void InsertText(const QString &text);

    // --- whole text ---------------------------------------------------------
    QStringList Lines() const;               // no line-end characters
    void SetLines(const QStringList &lines); // joined with the page's line end
    // The editor text, line ends as held; bytes that are no valid UTF-8 as
    // U+DC80 + byte (base/TextCodec.h), which SetText() turns back.
    QString Text() const;
    void SetText(const QString &text);
    // Number of lines as Lines() counts them: a line break at the very end
    // starts no further line, an empty text has none.  (SynEdit1->lines()
    // counts the empty line after a final break too.)
    int LineCount() const;
    // Changes with every change of the text (insertions and deletions as
    // the editor reports them): what was computed from the text at one
    // version still holds while the version is the same.
    quint64 TextVersion() const { return doc_->ChangeCount(); }

    // --- the view -----------------------------------------------------------
    // The keyboard to the page's editor.
    void FocusEditor(Qt::FocusReason reason = Qt::OtherFocusReason);
    // Caret to the start of the 0-based line, scrolled to the middle.
    void GotoLine(int line0);
    // Caret to the byte position of the text, scrolled into view.
    void GotoPosition(qsizetype pos);
    // Search from the caret: the next occurrence selected; false when there
    // is none.
    bool FindNext(const QString &text, const TSearchOptions &opts);
    // The selection replaced by the text (not on a read-only page); false
    // when nothing was selected.
    bool ReplaceSelection(const QString &text);
    // Every occurrence from the caret on replaced in one undo step; the
    // number replaced.
    int ReplaceAll(const QString &text, const QString &replacement, const TSearchOptions &opts);
    // The caret's 0-based line and column (characters from the line's
    // start), as EditorOps::caretLineColumn tells them.
    void CaretLineColumn(int *line, int *column);
    // Tells the host where the caret is (line and column from 1).
    void ReportCaret();
    // Columns per tab stop of the editor.
    int TabWidth() const;
    // Shows a new whole text as one undo step, caret and scroll position
    // kept (undoing it brings them back too): the re-indent's result.
    void ReplaceTextKeepingView(const QByteArray &utf8);

    // --- settings and events ------------------------------------------------
    void ApplyPrefs();            // editor settings from the settings store
    void FormActivate();
    // False refuses the close: a job or an upload runs on the page, or its
    // text is modified and was not saved or given up.
    bool FormCloseQuery();
    void FormClose();
    void SynEdit1KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void SynEdit1KeyUp(int Key, Qt::KeyboardModifiers Shift);
    void SynEdit1StatusChange();
    void SynEdit1DropFiles(const QStringList &Files);

    // --- folding and gutter marks (editor/TEd_Child_Folding.cpp) -----------
    bool IsFolded(const QString &Line) const;   // the fold store's text test
    bool IsLineFolded(int LineNo) const;        // 1-based line carries a fold
    bool FoldAt(int LineNo);
    void UnfoldAt(int LineNo);
    bool FoldCurrent();
    void UnfoldCurrent();
    void FoldAll();
    void UnfoldAll();
    bool SaveUnfolded(const QString &Path);
    bool HasMark(int LineNo) const;
    static bool BracketsBalanced(const QString &Line, const QString &Open, const QString &Close);
    // The caret line's gutter marks after typing: removed (backspace,
    // delete) or worked out again.
    void RemoveCaretLineMarks();
    void UpdateCaretLineMarks();
    // The whole text as the unfolded page would hold it, in the editor's
    // bytes; false (after telling the user) when a fold cannot be put back.
    bool UnfoldedBytes(QByteArray &utf8) override;

    // The page's parts, made with it (nullptr once gone): completion, the
    // macro recorder, folds with gutter marks (TEd_Child_Folding.cpp).
    TCompletion *completion() const;
    TSynMacroRecorder *macroRecorder() const;
    TPageFolds *pageFolds() const;

    // True once the page's close has been accepted (it is freed soon).
    bool isClosing() const { return closing_; }
    // Window activation raised by the tab bar's chaining.
    std::function<void(TEd_Child *)> OnActivate;
    std::function<void(TEd_Child *)> OnDestroy;

signals:
    void activated(TEd_Child *page);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    // The document's site: the page is where the service's questions show,
    // and the way to the window's start folder and the FTP server.
    QWidget *DialogParent() override { return this; }
    QString StartFolder() const override;
    bool SendToServer() override;

    void applyEditorSettings(int cursorShape);
    void attachFolding();

    std::unique_ptr<TPageHost> ownHost_;   // when made without a host
    TPageHost *host_;
    TPageDocument *doc_;
    // The parts (children of the page or of its editor).
    QPointer<TCompletion> completion_;
    QPointer<TSynMacroRecorder> macroRecorder_;
    QPointer<TPageFolds> folds_;
    bool closing_ = false;
    bool editedSinceCaretMove_ = false;
    bool treeBuildPending_ = false;
    // The editor's line count at the last key down.
    int keyDownLineCount_ = 0;
    // The caret's line and column as worked out last, for the caret
    // position and text version they hold for.
    struct {
        long pos = -1;
        quint64 version = 0;
        int line = 0;
        int column = 0;
    } caretAt_;
};
