#pragma once
// The start-up loader: runs once, from the first tick of its one-shot timer
// "LoadRunner", behind the visible progress panel.  It shows the beta notice
// until it has been accepted, restores the search history and the recent
// files, fills the language service (highlighter, word lists, hint groups,
// templates, profiles, completion shortcuts) and finally asks for the file
// named on the command line or an empty page.  What it needs of the window
// comes through a narrow progress interface and its signals.  Besides it,
// the pieces of the loader that need no window at all.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;
class TLanguageService;
class TProfilesController;
class TSettingsStore;
class TTemplatesController;

// The command-line arguments without the program's name.  By default those
// of the running application; tests set their own.
QStringList StartupArguments();
void SetStartupArguments(const QStringList &args);
void ResetStartupArguments();

// The five-line beta notice (lines separated by CR LF).
QString BetaNoticeText();

// The error list's line about the copy of a file's old bytes that a save
// in place left when it was cut short.
QString KeptCopyLine(const QString &file, const QString &copy);

// Processes pending window messages while a loader walks many lines, but
// only every `intervalMs` milliseconds (and once at the start), so a long
// file costs no more than a few repaints.  `onPump` runs right before the
// messages are processed (to move the progress bar).
class TLoaderPump
{
public:
    explicit TLoaderPump(std::function<void()> onPump = {}, int intervalMs = 16);
    // One step; true when messages were processed.
    bool step();
    int pumps() const { return pumps_; }

private:
    std::function<void()> onPump_;
    int intervalMs_;
    QElapsedTimer timer_;
    bool first_ = true;
    int pumps_ = 0;
};

// Lets a short loop set a progress bar's position step by step without the
// bar painting itself at each step (a progress bar repaints at once whenever
// its shown value changes, which costs more than the step): the bar's
// updates are held back while the object lives, and it is painted once,
// with its last position, when the window next paints.
class TProgressBatch
{
public:
    explicit TProgressBatch(QWidget *bar);
    ~TProgressBatch();
    TProgressBatch(const TProgressBatch &) = delete;
    TProgressBatch &operator=(const TProgressBatch &) = delete;

private:
    QWidget *bar_;
    bool wasEnabled_ = false;
};

// What the loaders show of their work: the progress panel with its title
// and bar.
class TLoaderProgress
{
public:
    virtual ~TLoaderProgress() = default;
    // Places the panel in the middle of the window.
    virtual void centre() = 0;
    // Shows the panel on top of the window, or hides it.
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    // The title above the bar ("Lade Defnames...").
    virtual void setTitle(const QString &text) = 0;
    // The bar runs from 0 to `maximum`.
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    // Holds back the bar's painting while the returned object lives (for
    // short loops that move it at every step).
    virtual TProgressBatch batchPainting() const = 0;
};

class TStartupLoader : public QObject
{
    Q_OBJECT
public:
    // `window` is the parent of the beta notice; the loader's objects are
    // its own children.  Templates and profiles are loaded by their
    // controllers, in the loader's order.
    TStartupLoader(QWidget *window, TSettingsStore &settings, TLanguageService &language, TLoaderProgress &progress,
                   TTemplatesController &templates, TProfilesController &profiles);

    // The one-shot timer "LoadRunner" (10 ms, stopped); its tick runs
    // LoadRunnerTimer.
    QTimer *timer() const { return timer_; }

    // The whole start, once.
    void LoadRunnerTimer();
    // The highlighter's rule tree from a syntax file (a missing or faulty
    // file: lines for the error list).
    void LoadSyntaxFile(const QString &fileName);
    // The hint groups from "Hint.dat", the all-in-one lists from
    // "AllInOne.dat".
    void LoadHintList(const QString &fileName);
    void LoadAllInOneList(const QString &fileName);

signals:
    // A line for the error list (a missing or faulty data file).
    void errorLine(const QString &text);
    // The entries of "such.sav", for the quick-search box.
    void searchHistoryLoaded(const QStringList &entries);
    // The paths of "last.sav", for the recent files and their menu.
    void recentFilesLoaded(const QStringList &paths);
    // Everything is loaded and the panel still shows: what is built from
    // the settings and data (the info window's version, the tools and links
    // menus) is due now.
    void dataLoaded();
    // The panel is hidden again; the start's page comes next.
    void loadingDone();
    // The start's page: the file named on the command line (its absolute
    // path), or one empty page when no file was named.
    void openFileWanted(const QString &path);
    void newPageWanted();

private:
    QWidget *window_;
    TSettingsStore &settings_;
    TLanguageService &language_;
    TLoaderProgress &progress_;
    TTemplatesController &templates_;
    TProfilesController &profiles_;
    QTimer *timer_ = nullptr;
};
