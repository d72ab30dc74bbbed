#pragma once
// The run frame of the two long script jobs (check and re-indent): the main
// window's progress panel StartPanel with its title SText1, bar PBar1, line
// text Label3 and "Abbrechen" button Button1, the program-wide abort flag,
// and the components locked while a job runs.
//
// The busy sign: a job runs exactly while StartPanel shows.  In the shown
// main window that is StartPanel->isVisible(); ScriptJobRunning() asks
// isVisibleTo(Form1), which is the same there and also holds while the main
// window itself is hidden (tests).  The close handlers of the main window and
// of a page refuse to close while it is true and set AbortRequested to 1.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class TEd_Child;

// True while a long job runs (StartPanel shows).
bool ScriptJobRunning();

class TScriptRunFrame
{
public:
    enum class Kind { Check, Sort };

    // Progress and pending window messages are handled at most once per
    // this many milliseconds; the abort flag is polled on every line.
    static int RefreshIntervalMs;

    TScriptRunFrame(Kind kind, TEd_Child *page, int lineCount);

    // Shows the panel with its title, empties the error list (check only)
    // and locks the page and the window.
    void start();
    // Once per line, before the line is handled: progress, pending messages
    // (unless NOPM) and the abort poll.  False when the job must stop.
    bool poll(int index);
    // Unlocks everything again and hides the panel.
    void finish();

    // The page, or nullptr when it has gone meanwhile.
    TEd_Child *page() const { return page_.data(); }

private:
    void showProgress(int index);

    Kind kind_;
    QPointer<TEd_Child> page_;
    int lineCount_;
    int lastIndex_ = -1;
    bool processMessages_ = true;
    QElapsedTimer clock_;
    qint64 lastRefresh_ = 0;
};
