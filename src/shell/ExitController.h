#pragma once
// Quitting the program.  The decisions, free of widgets: the question loop
// that offers every modified page for saving, the order of the close query,
// the history files written on the way out, the crash message.  The main
// window supplies the pages and the steps through small interfaces.
// TExitController, at the end, is the part of the window that runs them:
// the close query with its questions, the close handler, and the crash
// handler for exceptions that reach the event dispatch.

#include "editor/PageDocument.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// One page as the question loop sees it.
class AskSavePage
{
public:
    virtual ~AskSavePage() = default;
    virtual QString caption() const = 0;
    virtual PageState state() const = 0;
    virtual void setState(PageState state) = 0;
    virtual bool save() = 0;             // the page's own save (may fail)
};

// The answers of the "%s speichern?" box.
enum class SaveAnswer { Yes, No, Cancel, NoToAll, YesToAll };

// The answer a button of the message box (Dialogs::Yes ...) stands for; any
// other button (Escape, the close button) is Cancel.
SaveAnswer SaveAnswerOf(unsigned button);

struct AskSaveAllHooks {
    // Asks "%s speichern?" for the caption; Cancel also for Escape and the
    // box's close button.
    std::function<SaveAnswer(const QString &caption)> ask;
    // Processes pending window messages between pages (may be empty).
    std::function<void()> processEvents;
};

// The question loop over the pages in tab order.  Pages answered No get
// state Saved, so that their own close does not ask again.  False when the user
// chose Cancel or a page's save failed; pages saved before stay saved, those
// answered No are modified again.
bool AskSaveAllPages(const QList<AskSavePage *> &pages, bool autosave, const AskSaveAllHooks &hooks);

// The "%s speichern?" text for a caption.
QString AskSaveText(const QString &caption);

// The steps of the close query, supplied by the main window.
struct CloseQueryHooks {
    std::function<bool()> busy;            // the progress panel shows
    std::function<void()> requestAbort;    // asks the running job to stop
    std::function<bool()> confirmQuit;     // "Wirklich beenden?", true for Yes
    std::function<bool()> askSaveAll;      // false on Cancel
    std::function<void()> closeAllPages;   // the tab bar's CloseAll
    std::function<void()> writeSettings;   // the settings writer
};

// Runs the close query; true when the main window may close.  `askFirst` is
// the settings' Close.
bool RunCloseQuery(bool askFirst, const CloseQueryHooks &hooks);

// The four-line message of the crash handler.
QString CrashMessage(const QString &errorText);

// Writes each history file (path, entries) on the way out; the paths that
// could not be written, in order.
QStringList WriteHistoryFiles(const QList<QPair<QString, QStringList>> &files);

// The message for history files that could not be written.
QString HistoryWriteErrorText(const QStringList &failedPaths);

class QCloseEvent;
class TEd_Child;

class QWidget;
class TDocumentController;
class TFoldJobController;
class TProgressPanelController;
class TRecoveryController;
class TSearchController;
class TSettingsController;
class TSettingsStore;

// The window's side of quitting: the close query, the close handler, the
// question loop over its pages and the crash handler (installed while the
// window lives).
class TExitController : public QObject
{
    Q_OBJECT
public:
    // What quitting works with; all but `search` and `recovery` are needed.
    struct Parts {
        QWidget *window = nullptr;                  // the questions' parent
        const TSettingsStore *settings = nullptr;   // Close, Autosave
        TDocumentController *documents = nullptr;   // the pages, the recent files
        TProgressPanelController *progress = nullptr; // the busy sign, "Abbrechen"
        TFoldJobController *foldJobs = nullptr;     // asked to stop
        TSettingsController *settingsFile = nullptr; // writes "Pendrake.ini"
        TSearchController *search = nullptr;        // the quick search's history
        TRecoveryController *recovery = nullptr;    // the recovery copies
    };
    explicit TExitController(const Parts &parts);
    ~TExitController() override;

    // The window is asked to close: the close query, and when it lets the
    // close go on, the close handler.
    void handleClose(QCloseEvent *e);
    // The close query: refused while a job runs (which is asked to stop),
    // "Wirklich beenden?" when the settings say so, every modified page
    // offered for saving, the pages closed and the settings written.  True
    // when the window may close.
    bool closeQuery();
    // The close handler: writes "such.sav" and "last.sav" (a failure is
    // reported) and forgets the recent files.
    void closeDown();
    // Offers every modified page for saving; false when the user chose
    // Cancel or a save failed.  Pages answered No close without a further
    // question; those that stay open (all after a Cancel, `keep` otherwise)
    // stay modified.
    bool askSaveAll(TEd_Child *keep = nullptr);
    // The crash handler: the message, every page offered for saving, the
    // recovery copies of what stays, then the end of the program.
    void crash(const QString &message);

private:
    Parts p_;
};
