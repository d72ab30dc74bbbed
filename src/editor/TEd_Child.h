#pragma once
// The editor page: one MDI child window per open script, holding its editor
// `SynEdit1` and the page's own state (origin, modified state, file name,
// FTP login, folds, section-tree expansion).  Pages are created only by
// TForm1::NewChild and get one tab each on the tab bar.

#include <QMdiSubWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "base/TextCodec.h"

class QsciScintilla;
class TSynEdit;
class TEd_Child;

// Places where other parts of the program plug into every page.  Set them
// once (for example in a TForm1::setupXxx()); they apply to all pages.
struct TEd_ChildHooks {
    // Run at the end of a page's creation (completion lists, gutter set-up,
    // lexer ...), in the order registered.
    std::vector<std::function<void(TEd_Child *)>> created;
    // Run when a page closes, before it is freed.
    std::vector<std::function<void(TEd_Child *)>> closing;
    // Key release: backspace/delete removes the caret line's gutter marks;
    // at the end of the release the caret line's marks are recomputed.
    std::vector<std::function<void(TEd_Child *)>> removeCaretLineMarks;
    std::vector<std::function<void(TEd_Child *)>> updateCaretLineMarks;
    // Key release: hide a showing word-hint message.
    std::vector<std::function<void(TEd_Child *)>> hideMessageHint;
    // With FoldCount > 0: fills `utf8` with the whole text in the editor's
    // bytes, folded sections put back (editor line ends kept).  Returns false
    // when that is not possible (it tells the user itself); then nothing is
    // written.  Without this hook the editor text is written as it is.
    std::function<bool(TEd_Child *, QByteArray &utf8)> unfoldedText;
    // Saving a page that came from an FTP server.  Without this hook such a
    // page cannot be saved the FTP way and the user is told so.
    std::function<void(TEd_Child *)> saveToFTP;
    // Re-reading the file browser after "Speichern unter..." (default: none).
    std::function<void()> refreshFileBrowser;
    // Rebuilding the section tree of the active page (after loading and on
    // activation).
    std::function<void()> buildSectionTree;
    // Resetting the section tree's root nodes after it was emptied.
    std::function<void()> clearSectionRoots;
    // Run at the end of ApplyPrefs (completion shortcuts from Settings).
    std::vector<std::function<void(TEd_Child *)>> applyPrefs;
};

class TEd_Child : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TEd_Child(QWidget *parent = nullptr);
    ~TEd_Child() override;

    static TEd_ChildHooks &hooks();

    // --- components ---------------------------------------------------------
    TSynEdit *SynEdit1 = nullptr;   // a QsciScintilla (see editor/SynEdit.h)

    // --- public fields (read and written directly across the program) -------
    int Origin = 0;                 // 0 local file, 1 FTP server
    int State = 0;                  // 0 "Neu", 1 "Gespeichert", 2 "Verändert"
    QString FileName;               // full path; remote name for FTP pages
    int FoldCount = 0;              // 0..50
    QString FTPUser;
    QString FTPPassword;
    QString FTPHost;
    QString FTPDir;
    int FTPPort = 0;
    std::array<QString, 51> Folds;  // fold slots; empty = free
    std::array<bool, 12> SectionExpanded{};
    // The page's word-hint completion lists, one per hint group; owned by
    // the page (children of it), freed when it closes.
    QList<QObject *> HintProposals;

    // Texts of the save dialog.
    static QString saveDialogTitle();   // "Vandor Script speichern..."
    static QString fileFilter();        // scripts, text files, all files

    // --- caption ------------------------------------------------------------
    QString Caption() const;
    void SetCaption(const QString &caption);   // window title + own tab text
    // Caption and tab text from FileName and State.
    void UpdateCaption();
    // The one way to mark a page modified: State 2, status bar, "*".
    void MarkModified();
    // Case conversion of the selection (TEd_Child_Case.cpp): only with a
    // selection on a writable editor; the page is marked modified.
    void SelUpperCase();
    void SelLowerCase();
    void SelCapitalize();
    // This page's own tab text := caption (whichever tab is selected).
    void RefreshTabText();

    // --- whole text ---------------------------------------------------------
    QStringList Lines() const;               // no line-end characters
    void SetLines(const QStringList &lines); // joined with the page's line end
    QString Text() const;                    // editor text, line ends as held
    void SetText(const QString &text);
    // Number of lines as Lines() counts them: a line break at the very end
    // starts no further line, an empty text has none.  (SynEdit1->lines()
    // counts the empty line after a final break too.)
    int LineCount() const;
    // Encoding and dominant line end the page saves with.
    const TextFormat &Format() const { return format_; }
    void SetFormat(const TextFormat &f);

    // --- loading and saving -------------------------------------------------
    bool LoadFile(const QString &Path);
    bool Save();
    bool SaveAs();
    void MakeBackup(const QString &Path);
    bool AskSave();
    void SaveToFTP();
    // Writes the page's text to a file (atomic: temp file + rename; backup
    // with Settings.Backup when `backup` is set).  Shows a German error and
    // returns false on failure; the file on disk is then untouched.
    bool WriteTo(const QString &path, bool backup);

    // --- settings and events ------------------------------------------------
    void ApplyPrefs();            // editor settings from Settings
    void FormActivate();
    bool FormCloseQuery();        // false: refuse the close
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
    void applyEditorSettings(int cursorShape);

    TextFormat format_;
    bool closing_ = false;
    bool editedSinceCaretMove_ = false;
    bool treeBuildPending_ = false;
    // Text changes so far, and their number at the last key down: a key that
    // changed the text marks the page modified even when the key itself
    // (Tab, say) is not one of the editing keys.
    quint64 textChanges_ = 0;
    quint64 keyDownTextChanges_ = 0;
};

// The line count recorded at key down; one value shared by all pages.
extern int KeyDownLineCount;
