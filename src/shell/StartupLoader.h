#pragma once
// Pieces of the start-up loader (TForm1::LoadRunnerTimer) that need no
// window.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The command-line arguments without the program's name.  By default those
// of the running application; tests set their own.
QStringList StartupArguments();
void SetStartupArguments(const QStringList &args);
void ResetStartupArguments();

// The five-line beta notice (lines separated by CR LF).
QString BetaNoticeText();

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
