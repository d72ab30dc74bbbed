/*
 * Routes the starting of tools and the opening of links through replaceable function objects kept
 * in function-local statics. An empty function falls back to Qt's process and desktop services.
 */
#include "shell/ShellStarter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ShellStarter {

namespace {
Starter &starter()
{
    static Starter s;
    return s;
}
UrlOpener &urlOpener()
{
    static UrlOpener o;
    return o;
}
} // namespace

void setStarter(Starter s)
{
    starter() = std::move(s);
}

void setUrlOpener(UrlOpener o)
{
    urlOpener() = std::move(o);
}

bool start(const QString &command, const QStringList &args, const QString &workDir)
{
    // A starter that is set gets every call, an empty command included.
    if (starter())
        return starter()(command, args, workDir);
    if (command.isEmpty())
        return false;
    // A working folder that does not exist here is left out rather than
    // letting the start fail.
    const QString dir = (!workDir.isEmpty() && QFileInfo(workDir).isDir()) ? workDir : QString();
    // A folder or a non-executable file goes to the desktop's handler; a command that names no
    // existing file is left to QProcess to find.
    const QFileInfo fi(command);
    if (fi.isDir() || (fi.isFile() && !fi.isExecutable()))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    return QProcess::startDetached(command, args, dir);
}

bool openUrl(const QUrl &url)
{
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace ShellStarter
