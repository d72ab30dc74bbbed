#pragma once
// A real FTP server for the tests: tests/data/ftp/ftpserver.py (pyftpdlib)
// in a temporary root, on a port the system chooses.  Stopped when the
// object goes, and by the script itself when the test process dies.

#include <QByteArray>

struct TSettings;
#include <QColor>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QTextEdit;

class FtpTestServer
{
public:
    // Hostile servers (see ftpserver.py).
    enum class Mode {
        Normal,
        StallStor,  // takes an upload's bytes, then answers nothing on that connection
        ShortStor,  // keeps half of an upload and says "226"
        MuteQuit,   // never answers QUIT
        LfAscii,    // stores ASCII uploads with LF line ends
    };

    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        QString perm = QStringLiteral("elradfmwMT");
        int throttle = 0;     // bytes per second each way; 0: no limit
        bool noSize = false;  // a server without SIZE
        bool stall = false;   // accept connections, never answer
        Mode mode = Mode::Normal;
        // On top of the mode:
        bool refusePart = false;    // refuses STOR of "*.filepart"
        bool noRenameOver = false;  // refuses RNTO onto an existing name
        qint64 dropAfter = 0;       // drops an upload after that many bytes
    };

    static const QString User;
    static const QString Password;

    FtpTestServer() : FtpTestServer(Options()) {}
    explicit FtpTestServer(const Options &options);
    ~FtpTestServer();

    // Empty when the server runs, else what went wrong.
    QString error() const { return error_; }
    int port() const { return port_; }
    QString host() const { return options_.host; }
    QString root() const { return root_.path(); }
    QString path(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;
    void mkdir(const QString &name) const;
    // The commands the server received, one per entry ("PASS" without
    // its argument).
    QStringList commands() const;
    // Kills the server at once (a server that dies mid-transfer).
    void kill();

private:
    Options options_;
    QTemporaryDir root_;
    QTemporaryDir work_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// The FTP settings as a first connect to the server needs them: its
// address and login, the log shown, the top folder.
void PointSettingsAt(TSettings &settings, const FtpTestServer &server);

// A port on which nothing listens.
int closedPort();

// The lines of a log and the colour each was written in.
QList<QPair<QString, QColor>> logLines(const QTextEdit *log);
// The lines written in red.
QStringList redLines(const QTextEdit *log);

// Readable QStrings in test failures.
#include <ostream>
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
