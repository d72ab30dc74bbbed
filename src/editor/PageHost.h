#pragma once
// What an editor page needs from the window that holds it.  The main window
// implements it; a page made without a host (tests, tools) gets one that
// does nothing.  Pages, the script jobs and the later FTP save, printing
// and pickers reach the window only through this interface.

#include "base/CancelToken.h"

#include <memory>

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;
class TEd_Child;
class TSynUniSyn;
class TSettingsStore;
class TLanguageService;

// A long job on a page (the script check and the re-indent): what the window
// shows and locks while it runs.
struct TPageJob {
    QString title;            // "Prüfe Script a.scp"
    int lineCount = 0;        // the progress bar runs from 0 to lineCount - 1
    bool clearsErrors = false;  // the error list is emptied at the start
    bool locksTabs = false;   // the tab bar is locked as well
    bool abortable = true;    // "Abbrechen" may be pressed
    bool abortOffAtEnd = false; // "Abbrechen" is disabled again at the end
    TCancelTokenPtr cancel;   // the job polls it (nullptr: nothing to ask)
};

class TPageHost
{
public:
    virtual ~TPageHost() = default;

    // --- status and messages ------------------------------------------------
    // State, folds or origin of the page changed (the status bar shows the
    // active page's).
    virtual void PageStatusChanged(TEd_Child *page) = 0;
    // The caret of the page moved; line and column are 1-based.
    virtual void PageCaretMoved(TEd_Child *page, int line, int column) = 0;
    // The page's caption changed: its own tab shows it.
    virtual void PageCaptionChanged(TEd_Child *page) = 0;
    // A key went up in the page (the lock-key panels).
    virtual void PageKeyReleased(TEd_Child *page) = 0;
    // A line for the error list.
    virtual void AddErrorLine(const QString &text) = 0;

    // --- pages ----------------------------------------------------------------
    // A new page with the caption, shown and with its tab.
    virtual TEd_Child *NewPage(const QString &caption) = 0;
    virtual TEd_Child *ActivePage() const = 0;
    // Brings the page to the front.
    virtual void ActivatePage(TEd_Child *page) = 0;
    // True when a page holds the file (the name compared without case).
    virtual bool IsFileOpen(const QString &fileName) const = 0;
    // The page is closing (after its save question).
    virtual void PageClosing(TEd_Child *page) = 0;
    // The context menu of the pages' editors (nullptr: none).
    virtual QMenu *PageContextMenu() const = 0;

    // --- files ----------------------------------------------------------------
    // The folder a new page's save dialog starts in (empty: none).
    virtual QString StartFolder() const = 0;
    // Saves a page that came from an FTP server to its server.  False when
    // it could not be sent (the host has told the user).
    virtual bool SaveToFTP(TEd_Child *page) = 0;

    // --- services ------------------------------------------------------------
    // The program's settings: the page's font, colours, tab width, backups
    // and autosave come from here, and the page follows its changes.
    virtual TSettingsStore &SettingsStore() const = 0;
    // Word lists, hint groups and shortcuts of the pages' completion.
    virtual TLanguageService &Language() const = 0;

    // --- language services ---------------------------------------------------
    // The one highlighter of every page (nullptr: plain text).
    virtual TSynUniSyn *Highlighter() const = 0;
    // Rebuilds the section tree of the active page.
    virtual void RebuildSectionTree() = 0;
    // Re-indents a page (the lost folds' page).
    virtual void ReindentPage(TEd_Child *page) = 0;

    // --- long jobs ------------------------------------------------------------
    // True while a job runs (the window's busy sign).
    virtual bool JobRunning() const = 0;
    // The job starts on the page: the window shows its progress panel and
    // locks what the job asks for.
    virtual void JobStarted(TEd_Child *page, const TPageJob &job) = 0;
    // Progress at the 0-based line `index`.
    virtual void JobProgress(int index) = 0;
    // The job ended; the window unlocks and hides its panel.
    virtual void JobFinished(TEd_Child *page) = 0;
    // Asks the running job to stop (cancels its token); nothing when none
    // runs.
    virtual void StopJob() = 0;
};

// The host of a page on its own: nothing around it to tell or to lock, and
// settings and language services of its own (the defaults, no word lists).
// Tests derive from it for a host that answers a few questions.
class TNullPageHost : public TPageHost
{
public:
    TNullPageHost();
    ~TNullPageHost() override;
    TSettingsStore &SettingsStore() const override { return *settings_; }
    TLanguageService &Language() const override { return *language_; }
    void PageStatusChanged(TEd_Child *) override {}
    void PageCaretMoved(TEd_Child *, int, int) override {}
    void PageCaptionChanged(TEd_Child *) override {}
    void PageKeyReleased(TEd_Child *) override {}
    void AddErrorLine(const QString &) override {}
    TEd_Child *NewPage(const QString &) override { return nullptr; }
    TEd_Child *ActivePage() const override { return nullptr; }
    void ActivatePage(TEd_Child *) override {}
    bool IsFileOpen(const QString &) const override { return false; }
    void PageClosing(TEd_Child *) override {}
    QMenu *PageContextMenu() const override { return nullptr; }
    QString StartFolder() const override { return QString(); }
    // Says that the page could not be sent.
    bool SaveToFTP(TEd_Child *page) override;
    TSynUniSyn *Highlighter() const override { return nullptr; }
    void RebuildSectionTree() override {}
    void ReindentPage(TEd_Child *) override {}
    bool JobRunning() const override { return false; }
    void JobStarted(TEd_Child *, const TPageJob &) override {}
    void JobProgress(int) override {}
    void JobFinished(TEd_Child *) override {}
    void StopJob() override {}

private:
    std::unique_ptr<TSettingsStore> settings_;
    std::unique_ptr<TLanguageService> language_;
};

// "Die Datei "<name>" konnt nicht auf "<host>" übertragen werden.": a failed
// FTP save of the file `name` (the file part of the page's name).
QString FtpSaveFailedText(const QString &name, const QString &host);
QString FtpSaveFailedText(const TEd_Child *page);
