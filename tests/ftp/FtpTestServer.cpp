/*
 * Runs the test FTP server as a child Python script serving a temporary root, and gives tests
 * direct file access to that root and to the log of commands the server received. The constructor
 * builds the script's arguments from Options, starts the script and waits until it prints a "PORT
 * n" line. Until that line arrives, or if the script fails, error() says what went wrong. The free
 * functions below it point settings at the server, find a local port with nothing listening, and
 * read back the lines and colours of a QTextEdit log.
 */
#include "FtpTestServer.h"

#include "base/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextEdit>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

const QString FtpTestServer::User = QStringLiteral("scripter");
const QString FtpTestServer::Password = QStringLiteral("geheim 1#%");

FtpTestServer::FtpTestServer(const Options &options) : options_(options)
{
    // The served root and the command log are in two separate temporary folders, so the log never
    // appears in the server's listings.
    QStringList args{QStringLiteral(PENDRAKE_TEST_DATA_DIR "/ftp/ftpserver.py"),
                     QStringLiteral("--host"), options.host,
                     QStringLiteral("--root"), root_.path(),
                     QStringLiteral("--user"), User,
                     QStringLiteral("--password"), Password,
                     QStringLiteral("--perm"), options.perm,
                     QStringLiteral("--throttle"), QString::number(options.throttle),
                     QStringLiteral("--log"), QDir(work_.path()).filePath(QStringLiteral("commands.log"))};
    if (options.noSize)
        args << QStringLiteral("--no-size");
    if (options.stall)
        args << QStringLiteral("--stall");
    if (options.refusePart)
        args << QStringLiteral("--refuse-part");
    if (options.noRenameOver)
        args << QStringLiteral("--no-rename-over");
    // Only a positive byte count is passed on; 0 means no drop.
    if (options.dropAfter > 0)
        args << QStringLiteral("--drop-after") << QString::number(options.dropAfter);
    switch (options.mode) {
    case Mode::Normal: break;
    case Mode::StallStor: args << QStringLiteral("--mode") << QStringLiteral("stall-stor"); break;
    case Mode::ShortStor: args << QStringLiteral("--mode") << QStringLiteral("short-stor"); break;
    case Mode::MuteQuit: args << QStringLiteral("--mode") << QStringLiteral("mute-quit"); break;
    case Mode::LfAscii: args << QStringLiteral("--mode") << QStringLiteral("lf-ascii"); break;
    }
    // Debian's interpreter, which has the module; another python3 on the
    // path may not.
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(args);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start /usr/bin/python3: ") + process_.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // Reads the script's output line by line for up to 15 s. Lines before the PORT line are kept
    // so they can explain a failure.
    while (t.elapsed() < 15000) {
        if (process_.canReadLine() || process_.waitForReadyRead(200)) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("PORT ")) {
                    // For example, "PORT 40123" gives mid(5) "40123". Returning here leaves error_
                    // empty, which is how callers tell that the server started.
                    port_ = line.mid(5).toInt();
                    return;
                }
                out += line + '\n';
            }
        }
        // A script that exits early ends the wait at once instead of after the full 15 s.
        if (process_.state() == QProcess::NotRunning)
            break;
    }
    error_ = QStringLiteral("FTP test server did not start (python3-pyftpdlib installed?): ")
             + QString::fromUtf8(out + process_.readAllStandardError());
}

FtpTestServer::~FtpTestServer()
{
    // Closing the write channel is tried first; the process is killed only if it is still running
    // after 3 s.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void FtpTestServer::kill()
{
    process_.kill();
    process_.waitForFinished(3000);
}

QString FtpTestServer::path(const QString &name) const { return QDir(root_.path()).filePath(name); }

void FtpTestServer::write(const QString &name, const QByteArray &bytes) const
{
    // Creates missing parent folders, so a name such as "scripts/npc.scp" can be written in one
    // call.
    QDir().mkpath(QFileInfo(path(name)).path());
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray FtpTestServer::read(const QString &name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool FtpTestServer::exists(const QString &name) const { return QFileInfo::exists(path(name)); }

void FtpTestServer::mkdir(const QString &name) const { QDir().mkpath(path(name)); }

QStringList FtpTestServer::commands() const
{
    QFile f(QDir(work_.path()).filePath(QStringLiteral("commands.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The log ends with a newline, so split leaves an empty last entry, which is dropped. A
    // missing or unreadable log gives an empty list.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

void PointSettingsAt(TSettings &settings, const FtpTestServer &server)
{
    // Starts from a default FTP record so no value set earlier remains.
    settings.FTP = TPendrake_FTP();
    settings.FTP.Host = server.host();
    settings.FTP.User = FtpTestServer::User;
    settings.FTP.Pass = FtpTestServer::Password;
    settings.FTP.Port = server.port();
    settings.FTP.ShowLog = true;
    settings.FTP.OpenDir = QStringLiteral("/");
}

// Binding to port 0 lets the system choose a free loopback port. Reading it back and closing the
// socket leaves a port number with nothing listening on it.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

QList<QPair<QString, QColor>> logLines(const QTextEdit *log)
{
    QList<QPair<QString, QColor>> out;
    // A line's colour is taken from its first text fragment. An empty block has no fragment, so it
    // keeps the colour of the block's own character format.
    for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next()) {
        QColor c = b.charFormat().foreground().color();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            c = it.fragment().charFormat().foreground().color();
            break;
        }
        out.append({b.text(), c});
    }
    return out;
}

QStringList redLines(const QTextEdit *log)
{
    QStringList out;
    for (const auto &l : logLines(log)) {
        // Counts only an exact match on pure red (255, 0, 0); other shades are not counted.
        if (l.second == QColor(255, 0, 0))
            out << l.first;
    }
    return out;
}
