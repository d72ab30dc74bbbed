#pragma once
// Waiting in tests of the kit's timers and processes: the event loop runs
// while the test waits, so timers, posted ticks and watches go on.  The
// deadlines are generous: a loaded machine makes things late, never early.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Runs the event loop until Done holds or TimeoutMs have passed; the last
// answer of Done.
inline bool KitWaitFor(const std::function<bool()> &Done, int TimeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < TimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return Done();
}

// Runs the event loop for Ms milliseconds.
inline void KitSpinEvents(int Ms)
{
    KitWaitFor([] { return false; }, Ms);
}
