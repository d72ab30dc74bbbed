#pragma once
// Runs the steps of an FTP session away from the user-interface thread.
//
// run() hands one step to a thread of its own and keeps processing this
// thread's events until the step returns, so windows repaint, buttons
// answer and "Abbrechen" can stop the step while the code that started it
// reads as one sequence.  A second run() while a step is running is
// refused.  The session's events arrive here as signals on this thread, in
// order, progress reports of a burst merged into one.

#include "ftp/FtpSession.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <functional>

class FtpWorker : public QObject
{
    Q_OBJECT
public:
    enum class Result { Ok, Failed, Busy };

    explicit FtpWorker(FtpSession &session, QObject *parent = nullptr);

    FtpSession &session() { return session_; }
    Result run(const std::function<bool(FtpSession &)> &step);
    bool isBusy() const { return busy_; }
    // Stops the running step (it fails; FtpSession::wasAborted() tells).
    void abort();

signals:
    void status(const QString &text);
    void notice(const QString &text);
    void workBegin(qint64 total);
    void work(qint64 done);
    void workEnd();

private:
    struct Event {
        enum Kind { Status, Notice, Begin, Progress, End } kind;
        qint64 value = 0;
        QString text;
    };
    void post(Event e);
    void deliver();

    FtpSession &session_;
    bool busy_ = false;
    QMutex mutex_;
    QList<Event> pending_;
    QTimer pump_;
};
