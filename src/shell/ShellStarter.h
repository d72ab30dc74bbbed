#pragma once
// Starting tools and opening web links.  The program never waits for what
// it starts.  Tests replace the two starters to see what would be started.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ShellStarter {

// Starts `command` with the arguments in the working folder (empty: the
// current one).  An executable file is run as a program; any other file
// is opened with the desktop's program for it (the arguments then go
// unused).  False when nothing could be started.
bool start(const QString &command, const QStringList &args, const QString &workDir);
// Opens a web address in the user's browser; false when that failed.
bool openUrl(const QUrl &url);

using Starter = std::function<bool(const QString &command, const QStringList &args, const QString &workDir)>;
using UrlOpener = std::function<bool(const QUrl &url)>;
// Replace the real starters (an empty function restores them).
void setStarter(Starter s);
void setUrlOpener(UrlOpener o);

} // namespace ShellStarter
