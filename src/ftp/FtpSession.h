#pragma once
// One FTP session on libcurl: a single easy handle whose connection cache
// keeps the one control connection alive between the steps.
//
// Every step blocks until it is done and returns false on failure; the
// failure is then described in one line by lastError() (the server's reply
// where the server refused, else the library's text).  Steps may run on any
// thread, one at a time.  requestAbort() may be called from any thread: the
// running step stops at the library's next progress call (at least once a
// second, even while a server stays silent).
//
// The login goes to the library as user name and password options, never
// into a URL, and nothing here writes it anywhere.  Folders are absolute
// paths as the server reported them by PWD; every step changes into the
// folder it needs itself, so a connection that the library had to open anew
// works the same.  Names and folders that hold CR, LF or NUL are refused
// before anything is sent: the library passes command text on unchanged, so
// such a name could smuggle in a second command.
//
// A step that was stopped leaves the control connection in no known state
// (a late reply would answer the next command): it is closed at once,
// without a goodbye, and the next step opens a new one.  The goodbye of
// disconnectFromHost() waits a moment for the server's answer, then the
// connection is closed hard.

#include "ftp/FtpListing.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <functional>

class FtpSession
{
public:
    enum class TransferType { Binary, Ascii };

    struct Login {
        QString host;      // name, IPv4 or IPv6 address (brackets optional)
        int port = 21;     // 0: the FTP port
        QString user;      // empty: anonymous
        QString password;
    };

    // Calls made on the thread that runs a step.
    struct Events {
        std::function<void(const QString &text)> status;
        // A line the log shows in every mode (also during a silent save).
        std::function<void(const QString &text)> notice;
        // A data transfer starts; `total` is the size when known, else 0.
        std::function<void(qint64 total)> transferBegin;
        std::function<void(qint64 done)> transferProgress;
        std::function<void()> transferEnd;
    };

    // Limits of the library calls.
    static constexpr long ConnectTimeoutMs = 120000;
    static constexpr long ResponseTimeoutS = 60;   // silent server
    static constexpr long LowSpeedTimeS = 60;      // stalled transfer
    static constexpr int QuitWaitMs = 1000;        // the server's goodbye
    static constexpr long TidyUpMs = 1500;         // removing a leftover
    static constexpr long PutBackMs = 10000;       // the old file back under its name

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    void setEvents(Events events) { events_ = std::move(events); }

    // Connects and logs in; an open session is closed first.  On success
    // the current folder is the one the server logged in to.
    bool connectToHost(const Login &login);
    // Says goodbye to the server and forgets the login.  Never fails.
    void disconnectFromHost();
    bool isConnected() const { return connected_; }
    const Login &login() const { return login_; }
    // The lines of the server's greeting, without the reply code.
    QStringList greeting() const { return greeting_; }

    // The current folder, absolute, as the server reported it.
    QString currentDir() const { return dir_; }
    // Changes to a folder given absolute or relative to the current one;
    // the current folder becomes what the server reports afterwards.
    bool changeDir(const QString &dir);
    bool changeToParent();

    // The folders and files of the current folder (LIST in ASCII, its
    // bytes read as the server sent them: a CR inside a name stays there).
    bool list(QList<FtpListEntry> &entries);
    // The size of a file of the current folder, asked in binary; -1 when
    // the server does not tell.  Never counts as a failure.
    qint64 size(const QString &name);
    // RETR into a local file (created or overwritten).  The bytes arrive as
    // the server sends them in both transfer types: ASCII only tells the
    // server "TYPE A".
    bool download(const QString &name, const QString &localPath, TransferType type);
    // STOR of a local file under `name` in the current folder.  The file
    // goes up under a temporary name first and is renamed over `name` once
    // the server's size of it (SIZE in binary) equals the local byte count,
    // so an interrupted or truncated upload leaves the old file intact.  A
    // server that refuses the temporary name, or renaming onto an existing
    // name, gets the old file renamed aside (asideName()) until the new one
    // is whole; when the upload fails the old file is put back.  Only a
    // server that allows no renaming gets the file straight under its name;
    // when that fails after the transfer began, remoteDamage() says so.  A
    // server that tells no size is trusted, with a notice.  A temporary file
    // that stays behind (a failed or stopped upload), and the old file set
    // aside once the new one is in place, are removed where the server
    // allows it.
    bool upload(const QString &localPath, const QString &name, TransferType type);
    bool deleteFile(const QString &name);
    bool rename(const QString &from, const QString &to);
    bool makeDir(const QString &name);
    bool removeDir(const QString &name);

    // Stops the running step (any thread); steps fail at once until
    // clearAbort().
    void requestAbort() { abort_ = true; }
    void clearAbort() { abort_ = false; }
    // The last step ended because of requestAbort().
    bool wasAborted() const { return aborted_; }
    QString lastError() const { return error_; }
    // After an upload that failed: a sentence saying that the server's file
    // may now be incomplete (and where its old content went), when nothing
    // could keep it; empty when the server's file is as it was.  lastError()
    // ends with it.  Kept until the next upload or connect.
    QString remoteDamage() const { return remoteDamage_; }

    // The URL of a folder or of a file in it: ftp://host:port//folder/name,
    // built with the library's URL functions so that every part is
    // percent-encoded as needed (the login stays out).  An empty folder is
    // the one the server logs in to.  Empty, with the reason in `error`,
    // when the host or port is not usable.
    static QString buildUrl(const Login &login, const QString &dir, const QString &name, bool utf8Names,
                            QString *error);

    // Suffix of the temporary name of an upload.
    static QString partSuffix() { return QStringLiteral(".filepart"); }
    // A name for the old file while its new content goes up under its own
    // name: "<name>.pendrake-<eight random hexadecimal digits>".
    static QString asideName(const QString &name);

    // Why a name is never sent (it holds CR, LF or NUL); empty when it may
    // be.
    static QString refusal(const QString &name);
    // The name with CR, LF and NUL written as \r, \n and \0.
    static QString visibleName(const QString &name);

private:
    struct Perform;
    bool perform(Perform &p);
    Perform fileTransfer(const QString &name, TransferType type) const;
    QString url(const QString &dir, const QString &name);
    bool checkName(const QString &text);
    bool requireConnection();
    bool quote(const QStringList &commands);
    bool store(const QString &localPath, const QString &name, TransferType type, bool *began = nullptr);
    bool uploadInPlace(const QString &localPath, const QString &name, TransferType type, bool keepOld);
    bool putBack(const QString &aside, const QString &name);
    void removeAside(const QString &name, const QString &aside);
    bool tidyStep(const QStringList &commands, long limitMs);
    bool targetRefused() const;
    bool remoteSize(const QString &name, qint64 &size);
    bool arrivedWhole(const QString &localPath, const QString &remoteName, TransferType type, bool temporary);
    void removeLeftover(const QString &name);
    // Closes the control connection at once, without a goodbye.
    void dropConnection();
    QByteArray encode(const QString &text) const;
    static QByteArray encode(const QString &text, bool utf8);
    QString decode(const QByteArray &bytes);
    void resetHandle();
    void fail(const QString &text);

    void headerLine(QByteArray line);
    friend struct FtpSessionCallbacks;

    void *curl_ = nullptr;   // CURL*
    Events events_;
    Login login_;
    bool connected_ = false;
    QString dir_ = QStringLiteral("/");
    QStringList greeting_;
    QString error_;
    QString remoteDamage_;
    int lastCode_ = 0;        // CURLcode of the last library call
    char errorBuffer_[256] = {};
    bool aborted_ = false;
    std::atomic<bool> abort_{false};
    // A tidy-up step runs to its own short limit, also after a stop.
    bool tidying_ = false;
    // The control connection that disconnectFromHost() may close hard; it
    // is forgotten under the lock when the library closes it.
    std::mutex socketMutex_;
    long closingSocket_ = -1;   // curl_socket_t; -1: none
    // Names are UTF-8 until the server shows bytes that are not, then the
    // Windows code page of the servers that do that.
    bool utf8_ = true;

    // Replies of the running library call.
    struct Reply {
        int code = 0;
        QStringList lines;
    };
    QList<Reply> replies_;
    bool inReply_ = false;
    // Progress of the running transfer.
    bool transferring_ = false;
    bool uploading_ = false;
    qint64 lastDone_ = -1;
};
