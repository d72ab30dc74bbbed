#pragma once
// The run frame of the two long script jobs (check and re-indent): the
// page's window shows its progress panel and locks itself through the
// page's host (TPageHost::JobStarted ... JobFinished), the page's editor is
// read-only, and the job's own cancel token is polled once per line.
//
// The busy sign: a job runs exactly while the host says so
// (TPageHost::JobRunning); the close handlers of the main window and of a
// page refuse to close meanwhile and ask the job to stop
// (TPageHost::StopJob), as does the panel's "Abbrechen".

#include "base/CancelToken.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class TEd_Child;
class TPageHost;

class TScriptRunFrame
{
public:
    enum class Kind { Check, Reindent };

    // Progress and pending window messages are handled at most once per
    // this many milliseconds; the cancel token is polled on every line.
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
    Kind kind_;
    QPointer<TEd_Child> page_;
    TPageHost *host_;
    TCancelTokenPtr cancel_ = std::make_shared<TCancelToken>();
    int lineCount_;
    int lastIndex_ = -1;
    bool processMessages_ = true;
    QElapsedTimer clock_;
    qint64 lastRefresh_ = 0;
};
