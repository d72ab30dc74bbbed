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
    Dialogs::setResponder([this](const Dialogs::Request &q) {
        requests_.append(q);
        if (queue_.empty())
            return default_;
        Dialogs::Answer a = queue_.front();
        queue_.pop_front();
        return a;
    });
}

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
    timer->setInterval(5);
    QPointer<QDialog> watched(dialog);
    QObject::connect(timer, &QTimer::timeout, [=] {
        const bool shows = watched && QApplication::activeModalWidget() == watched;
        if (!shows && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        if (shows)
            act();
        if (watched && watched->isVisible())
            watched->reject();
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

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/DialogWindows.h"
#include "shell/TForm1.h"
#include "shell/WineRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTimer>

FormTest::FormTest() = default;
FormTest::~FormTest() = default;

void FormTest::SetUp()
{
    WineRegistry::setPrefixOverride(prefix_.path());
    saved_ = Settings;
    form_ = std::make_unique<TForm1>();
    CreateDialogWindows(form_.get());
    form_->LoadRunner->stop();
    form_->StartPanel->hide();
    form_->show();
    Settings.Backup = false;
    Settings.Autosave = false;
    settle();
}

void FormTest::TearDown()
{
    form_.reset();
    Settings = saved_;
    WineRegistry::setPrefixOverride(QString());
}

void FormTest::settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEd_Child *FormTest::open(const QString &path)
{
    TEd_Child *page = form_->OpenPath(path);
    settle();
    return page;
}

QString FormTest::path(const QString &name) const
{
    return QDir(files_.path()).filePath(name);
}

QByteArray ReadTestFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

bool WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QString FormTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    EXPECT_TRUE(WriteTestFile(p, bytes));
    return p;
}

QByteArray FormTest::read(const QString &path)
{
    return ReadTestFile(path);
}

void FormTest::key(TEd_Child *p, int qtKey, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(p->SynEdit1, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(p->SynEdit1, &up);
}

void FormTest::type(TEd_Child *p, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(p->SynEdit1, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(p->SynEdit1, &up);
    }
}

void discardForm(std::unique_ptr<TForm1> &form)
{
    if (form) {
        for (TEd_Child *p : form->Pages()) {
            p->SetState(PageState::Saved);
        }
    }
    DialogScript quiet;
    quiet.setDefault(Dialogs::Answer{Dialogs::No, {}});
    form.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PlainUser::PlainUser()
{
    if (::geteuid() != 0)
        return;
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        return;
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
