#include "ftp/FtpSession.h"

#include "base/Cp1252.h"
#include "base/FileIO.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

static_assert(CURL_ERROR_SIZE == 256, "error buffer size");

struct FtpSession::Perform {
    QString dir;                 // folder of the URL; empty: the login folder
    QString name;                // file in it; empty: the folder itself
    QStringList postquote;       // commands after changing into the folder
    bool transfer = false;       // a data transfer (LIST, RETR, STOR)
    TransferType type = TransferType::Binary;
    long limitMs = 0;            // the whole step; 0: the usual limits only
    bool tidyUp = false;         // runs also after a stop (to limitMs)
    QByteArray *intoBytes = nullptr;  // LIST, with the library's line ends
    QByteArray *rawBytes = nullptr;   // LIST, the bytes as they came
    const FileIO::Sink *intoFile = nullptr;  // RETR
    QFile *fromFile = nullptr;        // STOR
};

struct FtpSessionCallbacks {
    static size_t header(char *data, size_t size, size_t count, void *self)
    {
        static_cast<FtpSession *>(self)->headerLine(QByteArray(data, qsizetype(size * count)));
        return size * count;
    }

    static int progress(void *self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
    {
        auto *s = static_cast<FtpSession *>(self);
        if (s->abort_ && !s->tidying_)
            return 1;
        if (s->transferring_) {
            const qint64 done = s->uploading_ ? ulnow : dlnow;
            if (done != s->lastDone_) {
                s->lastDone_ = done;
                if (s->events_.transferProgress)
                    s->events_.transferProgress(done);
            }
        }
        return 0;
    }

    // The library turns the line ends of a listing (LIST always goes in
    // ASCII) into LF, a lone CR too, so a name holding a CR would come
    // apart.  Its trace of the incoming data is the bytes as they came.
    static int trace(CURL *, curl_infotype type, char *data, size_t size, void *target)
    {
        if (type == CURLINFO_DATA_IN)
            static_cast<QByteArray *>(target)->append(data, qsizetype(size));
        return 0;
    }

    // Every socket of the library is closed here; the control connection
    // that a goodbye's watchdog may shut down is forgotten first, under the
    // lock, so the watchdog never touches a number the system gave anew.
    static int closeSocket(void *self, curl_socket_t sock)
    {
        auto *s = static_cast<FtpSession *>(self);
        std::lock_guard<std::mutex> lock(s->socketMutex_);
        if (s->closingSocket_ == long(sock))
            s->closingSocket_ = -1;
        return ::close(sock);
    }
};

namespace {

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

size_t intoBytes(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t intoFile(char *data, size_t size, size_t count, void *target)
{
    const size_t n = size * count;
    return (*static_cast<const FileIO::Sink *>(target))(data, qsizetype(n)) ? n : 0;
}

size_t fromFile(char *buffer, size_t size, size_t count, void *source)
{
    const qint64 n = static_cast<QFile *>(source)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// One line for the log: control characters become blanks.
QString oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

} // namespace

QString FtpSession::visibleName(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case 0: out += QLatin1String("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

QString FtpSession::refusal(const QString &name)
{
    if (!name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0)))
        return QString();
    return QStringLiteral("Der Name \"%1\" enthält einen Zeilenumbruch oder ein Nullzeichen und wird nicht gesendet.")
        .arg(visibleName(name));
}

namespace {

// The folder part of a 257 reply: "/a ""b""" is the current directory.
bool pwdPath(const QString &reply, QString &path)
{
    const int open = reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return false;
    QString out;
    for (int i = open + 1; i < reply.size(); ++i) {
        if (reply[i] == QLatin1Char('"')) {
            if (i + 1 < reply.size() && reply[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            path = out;
            return true;
        }
        out += reply[i];
    }
    return false;
}

QString joinDir(const QString &dir, const QString &sub)
{
    if (sub.startsWith(QLatin1Char('/')))
        return sub;
    if (sub.isEmpty())
        return dir;
    return dir.endsWith(QLatin1Char('/')) ? dir + sub : dir + QLatin1Char('/') + sub;
}

QString parentDir(const QString &dir)
{
    QString d = dir;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    const int cut = d.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0)
        return QStringLiteral("/");
    return d.left(cut);
}

} // namespace

FtpSession::FtpSession()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FtpSession::~FtpSession()
{
    // Whoever listened may be gone already.
    events_ = Events();
    disconnectFromHost();
}

void FtpSession::fail(const QString &text)
{
    error_ = oneLine(text);
}

bool FtpSession::checkName(const QString &text)
{
    const QString why = refusal(text);
    if (why.isEmpty())
        return true;
    fail(why);
    aborted_ = false;
    return false;
}

bool FtpSession::requireConnection()
{
    if (connected_)
        return true;
    aborted_ = false;
    fail(QStringLiteral("Keine Verbindung zum Server."));
    return false;
}

QByteArray FtpSession::encode(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : UnicodeToCp1252(text);
}

QByteArray FtpSession::encode(const QString &text) const
{
    return encode(text, utf8_);
}

QString FtpSession::decode(const QByteArray &bytes)
{
    if (utf8_) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        utf8_ = false;
    }
    return Cp1252ToUnicode(bytes);
}

void FtpSession::headerLine(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const bool coded = line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
                       && std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (inReply_) {
        Reply &r = replies_.last();
        if (coded && line.left(3).toInt() == r.code && (line.size() == 3 || line[3] == ' ')) {
            r.lines << decode(line.mid(4));
            inReply_ = false;
        } else {
            r.lines << decode(coded ? line.mid(4) : line);
        }
        return;
    }
    // Lines that are no reply (the library's own "Content-Length:" notes
    // of a size query) are not the server's.
    if (!coded)
        return;
    Reply r;
    r.code = line.left(3).toInt();
    r.lines << decode(line.mid(4));
    replies_.append(r);
    inReply_ = line.size() > 3 && line[3] == '-';
}

void FtpSession::resetHandle()
{
    if (!curl_)
        curl_ = curl_easy_init();
    CURL *h = static_cast<CURL *>(curl_);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseTimeoutS);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, LowSpeedTimeS);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &FtpSessionCallbacks::header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &FtpSessionCallbacks::progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &FtpSessionCallbacks::closeSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    // Line ends are never rewritten here, whatever the transfer type.
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(h, CURLOPT_CRLF, 0L);
    if (login_.user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(h, CURLOPT_PASSWORD, nullptr);
    } else {
        curl_easy_setopt(h, CURLOPT_USERNAME, encode(login_.user).constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, encode(login_.password).constData());
    }
}

QString FtpSession::buildUrl(const Login &login, const QString &dir, const QString &name, bool utf8Names,
                             QString *error)
{
    QString host = login.host.trimmed();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString path = QStringLiteral("/");
    if (!dir.isEmpty()) {
        path += dir;
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    path += name;

    CURLU *u = curl_url();
    CURLUcode rc = curl_url_set(u, CURLUPART_SCHEME, "ftp", 0);
    if (!rc)
        rc = curl_url_set(u, CURLUPART_HOST, host.toUtf8().constData(), 0);
    if (!rc && login.port > 0)
        rc = curl_url_set(u, CURLUPART_PORT, QByteArray::number(login.port).constData(), 0);
    if (!rc)
        rc = curl_url_set(u, CURLUPART_PATH, encode(path, utf8Names).constData(), CURLU_URLENCODE);
    char *text = nullptr;
    if (!rc)
        rc = curl_url_get(u, CURLUPART_URL, &text, 0);
    QString out;
    if (rc && error) {
        if (rc == CURLUE_BAD_PORT_NUMBER)
            *error = QStringLiteral("Ungültiger Port: %1").arg(login.port);
        else
            *error = QStringLiteral("Ungültige Serveradresse \"%1\": %2")
                         .arg(login.host, QString::fromUtf8(curl_url_strerror(rc)));
    } else if (!rc) {
        out = QString::fromUtf8(text);
    }
    curl_free(text);
    curl_url_cleanup(u);
    return out;
}

QString FtpSession::url(const QString &dir, const QString &name)
{
    QString error;
    const QString out = buildUrl(login_, dir, name, utf8_, &error);
    if (out.isEmpty())
        fail(error);
    return out;
}

bool FtpSession::perform(Perform &p)
{
    aborted_ = false;
    error_.clear();
    if (!curl_)
        resetHandle();
    const QString address = url(p.dir, p.name);
    if (address.isEmpty())
        return false;
    CURL *h = static_cast<CURL *>(curl_);
    curl_easy_setopt(h, CURLOPT_URL, address.toUtf8().constData());

    curl_slist *post = nullptr;
    for (const QString &c : p.postquote)
        post = curl_slist_append(post, encode(c).constData());
    curl_slist *pre = nullptr;
    if (p.transfer) {
        // The type goes to the server right before the transfer command;
        // the library's own type bookkeeping does not see it, so every
        // transfer names its type.
        pre = curl_slist_append(pre, p.type == TransferType::Ascii ? "TYPE A" : "TYPE I");
    }
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, post);
    curl_easy_setopt(h, CURLOPT_PREQUOTE, pre);
    curl_easy_setopt(h, CURLOPT_NOBODY, p.transfer ? 0L : 1L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, p.fromFile ? 1L : 0L);
    // In ASCII the server's byte count need not match the bytes sent.
    curl_easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, p.type == TransferType::Ascii ? 1L : 0L);
    if (p.intoFile) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &intoFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, const_cast<FileIO::Sink *>(p.intoFile));
    } else if (p.intoBytes) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &intoBytes);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, p.intoBytes);
    } else {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    }
    if (p.fromFile) {
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &fromFile);
        curl_easy_setopt(h, CURLOPT_READDATA, p.fromFile);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(p.fromFile->size()));
    } else {
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    }
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, p.limitMs);
    if (p.rawBytes) {
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &FtpSessionCallbacks::trace);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, p.rawBytes);
        curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    }
    tidying_ = p.tidyUp;

    replies_.clear();
    inReply_ = false;
    errorBuffer_[0] = 0;
    const bool dataTransfer = p.intoFile || p.fromFile;
    if (dataTransfer) {
        transferring_ = true;
        uploading_ = p.fromFile != nullptr;
        lastDone_ = -1;
        if (events_.transferBegin)
            events_.transferBegin(p.fromFile ? p.fromFile->size() : 0);
    }
    const CURLcode rc = curl_easy_perform(h);
    if (dataTransfer) {
        transferring_ = false;
        if (events_.transferEnd)
            events_.transferEnd();
    }
    tidying_ = false;
    lastCode_ = rc;
    curl_easy_setopt(h, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(h, CURLOPT_PREQUOTE, nullptr);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 0L);
    if (p.rawBytes) {
        curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, nullptr);
        curl_easy_setopt(h, CURLOPT_DEBUGDATA, nullptr);
    }
    curl_slist_free_all(post);
    curl_slist_free_all(pre);
    if (rc == CURLE_OK)
        return true;

    if (rc == CURLE_ABORTED_BY_CALLBACK && abort_) {
        aborted_ = true;
        fail(QStringLiteral("Abgebrochen."));
        // Stopped while waiting for a reply, the library would keep the
        // connection for the next step, and its goodbye would wait for a
        // server that is not answering.
        dropConnection();
        return false;
    }
    // Where the server said no, its words tell most.
    if (!replies_.isEmpty() && replies_.last().code >= 400) {
        const Reply &r = replies_.last();
        fail(QString::number(r.code) + QLatin1Char(' ') + r.lines.join(QLatin1Char(' ')));
        return false;
    }
    const QString text = QString::fromUtf8(errorBuffer_);
    fail(text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : text);
    return false;
}

bool FtpSession::connectToHost(const Login &login)
{
    disconnectFromHost();
    aborted_ = false;
    remoteDamage_.clear();
    if (!checkName(login.host) || !checkName(login.user) || !checkName(login.password))
        return false;
    login_ = login;
    greeting_.clear();
    dir_ = QStringLiteral("/");
    resetHandle();
    if (events_.status)
        events_.status(QStringLiteral("Verbinde mit %1:%2 ...").arg(login.host).arg(login.port));
    Perform p;
    if (!perform(p))
        return false;
    if (!replies_.isEmpty() && replies_.first().code == 220)
        greeting_ = replies_.first().lines;
    // The folder the server logged us in to, from its answer to PWD.
    for (const Reply &r : std::as_const(replies_)) {
        QString path;
        if (r.code == 257 && pwdPath(r.lines.join(QLatin1Char(' ')), path) && path.startsWith(QLatin1Char('/')))
            dir_ = path;
    }
    connected_ = true;
    if (events_.status)
        events_.status(QStringLiteral("Verbunden."));
    return true;
}

void FtpSession::dropConnection()
{
    if (!curl_)
        return;
    CURL *h = static_cast<CURL *>(curl_);
    curl_socket_t sock = CURL_SOCKET_BAD;
    // The connection the library keeps for the next step, if any.  Shut
    // down, its goodbye fails at once instead of waiting for an answer.
    if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &sock) == CURLE_OK && sock != CURL_SOCKET_BAD)
        ::shutdown(sock, SHUT_RDWR);
    curl_easy_cleanup(h);
    curl_ = nullptr;
}

void FtpSession::disconnectFromHost()
{
    if (curl_) {
        // The library says QUIT and waits for the answer as long as for any
        // reply; a server that gives none has its connection shut down
        // after a moment, which ends the wait.
        CURL *h = static_cast<CURL *>(curl_);
        curl_socket_t sock = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &sock) != CURLE_OK)
            sock = CURL_SOCKET_BAD;
        {
            std::lock_guard<std::mutex> lock(socketMutex_);
            closingSocket_ = sock == CURL_SOCKET_BAD ? -1 : long(sock);
        }
        std::mutex m;
        std::condition_variable cv;
        bool closed = false;
        std::thread watchdog;
        if (sock != CURL_SOCKET_BAD) {
            watchdog = std::thread([&] {
                std::unique_lock<std::mutex> wait(m);
                if (cv.wait_for(wait, std::chrono::milliseconds(QuitWaitMs), [&] { return closed; }))
                    return;
                std::lock_guard<std::mutex> lock(socketMutex_);
                if (closingSocket_ != -1)
                    ::shutdown(int(closingSocket_), SHUT_RDWR);
            });
        }
        curl_easy_cleanup(h);
        curl_ = nullptr;
        {
            std::lock_guard<std::mutex> lock(m);
            closed = true;
        }
        cv.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        std::lock_guard<std::mutex> lock(socketMutex_);
        closingSocket_ = -1;
    }
    if (connected_) {
        connected_ = false;
        if (events_.status)
            events_.status(QStringLiteral("Getrennt."));
    }
}

bool FtpSession::changeDir(const QString &dir)
{
    if (!requireConnection())
        return false;
    if (!checkName(dir))
        return false;
    const QString target = joinDir(dir_, dir);
    Perform p;
    p.dir = target;
    p.postquote << QStringLiteral("PWD");
    if (!perform(p))
        return false;
    QString path;
    for (const Reply &r : std::as_const(replies_)) {
        if (r.code == 257)
            pwdPath(r.lines.join(QLatin1Char(' ')), path);
    }
    dir_ = path.startsWith(QLatin1Char('/')) ? path : target;
    return true;
}

bool FtpSession::changeToParent()
{
    return changeDir(parentDir(dir_));
}

bool FtpSession::list(QList<FtpListEntry> &entries)
{
    if (!requireConnection())
        return false;
    entries.clear();
    QByteArray bytes;
    QByteArray raw;
    Perform p;
    p.dir = dir_;
    p.transfer = true;
    p.type = TransferType::Ascii;
    p.intoBytes = &bytes;
    p.rawBytes = &raw;
    if (!perform(p))
        return false;
    // A library whose trace holds no data has not changed it either.
    entries = FtpListing::parse(decode(raw.isEmpty() ? bytes : raw), QDate::currentDate());
    return true;
}

bool FtpSession::remoteSize(const QString &name, qint64 &size)
{
    size = -1;
    if (!requireConnection() || !checkName(name))
        return false;
    Perform p;
    p.dir = dir_;
    // Sizes are byte counts only in binary; a server that does not know
    // SIZE is no failure ("*").
    p.postquote << QStringLiteral("TYPE I") << QStringLiteral("*SIZE ") + name;
    if (!perform(p))
        return false;
    for (const Reply &r : std::as_const(replies_)) {
        if (r.code == 213) {
            bool ok = false;
            const qint64 n = r.lines.value(0).trimmed().toLongLong(&ok);
            if (ok && n >= 0)
                size = n;
            break;
        }
    }
    return true;
}

qint64 FtpSession::size(const QString &name)
{
    qint64 n = -1;
    return remoteSize(name, n) ? n : -1;
}

FtpSession::Perform FtpSession::fileTransfer(const QString &name, TransferType type) const
{
    Perform p;
    p.dir = dir_;
    p.name = name;
    p.transfer = true;
    p.type = type;
    return p;
}

bool FtpSession::download(const QString &name, const QString &localPath, TransferType type)
{
    if (!requireConnection() || !checkName(name))
        return false;
    // The local file is replaced only by a complete download: a failed one
    // leaves it as it was.
    Perform p = fileTransfer(name, type);
    bool ran = false;
    bool performed = false;
    const FileIO::WriteResult w = FileIO::writeAtomic(localPath, [&](const FileIO::Sink &sink) {
        ran = true;
        p.intoFile = &sink;
        performed = perform(p);
        return performed;
    });
    if (ran && !performed)
        return false;
    if (!w.ok) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(localPath, w.problem));
        return false;
    }
    return true;
}

bool FtpSession::store(const QString &localPath, const QString &name, TransferType type, bool *began)
{
    if (began)
        *began = false;
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(localPath, in.errorString()));
        lastCode_ = CURLE_READ_ERROR;
        return false;
    }
    Perform p = fileTransfer(name, type);
    p.fromFile = &in;
    const bool ok = perform(p);
    // The server took the command and opened the file: from here on its
    // old content under that name may be gone.
    if (began) {
        for (const Reply &r : std::as_const(replies_))
            *began = *began || r.code == 125 || r.code == 150;
    }
    return ok;
}

bool FtpSession::arrivedWhole(const QString &localPath, const QString &remoteName, TransferType type,
                              bool temporary)
{
    qint64 remote = -1;
    if (!remoteSize(remoteName, remote))
        return false;
    if (remote < 0) {
        if (events_.notice)
            events_.notice(QStringLiteral("Der Server nennt die Größe von \"%1\" nicht; "
                                          "ob die Datei vollständig ankam, bleibt ungeprüft.")
                               .arg(remoteName));
        return true;
    }
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(localPath, in.errorString()));
        return false;
    }
    const qint64 local = in.size();
    if (remote == local)
        return true;
    // In ASCII a server may keep its own line ends: CR LF stored as LF.
    if (type == TransferType::Ascii && remote == local - in.readAll().count("\r\n"))
        return true;
    QString text = QStringLiteral("Die Datei \"%1\" kam nicht vollständig an: der Server hat %2 von %3 Bytes.")
                       .arg(remoteName)
                       .arg(remote)
                       .arg(local);
    if (temporary)
        text += QStringLiteral(" Die alte Datei bleibt unverändert.");
    fail(text);
    aborted_ = false;
    return false;
}

bool FtpSession::tidyStep(const QStringList &commands, long limitMs)
{
    // Within its own limit, also after a stop; the step that needed it
    // keeps its own outcome.
    const QString error = error_;
    const bool wasAborted = aborted_;
    Perform p;
    p.dir = dir_;
    p.postquote = commands;
    p.limitMs = limitMs;
    p.tidyUp = true;
    const bool ok = perform(p);
    error_ = error;
    aborted_ = wasAborted;
    return ok;
}

bool FtpSession::targetRefused() const
{
    // RNFR was taken ("350"), the last command refused.
    bool taken = false;
    for (const Reply &r : std::as_const(replies_))
        taken = taken || r.code == 350;
    return taken && !replies_.isEmpty() && replies_.last().code >= 400;
}

void FtpSession::removeLeftover(const QString &name)
{
    // Where the server allows it ("*": a refusal is no failure).
    tidyStep({QStringLiteral("*DELE ") + name}, TidyUpMs);
}

QString FtpSession::asideName(const QString &name)
{
    return QStringLiteral("%1.pendrake-%2").arg(name).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

bool FtpSession::putBack(const QString &aside, const QString &name)
{
    if (tidyStep({QStringLiteral("RNFR ") + aside, QStringLiteral("RNTO ") + name}, PutBackMs))
        return true;
    // A server that renames nothing onto an existing name: the broken file
    // goes first - only when the old one is there to take its place.  One
    // that did not answer is not asked again.
    return targetRefused()
           && tidyStep({QStringLiteral("DELE ") + name, QStringLiteral("RNFR ") + aside, QStringLiteral("RNTO ") + name},
                       PutBackMs);
}

void FtpSession::removeAside(const QString &name, const QString &aside)
{
    if (!tidyStep({QStringLiteral("DELE ") + aside}, TidyUpMs) && events_.notice)
        events_.notice(QStringLiteral("Die alte Fassung von \"%1\" bleibt auf dem Server als \"%2\".").arg(name, aside));
}

namespace {
// The library's texts end without a full stop.
QString withSentence(const QString &text, const QString &sentence)
{
    if (text.isEmpty())
        return sentence;
    return text + (text.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ")) + sentence;
}

QString damageText(const QString &name, const QString &aside)
{
    QString text = QStringLiteral("Die Datei \"%1\" auf dem Server ist jetzt möglicherweise unvollständig.").arg(name);
    if (!aside.isEmpty())
        text += QStringLiteral(" Die alte Fassung liegt dort als \"%1\".").arg(aside);
    return text;
}
} // namespace

bool FtpSession::uploadInPlace(const QString &localPath, const QString &name, TransferType type, bool keepOld)
{
    // The old file goes aside while the new one goes up under its name
    // (no old file, or a server that renames nothing: it stays).
    QString aside;
    if (keepOld) {
        aside = asideName(name);
        if (!quote({QStringLiteral("RNFR ") + name, QStringLiteral("RNTO ") + aside})) {
            if (aborted_) {
                // Stopped before the answer: the rename may have happened.
                putBack(aside, name);
                return false;
            }
            aside.clear();
        }
    }
    bool began = false;
    if (store(localPath, name, type, &began) && arrivedWhole(localPath, name, type, false)) {
        if (!aside.isEmpty())
            removeAside(name, aside);
        return true;
    }
    // The steps that tidy up keep the upload's error and stop.
    if (!aside.isEmpty() && putBack(aside, name)) {
        error_ = withSentence(error_, QStringLiteral("Die alte Datei bleibt unverändert."));
    } else if (!aside.isEmpty() || began) {
        remoteDamage_ = damageText(name, aside);
        error_ = withSentence(error_, remoteDamage_);
    }
    return false;
}

bool FtpSession::upload(const QString &localPath, const QString &name, TransferType type)
{
    remoteDamage_.clear();
    if (!requireConnection() || !checkName(name))
        return false;
    const QString part = name + partSuffix();
    if (!store(localPath, part, type)) {
        // Only a server that refuses the temporary name gets the other way;
        // a full disk or a lost connection would fail the same way there.
        const int code = replies_.isEmpty() ? 0 : replies_.last().code;
        if (!aborted_ && lastCode_ == CURLE_UPLOAD_FAILED && (code == 550 || code == 553))
            return uploadInPlace(localPath, name, type, true);
        if (lastCode_ != CURLE_READ_ERROR)
            removeLeftover(part);
        return false;
    }
    if (!arrivedWhole(localPath, part, type, true)) {
        removeLeftover(part);
        return false;
    }
    if (quote({QStringLiteral("RNFR ") + part, QStringLiteral("RNTO ") + name}))
        return true;
    if (aborted_) {
        removeLeftover(part);
        return false;
    }
    // A server that renames nothing onto an existing name: the old file
    // goes aside for the moment.
    const QString aside = asideName(name);
    const bool asideDone = quote({QStringLiteral("RNFR ") + name, QStringLiteral("RNTO ") + aside});
    if (!asideDone && !aborted_) {
        // No renaming at all: the file goes up under its name.
        removeLeftover(part);
        return uploadInPlace(localPath, name, type, false);
    }
    if (asideDone && quote({QStringLiteral("RNFR ") + part, QStringLiteral("RNTO ") + name})) {
        removeAside(name, aside);
        return true;
    }
    // Refused or stopped (maybe after the old file went aside, before the
    // answer came): the old file goes back.
    if (!putBack(aside, name) && asideDone) {
        remoteDamage_ = damageText(name, aside);
        error_ = withSentence(error_, remoteDamage_);
    }
    removeLeftover(part);
    return false;
}

bool FtpSession::quote(const QStringList &commands)
{
    if (!requireConnection())
        return false;
    for (const QString &c : commands) {
        if (!checkName(c))
            return false;
    }
    Perform p;
    p.dir = dir_;
    p.postquote = commands;
    return perform(p);
}

bool FtpSession::deleteFile(const QString &name)
{
    return checkName(name) && quote({QStringLiteral("DELE ") + name});
}

bool FtpSession::rename(const QString &from, const QString &to)
{
    return checkName(from) && checkName(to) && quote({QStringLiteral("RNFR ") + from, QStringLiteral("RNTO ") + to});
}

bool FtpSession::makeDir(const QString &name)
{
    return checkName(name) && quote({QStringLiteral("MKD ") + name});
}

bool FtpSession::removeDir(const QString &name)
{
    return checkName(name) && quote({QStringLiteral("RMD ") + name});
}
