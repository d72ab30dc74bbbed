/*
 * Brings the session's callbacks from the step's thread to this thread. post() queues them under
 * the mutex, the pump timer's deliver() emits them as signals, and run() spins a local event loop
 * until the step's thread ends.
 */
#include "ftp/FtpWorker.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>

FtpWorker::FtpWorker(FtpSession &session, QObject *parent) : QObject(parent), session_(session)
{
    pump_.setInterval(40);
    connect(&pump_, &QTimer::timeout, this, &FtpWorker::deliver);
    FtpSession::Events e;
    e.status = [this](const QString &text) { post({Event::Status, 0, text}); };
    e.notice = [this](const QString &text) { post({Event::Notice, 0, text}); };
    e.transferBegin = [this](qint64 total) { post({Event::Begin, total, {}}); };
    e.transferProgress = [this](qint64 done) { post({Event::Progress, done, {}}); };
    e.transferEnd = [this] { post({Event::End, 0, {}}); };
    session_.setEvents(std::move(e));
}

void FtpWorker::post(Event e)
{
    QMutexLocker lock(&mutex_);
    // Only a Progress directly at the end of the queue is replaced, so order is kept: Begin, 10,
    // 20 posted between ticks arrive as Begin, 20, while a Status between two reports keeps both.
    if (e.kind == Event::Progress && !pending_.isEmpty() && pending_.last().kind == Event::Progress) {
        pending_.last().value = e.value;
        return;
    }
    pending_.append(std::move(e));
}

void FtpWorker::deliver()
{
    QList<Event> events;
    {
        QMutexLocker lock(&mutex_);
        // The queue is swapped out under the lock and the signals are emitted after it, so slots
        // never run while the step thread waits on the mutex.
        events.swap(pending_);
    }
    for (const Event &e : std::as_const(events)) {
        switch (e.kind) {
        case Event::Status: emit status(e.text); break;
        case Event::Notice: emit notice(e.text); break;
        case Event::Begin: emit workBegin(e.value); break;
        case Event::Progress: emit work(e.value); break;
        case Event::End: emit workEnd(); break;
        }
    }
}

void FtpWorker::abort()
{
    if (busy_)
        session_.requestAbort();
}

FtpWorker::Result FtpWorker::run(const std::function<bool(FtpSession &)> &step)
{
    if (busy_)
        return Result::Busy;
    busy_ = true;
    // A stop left over from an earlier step would otherwise make this one fail at once.
    session_.clearAbort();
    bool ok = false;
    QEventLoop loop;
    QThread *thread = QThread::create([&] { ok = step(session_); });
    // Queued, so quit() reaches this loop through its event queue even when the thread ends before
    // exec() starts.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    pump_.start();
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    pump_.stop();
    // Events posted after the last tick are emitted here, before the caller sees the result.
    deliver();
    busy_ = false;
    return ok ? Result::Ok : Result::Failed;
}
