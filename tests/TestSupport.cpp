#include "TestSupport.h"

#include "shell/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QStringList DialogScript::texts() const
{
    QStringList out;
    for (const auto &r : requests_)
        out << r.text;
    return out;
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
