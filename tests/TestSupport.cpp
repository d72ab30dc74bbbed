/*
 * Test helpers that replace interactive and system state for the length of a scope. DialogScript
 * answers the dialog seam from a queue, OnModalDialog drives real modal dialogs from timer ticks,
 * and TempProgramDir points the program folder at a temporary one. PlainUser and FileSizeLimit
 * change the process's ids and its file-size limit, and their destructors put the old values back.
 * These objects change process-wide state, so each should live in a single scope and end before
 * the next one starts.
 */
#include "TestSupport.h"

#include "base/AppPaths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

DialogScript::DialogScript()
{
    // Each request is recorded before it is answered, so requests() also lists the dialogs that
    // got the default answer.
    Dialogs::setResponder([this](const Dialogs::Request &q) {
        requests_.append(q);
        if (queue_.empty())
            return default_;
        Dialogs::Answer a = queue_.front();
        queue_.pop_front();
        return a;
    });
}

// An empty responder leaves no lambda behind that points at this destroyed object.
DialogScript::~DialogScript() { Dialogs::setResponder({}); }

DialogScript &DialogScript::answer(unsigned button)
{
    Dialogs::Answer a;
    a.button = button;
    queue_.push_back(a);
    return *this;
}

DialogScript &DialogScript::answerText(const QString &text, unsigned button)
{
    Dialogs::Answer a;
    a.button = button;
    a.text = text;
    queue_.push_back(a);
    return *this;
}

// Colour and font answers always come with Ok, because a chosen value only makes sense as an
// accepted dialog.
DialogScript &DialogScript::answerColor(const QColor &color)
{
    Dialogs::Answer a;
    a.button = Dialogs::Ok;
    a.color = color;
    queue_.push_back(a);
    return *this;
}

DialogScript &DialogScript::answerFont(const QFont &font)
{
    Dialogs::Answer a;
    a.button = Dialogs::Ok;
    a.font = font;
    queue_.push_back(a);
    return *this;
}

QList<Dialogs::Request> DialogScript::requestsOf(Dialogs::Request::Type type) const
{
    QList<Dialogs::Request> out;
    for (const auto &r : requests_) {
        if (r.type == type)
            out << r;
    }
    return out;
}

QStringList DialogScript::texts() const
{
    QStringList out;
    for (const auto &r : requests_)
        out << r.text;
    return out;
}

void OnModalDialog(QDialog *dialog, std::function<void()> act, int timeoutMs)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    // The check runs every 5 ms, so the default 5000 ms allows about 1000 checks before it gives
    // up.
    timer->setInterval(5);
    QPointer<QDialog> watched(dialog);
    QObject::connect(timer, &QTimer::timeout, [=] {
        // The QPointer becomes null if the dialog is deleted, so a dialog that is gone counts as
        // not showing, and the lambda never touches freed memory.
        const bool shows = watched && QApplication::activeModalWidget() == watched;
        if (!shows && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        if (shows)
            act();
        if (watched && watched->isVisible())
            watched->reject();
        // deleteLater is used because the timer is still delivering this signal; the clock is not
        // a QObject, so it is deleted directly.
        timer->deleteLater();
        delete clock;
    });
    timer->start();
}

TempProgramDir::TempProgramDir() { AppPaths::setProgramDir(dir_.path()); }
TempProgramDir::~TempProgramDir() { AppPaths::setProgramDir(QString()); }

QString TempProgramDir::file(const QString &name) const { return QDir(dir_.path()).filePath(name); }

void TempProgramDir::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempProgramDir::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void settleEvents()
{
    // Deferred deletions are flushed before and after the three passes, so objects scheduled for
    // deletion by handlers inside those passes go too.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray ReadTestFile(const QString &path)
{
    QFile f(path);
    // The marker means that an unreadable file never compares equal to an expected empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

bool WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The result is true only if open, a full-length write and flush all succeed; it stops at the
    // first one that fails.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

PlainUser::PlainUser()
{
    if (::geteuid() != 0)
        return;
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        return;
    // The order is groups, then gid, then uid, because once the uid is no longer root, groups and
    // gid can no longer be changed. The saved ids stay 0, which is the way back.
    const gid_t groups[] = {pw->pw_gid};
    active_ = ::setgroups(1, groups) == 0 && ::setresgid(pw->pw_gid, pw->pw_gid, 0) == 0
              && ::setresuid(pw->pw_uid, pw->pw_uid, 0) == 0;
}

PlainUser::~PlainUser()
{
    if (active_) {
        (void)::setresuid(0, 0, 0);
        (void)::setresgid(0, 0, 0);
        const gid_t groups[] = {0};
        (void)::setgroups(1, groups);
    }
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    savedCur_ = r.rlim_cur;
    savedMax_ = r.rlim_max;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process. Only the soft limit is lowered.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    r.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit r{};
    r.rlim_cur = rlim_t(savedCur_);
    r.rlim_max = rlim_t(savedMax_);
    ::setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, oldHandler_);
}
