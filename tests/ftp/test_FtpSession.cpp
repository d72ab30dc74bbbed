// The FTP session against a real server (pyftpdlib).

#include "FtpTestServer.h"
#include "TestSupport.h"
#include "ftp/FtpSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Bytes that a text conversion anywhere on the way would change: every
// byte from 0x80 to 0xFF, CR LF, a lone LF and a lone CR, no final line end.
QByteArray awkwardBytes()
{
    // Mixes every kind of line end with high bytes, so an ASCII transfer that rewrote line ends,
    // or any conversion between encodings, would show up as a byte difference.
    QByteArray b = "[npc]\r\nname=H\xe4ndler\r\nlone lf\nlone cr\rline\r\n";
    for (int c = 0x80; c <= 0xFF; ++c)
        b.append(char(c));
    // Ends without a line end, so a transfer that appends one at the end is caught as well.
    b += "\r\nlast line without end";
    return b;
}

// Builds the login from the test server's host and port and its fixed account; the fixture and the
// tests that start their own server share it.
FtpSession::Login loginTo(const FtpTestServer &server)
{
    return {server.host(), server.port(), FtpTestServer::User, FtpTestServer::Password};
}

// Each test gets its own server, session and local folder. Members are built in this order and
// destroyed in reverse, so the session goes before the server it may still be connected to.
class FtpSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any step when the server could not start, and reports the server's
        // own reason.
        ASSERT_TRUE(server_.error().isEmpty()) << server_.error().toStdString();
    }

    FtpSession::Login login() const { return loginTo(server_); }

    void connect()
    {
        // Records a fatal failure carrying the session's error text when the login does not
        // succeed.
        ASSERT_TRUE(session_.connectToHost(login())) << session_.lastError().toStdString();
    }

    // Path of a local file inside the temporary folder, which is removed together with the
    // fixture.
    QString local(const QString &name) const { return QDir(work_.path()).filePath(name); }

    FtpTestServer server_;
    FtpSession session_;
    QTemporaryDir work_;
};

} // namespace

TEST_F(FtpSessionTest, ConnectsWithLoginKeptOutOfUrlAndGreets)
{
    connect();
    EXPECT_TRUE(session_.isConnected());
    // The greeting is the server's welcome text split into lines, and right after login the
    // session reports the root as its current folder.
    EXPECT_EQ(session_.greeting(), QStringList{QStringLiteral("Pendrake test server ready.")});
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/"));
    session_.disconnectFromHost();
    EXPECT_FALSE(session_.isConnected());
    // Disconnecting sends QUIT, as the server's command log shows.
    EXPECT_TRUE(server_.commands().contains(QStringLiteral("QUIT")));
}

TEST(FtpSessionUrl, EveryPartEncoded)
{
    struct Case {
        const char *host;
        int port;
        const char *dir;
        const char *name;
        bool utf8;
        const char *url;
    };
    // An absolute folder gives a double slash after the port, and port 0 leaves the port out. An
    // IPv6 address gets brackets only once, even when it is given with them. With utf8 false the
    // name is encoded byte by byte, so the u-umlaut becomes %fc instead of %c3%bc. An out-of-range
    // port, or a host with a blank, gives an empty URL.
    const Case cases[] = {
        {"127.0.0.1", 2121, "/", "a b#c%d.scp", true, "ftp://127.0.0.1:2121//a%20b%23c%25d.scp"},
        {"::1", 21, "/my scripts", "", true, "ftp://[::1]:21//my%20scripts/"},
        {"[::1]", 0, "/x", "y", true, "ftp://[::1]//x/y"},
        {"host", 21, "", "", true, "ftp://host:21/"},
        {"host", 21, "/d", "R\u00fcstung.scp", true, "ftp://host:21//d/R%c3%bcstung.scp"},
        {"host", 21, "/d", "R\u00fcstung.scp", false, "ftp://host:21//d/R%fcstung.scp"},
        {"host", 70000, "/", "", true, ""},
        {"bad host", 21, "/", "", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        FtpSession::Login l;
        l.host = QString::fromUtf8(c.host);
        l.port = c.port;
        // Set so that the expected URLs, none of which contain it, show that the password is left
        // out.
        l.password = QStringLiteral("never seen");
        QString error;
        const QString url = FtpSession::buildUrl(l, QString::fromUtf8(c.dir), QString::fromUtf8(c.name), c.utf8, &error);
        EXPECT_EQ(url, QString::fromUtf8(c.url));
        // The error is filled exactly when no URL can be built; *c.url != 0 is true for a
        // non-empty expected URL.
        EXPECT_EQ(error.isEmpty(), *c.url != 0);
    }
}

TEST_F(FtpSessionTest, TransfersKeepEveryByteInBothTypes)
{
    const QByteArray bytes = awkwardBytes();
    server_.write(QStringLiteral("down.scp"), bytes);
    connect();
    // ASCII first: the binary transfer after it must set its type again.
    for (const auto type : {FtpSession::TransferType::Ascii, FtpSession::TransferType::Binary}) {
        const bool ascii = type == FtpSession::TransferType::Ascii;
        SCOPED_TRACE(ascii ? "ASCII" : "binary");
        // Counts the commands logged before this round, so the checks below look only at this
        // round's commands.
        const int before = int(server_.commands().size());
        ASSERT_TRUE(session_.download(QStringLiteral("down.scp"), local(QStringLiteral("got")), type))
            << session_.lastError().toStdString();
        // The ASCII download must give the same bytes as the binary one, so no line end gets
        // rewritten.
        EXPECT_EQ(ReadTestFile(local(QStringLiteral("got"))), bytes);

        ASSERT_TRUE(WriteTestFile(local(QStringLiteral("put")), bytes));
        const QString up = ascii ? QStringLiteral("up-ascii.scp") : QStringLiteral("up-binary.scp");
        ASSERT_TRUE(session_.upload(local(QStringLiteral("put")), up, type)) << session_.lastError().toStdString();
        EXPECT_EQ(server_.read(up), bytes);
        // The upload goes through a temporary name ending in partSuffix, and that file must be
        // gone once the upload succeeds.
        EXPECT_FALSE(server_.exists(up + FtpSession::partSuffix()));

        // The server was told the type right before each transfer.
        const QStringList cmds = server_.commands().mid(before);
        const QString wanted = ascii ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I");
        for (const QString &verb : {QStringLiteral("RETR"), QStringLiteral("STOR")}) {
            int at = -1;
            // Finds the first RETR or STOR of this round; ASSERT_GT also requires at least one
            // command before it.
            for (int i = 0; i < cmds.size(); ++i) {
                if (cmds[i].startsWith(verb)) {
                    at = i;
                    break;
                }
            }
            ASSERT_GT(at, 0) << verb.toStdString();
            int typeAt = -1;
            // The last TYPE before that transfer is the one in force for it.
            for (int i = 0; i < at; ++i) {
                if (cmds[i].startsWith(QStringLiteral("TYPE")))
                    typeAt = i;
            }
            ASSERT_GE(typeAt, 0);
            EXPECT_EQ(cmds[typeAt], wanted) << verb.toStdString();
        }
    }
}

// A download replaces the local file only once it is complete: one that
// fails leaves the old file as it was and nothing beside it.
TEST_F(FtpSessionTest, FailedDownloadLeavesTheLocalFile)
{
    connect();
    ASSERT_TRUE(WriteTestFile(local(QStringLiteral("got")), "alter Text"));
    EXPECT_FALSE(session_.download(QStringLiteral("fehlt.scp"), local(QStringLiteral("got")),
                                   FtpSession::TransferType::Binary));
    EXPECT_EQ(ReadTestFile(local(QStringLiteral("got"))), QByteArray("alter Text"));
    // Hidden files are listed too, so a temporary download file left beside the old one would
    // show; only the old file may be there.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"got"}));
}

TEST_F(FtpSessionTest, NamesWithBlanksHashPercentAndUmlauts)
{
    const QString names[] = {QStringLiteral("a b#c%d.scp"), QStringLiteral("R\u00fcstung.scp")};
    server_.mkdir(QStringLiteral("my #1 %folder"));
    connect();
    ASSERT_TRUE(session_.changeDir(QStringLiteral("my #1 %folder"))) << session_.lastError().toStdString();
    // currentDir keeps the folder name as given, with its blanks, hash and percent left unencoded.
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/my #1 %folder"));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = name.toUtf8() + "\r\n";
        ASSERT_TRUE(WriteTestFile(local(QStringLiteral("put")), bytes));
        ASSERT_TRUE(session_.upload(local(QStringLiteral("put")), name, FtpSession::TransferType::Binary))
            << session_.lastError().toStdString();
        EXPECT_EQ(server_.read(QStringLiteral("my #1 %folder/") + name), bytes);
        ASSERT_TRUE(session_.download(name, local(QStringLiteral("got")), FtpSession::TransferType::Binary));
        EXPECT_EQ(ReadTestFile(local(QStringLiteral("got"))), bytes);
        // SIZE on the server reports exactly the uploaded byte count after a binary upload.
        EXPECT_EQ(session_.size(name), bytes.size());
    }
    QList<FtpListEntry> entries;
    ASSERT_TRUE(session_.list(entries));
    QStringList listed;
    for (const FtpListEntry &e : entries)
        listed << e.name;
    listed.sort();
    // When sorted, R (0x52) comes before a (0x61), so the umlaut name is listed first.
    EXPECT_EQ(listed, (QStringList{names[1], names[0]}));
}

TEST_F(FtpSessionTest, FoldersByRealNameRelativeAbsoluteAndParent)
{
    // Creates scripts and scripts/sub. The steps walk down by relative name, up by parent, in by
    // absolute path, and up past the root.
    server_.mkdir(QStringLiteral("scripts/sub"));
    connect();
    ASSERT_TRUE(session_.changeDir(QStringLiteral("scripts")));
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/scripts"));
    ASSERT_TRUE(session_.changeDir(QStringLiteral("sub")));
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/scripts/sub"));
    ASSERT_TRUE(session_.changeToParent());
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/scripts"));
    ASSERT_TRUE(session_.changeDir(QStringLiteral("/scripts/sub")));
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/scripts/sub"));
    ASSERT_TRUE(session_.changeToParent());
    ASSERT_TRUE(session_.changeToParent());
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/"));
    // The parent of the root stays the root, and the call still counts as a success.
    ASSERT_TRUE(session_.changeToParent());
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/"));

    // The server is case-sensitive; a missing folder keeps the old one.
    EXPECT_FALSE(session_.changeDir(QStringLiteral("SCRIPTS")));
    // lastError starts with the server's reply code, 550 here.
    EXPECT_TRUE(session_.lastError().startsWith(QStringLiteral("550"))) << session_.lastError().toStdString();
    EXPECT_EQ(session_.currentDir(), QStringLiteral("/"));
    // The session still works after the refusal, in the right folder.
    server_.write(QStringLiteral("top.scp"), "top");
    EXPECT_TRUE(session_.download(QStringLiteral("top.scp"), local(QStringLiteral("t")), FtpSession::TransferType::Binary));
}

TEST_F(FtpSessionTest, NamesWithLineBreaksOrNulAreNeverSent)
{
    server_.write(QStringLiteral("other.scp"), "keep me");
    server_.mkdir(QStringLiteral("keepdir"));
    connect();
    ASSERT_TRUE(WriteTestFile(local(QStringLiteral("put")), "x"));
    // Each of these names would carry a second command after the line break if it were sent as it
    // is. The NUL name checks the same refusal for a NUL character.
    const QString evil = QStringLiteral("x\r\nDELE other.scp");
    const QString evilLf = QStringLiteral("x\nRMD keepdir");
    const QString evilNul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    const std::function<bool(FtpSession &)> steps[] = {
        [&](FtpSession &s) { return s.deleteFile(evil); },
        [&](FtpSession &s) { return s.rename(QStringLiteral("other.scp"), evil); },
        [&](FtpSession &s) { return s.rename(evilLf, QStringLiteral("y")); },
        [&](FtpSession &s) { return s.makeDir(evil); },
        [&](FtpSession &s) { return s.removeDir(evilLf); },
        [&](FtpSession &s) { return s.changeDir(evil); },
        [&](FtpSession &s) { return s.download(evil, local(QStringLiteral("got")), FtpSession::TransferType::Binary); },
        [&](FtpSession &s) { return s.upload(local(QStringLiteral("put")), evilNul, FtpSession::TransferType::Binary); },
        [&](FtpSession &s) { return s.size(evil) >= 0; },
    };
    int i = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(i++);
        const int before = int(server_.commands().size());
        EXPECT_FALSE(step(session_));
        // Every step fails without a single command reaching the server, as the unchanged log
        // length shows.
        EXPECT_EQ(server_.commands().size(), before);
    }
    // The error from the last step shows the name with CR and LF written out as backslash
    // sequences, so the text stays on one line and stays readable.
    EXPECT_TRUE(session_.lastError().contains(QStringLiteral("x\\r\\nDELE other.scp")));
    EXPECT_EQ(server_.read(QStringLiteral("other.scp")), QByteArray("keep me"));
    EXPECT_TRUE(server_.exists(QStringLiteral("keepdir")));
    // A login with a line break is refused the same way.
    FtpSession other;
    FtpSession::Login l = login();
    l.user = QStringLiteral("scripter\r\nDELE other.scp");
    // The same refusal applies to the user name of a login, before any connection exists.
    EXPECT_FALSE(other.connectToHost(l));
    EXPECT_EQ(server_.read(QStringLiteral("other.scp")), QByteArray("keep me"));
}

TEST_F(FtpSessionTest, WrongPasswordGivesTheServersReply)
{
    FtpSession::Login l = login();
    l.password = QStringLiteral("wrong");
    EXPECT_FALSE(session_.connectToHost(l));
    EXPECT_FALSE(session_.isConnected());
    EXPECT_TRUE(session_.lastError().startsWith(QStringLiteral("530 "))) << session_.lastError().toStdString();
    // The server's 530 reply comes through, but the password itself never appears in the error.
    EXPECT_FALSE(session_.lastError().contains(QStringLiteral("wrong")));
    // A refused login counts as a failure, not as an abort.
    EXPECT_FALSE(session_.wasAborted());
}

TEST(FtpSessionOffline, ClosedPortFailsAtOnce)
{
    FtpSession s;
    FtpSession::Login l;
    l.host = QStringLiteral("127.0.0.1");
    // closedPort gives a local port that nothing listens on, so the connection is refused rather
    // than left to time out; the check allows 5 seconds.
    l.port = closedPort();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(s.connectToHost(l));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(s.lastError().isEmpty());
    // The error text is a single line.
    EXPECT_FALSE(s.lastError().contains(QLatin1Char('\n')));
    // Nothing runs without a connection.
    QList<FtpListEntry> entries;
    EXPECT_FALSE(s.list(entries));
}

TEST(FtpSessionOffline, AbortStopsASilentServer)
{
    FtpTestServer::Options o;
    o.stall = true;
    // This server accepts the connection but never answers, so only requestAbort can end
    // connectToHost.
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSession s;
    const FtpSession::Login l = loginTo(server);
    QElapsedTimer t;
    t.start();
    // A second thread calls requestAbort after 300 ms while connectToHost blocks this thread. The
    // join comes before the checks, so the thread has finished with its reference to s before s is
    // destroyed.
    std::thread stopper([&s] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.requestAbort();
    });
    const bool ok = s.connectToHost(l);
    stopper.join();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(s.wasAborted());
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(FtpSessionOffline, ServerWithoutSizeStillDownloads)
{
    FtpTestServer::Options o;
    o.noSize = true;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    server.write(QStringLiteral("a.scp"), "abc\r\n");
    FtpSession s;
    ASSERT_TRUE(s.connectToHost(loginTo(server)));
    // -1 stands for a size the server does not report.
    EXPECT_EQ(s.size(QStringLiteral("a.scp")), -1);
    QTemporaryDir dir;
    const QString got = QDir(dir.path()).filePath(QStringLiteral("got"));
    // The download goes ahead without knowing the size first.
    ASSERT_TRUE(s.download(QStringLiteral("a.scp"), got, FtpSession::TransferType::Binary)) << s.lastError().toStdString();
    EXPECT_EQ(ReadTestFile(got), QByteArray("abc\r\n"));
}

TEST(FtpSessionOffline, UploadWithoutRenameRightsGoesStraightToTheName)
{
    FtpTestServer::Options o;
    o.perm = QStringLiteral("elrdw");  // no renaming
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    server.write(QStringLiteral("a.scp"), "old");
    FtpSession s;
    ASSERT_TRUE(s.connectToHost(loginTo(server)));
    QTemporaryDir dir;
    const QString put = QDir(dir.path()).filePath(QStringLiteral("put"));
    ASSERT_TRUE(WriteTestFile(put, "new text\r\n"));
    // Without renaming rights the upload writes straight to the final name, and no temporary file
    // is left behind.
    ASSERT_TRUE(s.upload(put, QStringLiteral("a.scp"), FtpSession::TransferType::Binary)) << s.lastError().toStdString();
    EXPECT_EQ(server.read(QStringLiteral("a.scp")), QByteArray("new text\r\n"));
    EXPECT_FALSE(server.exists(QStringLiteral("a.scp") + FtpSession::partSuffix()));
}

TEST(FtpSessionOffline, Ipv6Literal)
{
    FtpTestServer::Options o;
    o.host = QStringLiteral("::1");
    FtpTestServer server(o);
    // Skipped rather than failed on machines without an IPv6 loopback.
    if (!server.error().isEmpty())
        GTEST_SKIP() << "no IPv6 loopback: " << server.error().toStdString();
    server.write(QStringLiteral("six.scp"), "6");
    FtpSession s;
    ASSERT_TRUE(s.connectToHost(loginTo(server))) << s.lastError().toStdString();
    QList<FtpListEntry> entries;
    ASSERT_TRUE(s.list(entries)) << s.lastError().toStdString();
    // The listing over IPv6 shows only the one written file.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QStringLiteral("six.scp"));
}

// --- hostile servers ----------------------------------------------------------

namespace {

// Starts a server in a hostile mode; an empty perm keeps the server's default rights. EXPECT
// rather than ASSERT lets the helper still return the server, and the pointer keeps it alive for
// the caller.
std::unique_ptr<FtpTestServer> startHostile(FtpTestServer::Mode mode, const QString &perm = QString())
{
    FtpTestServer::Options o;
    o.mode = mode;
    if (!perm.isEmpty())
        o.perm = perm;
    auto server = std::make_unique<FtpTestServer>(o);
    EXPECT_TRUE(server->error().isEmpty()) << server->error().toStdString();
    return server;
}

// Returns the names sorted, so tests can compare listings whatever order the server uses.
QStringList names(const QList<FtpListEntry> &entries)
{
    QStringList out;
    for (const FtpListEntry &e : entries)
        out << e.name;
    out.sort();
    return out;
}

} // namespace

TEST_F(FtpSessionTest, LineBreaksInsideListedNamesStayInTheName)
{
    const QString cr = QStringLiteral("cr\rinside.scp");
    const QString lf = QStringLiteral("lf\nname.scp");
    // Files named cr and lf also exist, so a listing split at the lone CR or LF would give cr or
    // lf a second time instead of the full names.
    for (const QString &name : {cr, lf, QStringLiteral("cr"), QStringLiteral("lf")})
        server_.write(name, name.toUtf8());
    connect();
    QList<FtpListEntry> entries;
    ASSERT_TRUE(session_.list(entries)) << session_.lastError().toStdString();
    // When sorted, each short name comes before the longer name it is a prefix of.
    EXPECT_EQ(names(entries), (QStringList{QStringLiteral("cr"), cr, QStringLiteral("lf"), lf}));
    // Such a name is never sent, so it cannot fetch another file.
    const int before = int(server_.commands().size());
    // The listed name is refused before sending, so no command reaches the server, and the error
    // is the session's refusal text for exactly that name.
    EXPECT_FALSE(session_.download(cr, local(QStringLiteral("got")), FtpSession::TransferType::Binary));
    EXPECT_EQ(server_.commands().size(), before);
    EXPECT_EQ(session_.lastError(), FtpSession::refusal(cr));
    EXPECT_TRUE(session_.lastError().contains(QStringLiteral("cr\\rinside.scp")));
}

TEST(FtpSessionHostile, TruncatedUploadNeverReplacesTheFile)
{
    // The server keeps half and says "226": the temporary file is not
    // renamed, and goes where the server allows deleting.
    struct Case {
        const char *perm;
        FtpSession::TransferType type;
        bool partRemoved;
    };
    const Case cases[] = {
        {"elradfmwMT", FtpSession::TransferType::Binary, true},
        {"elradfmwMT", FtpSession::TransferType::Ascii, true},
        {"elrafmwMT", FtpSession::TransferType::Binary, false},  // no deleting
    };
    QTemporaryDir dir;
    const QString put = QDir(dir.path()).filePath(QStringLiteral("put"));
    // The content is 28 bytes, so the server keeps 14, and the expected error reads 14 of 28.
    const QByteArray bytes = "[npc]\r\nname=neu\r\nlast line\r\n";
    ASSERT_TRUE(WriteTestFile(put, bytes));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perm);
        // A fresh server for each case, so every case starts from the same old file.
        const auto server = startHostile(FtpTestServer::Mode::ShortStor, QString::fromLatin1(c.perm));
        server->write(QStringLiteral("npc.scp"), "the old text");
        FtpSession s;
        ASSERT_TRUE(s.connectToHost(loginTo(*server)));
        EXPECT_FALSE(s.upload(put, QStringLiteral("npc.scp"), c.type));
        EXPECT_FALSE(s.wasAborted());
        EXPECT_EQ(s.lastError(), QStringLiteral("Die Datei \"npc.scp.filepart\" kam nicht vollständig an: der Server hat "
                                                "%1 von %2 Bytes. Die alte Datei bleibt unverändert.")
                                     .arg(bytes.size() / 2)
                                     .arg(bytes.size()));
        // The old file stays untouched because the short temporary file is never renamed over it.
        EXPECT_EQ(server->read(QStringLiteral("npc.scp")), QByteArray("the old text"));
        // The temporary file is removed only where the permissions allow deleting.
        EXPECT_EQ(server->exists(QStringLiteral("npc.scp.filepart")), !c.partRemoved);
        EXPECT_FALSE(server->commands().contains(QStringLiteral("RNFR npc.scp.filepart")));
        // The shortfall is detected by asking SIZE of the temporary file after the transfer.
        EXPECT_TRUE(server->commands().contains(QStringLiteral("SIZE npc.scp.filepart")));
        // The session goes on.
        QList<FtpListEntry> entries;
        // After the failed upload the session can still be used.
        EXPECT_TRUE(s.list(entries)) << s.lastError().toStdString();
    }
}

TEST(FtpSessionHostile, SizesThatDoNotTellAreTrustedWithANotice)
{
    struct Case {
        const char *title;
        FtpTestServer::Options options;
        FtpSession::TransferType type;
        QByteArray stored;
        bool notice;
    };
    const QByteArray bytes = "[npc]\r\nname=neu\r\n";
    FtpTestServer::Options noSize;
    noSize.noSize = true;
    FtpTestServer::Options lfAscii;
    lfAscii.mode = FtpTestServer::Mode::LfAscii;
    // Without SIZE the upload is trusted and one notice reports this. An LF server in ASCII mode
    // stores 15 bytes for the 17 sent, which counts as success without a notice. In binary mode
    // the same server stores the bytes unchanged.
    const Case cases[] = {
        {"no SIZE", noSize, FtpSession::TransferType::Binary, bytes, true},
        // A Unix server storing ASCII with its own line ends is no failure.
        {"LF in ASCII", lfAscii, FtpSession::TransferType::Ascii, "[npc]\nname=neu\n", false},
        {"LF server, binary", lfAscii, FtpSession::TransferType::Binary, bytes, false},
    };
    QTemporaryDir dir;
    const QString put = QDir(dir.path()).filePath(QStringLiteral("put"));
    ASSERT_TRUE(WriteTestFile(put, bytes));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        FtpTestServer server(c.options);
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        server.write(QStringLiteral("npc.scp"), "old");
        FtpSession s;
        QStringList notices;
        FtpSession::Events e;
        // Collects every notice the session raises during the upload.
        e.notice = [&](const QString &text) { notices << text; };
        s.setEvents(e);
        ASSERT_TRUE(s.connectToHost(loginTo(server)));
        EXPECT_TRUE(s.upload(put, QStringLiteral("npc.scp"), c.type)) << s.lastError().toStdString();
        EXPECT_EQ(server.read(QStringLiteral("npc.scp")), c.stored);
        // In every case the temporary file ended up renamed to the final name.
        EXPECT_FALSE(server.exists(QStringLiteral("npc.scp.filepart")));
        if (c.notice)
            EXPECT_EQ(notices, QStringList{QStringLiteral("Der Server nennt die Größe von \"npc.scp.filepart\" "
                                                          "nicht; ob die Datei vollständig ankam, bleibt ungeprüft.")});
        else
            EXPECT_TRUE(notices.isEmpty());
    }
}

// These two run once more under a short ctest time-out (tests/CMakeLists.txt):
// a wait for the answer of a hung server shows there.
TEST(FtpSessionHostile, StalledUploadStopsAndLeavesNoTemporaryFile)
{
    // In StallStor mode the server takes the data but holds back its final reply.
    const auto server = startHostile(FtpTestServer::Mode::StallStor);
    server->write(QStringLiteral("npc.scp"), "the old text");
    QTemporaryDir dir;
    const QString put = QDir(dir.path()).filePath(QStringLiteral("put"));
    const QByteArray bytes(8192, 'n');
    ASSERT_TRUE(WriteTestFile(put, bytes));
    FtpSession s;
    FtpSession::Events e;
    // "Abbrechen" once every byte is out: the server holds back its "226".
    e.transferProgress = [&](qint64 done) {
        // Aborts once all 8192 bytes are out, so the abort lands in the wait for the server's
        // reply.
        if (done == bytes.size())
            s.requestAbort();
    };
    s.setEvents(e);
    ASSERT_TRUE(s.connectToHost(loginTo(*server)));
    EXPECT_FALSE(s.upload(put, QStringLiteral("npc.scp"), FtpSession::TransferType::Binary));
    EXPECT_TRUE(s.wasAborted());
    // The aborted upload reports the session's abort text rather than a transfer error.
    EXPECT_EQ(s.lastError(), QStringLiteral("Abgebrochen."));
    s.disconnectFromHost();
    EXPECT_EQ(server->read(QStringLiteral("npc.scp")), QByteArray("the old text"));
    EXPECT_FALSE(server->exists(QStringLiteral("npc.scp.filepart")));
    // The temporary file was removed with an explicit DELE, and the old file was kept.
    EXPECT_TRUE(server->commands().contains(QStringLiteral("DELE npc.scp.filepart")));
}

TEST(FtpSessionHostile, ServerWithoutGoodbyeIsLeftAtOnce)
{
    // In MuteQuit mode the server never answers QUIT.
    const auto server = startHostile(FtpTestServer::Mode::MuteQuit);
    server->write(QStringLiteral("a.scp"), "a");
    FtpSession s;
    ASSERT_TRUE(s.connectToHost(loginTo(*server)));
    QList<FtpListEntry> entries;
    ASSERT_TRUE(s.list(entries));
    // Disconnect returns without a reply to QUIT, yet the log shows QUIT was sent.
    s.disconnectFromHost();
    EXPECT_FALSE(s.isConnected());
    EXPECT_TRUE(server->commands().contains(QStringLiteral("QUIT")));
    // A new session afterwards works as usual.
    ASSERT_TRUE(s.connectToHost(loginTo(*server))) << s.lastError().toStdString();
    EXPECT_EQ(s.size(QStringLiteral("a.scp")), 1);
}

// A server that refuses the temporary name or the renaming over the old
// file: the old file goes aside under another name until the new one is
// whole, and comes back when the upload breaks.  Only where nothing can
// keep it does the error say plainly that the server's file may now be
// incomplete.
TEST(FtpSessionHostile, UploadKeepsTheServersFileWhereverTheServerAllows)
{
    const QString full = QStringLiteral("elradfmwMT");
    const QString noRenaming = QStringLiteral("elradmwMT");
    const QString noDeleting = QStringLiteral("elrafmwMT");
    struct Case {
        const char *title;
        QString perm;
        bool refusePart;
        bool noRenameOver;
        bool drop;        // the server drops the upload midway
        bool stop;        // "Abbrechen" midway (on a slow server)
        bool ok;
        enum { New, Old, Cut } stored;
        bool asideLeft;   // the old file stays under another name
    };
    // refusePart makes the server refuse the temporary name, and noRenameOver refuses renaming
    // onto an existing file. ok says whether upload must succeed, and stored says which content
    // the final name must end up with.
    const Case cases[] = {
        {"rename over refused", full, false, true, false, false, true, Case::New, false},
        {"temporary name refused", full, true, false, false, false, true, Case::New, false},
        {"both refused", full, true, true, false, false, true, Case::New, false},
        {"temporary name refused, transfer breaks", full, true, false, true, false, false, Case::Old, false},
        {"both refused, transfer breaks", full, true, true, true, false, false, Case::Old, false},
        {"both refused, stopped", full, true, true, false, true, false, Case::Old, false},
        {"both refused, no deleting, transfer breaks", noDeleting, true, true, true, false, false, Case::Cut, true},
        {"temporary name refused, no renaming, transfer breaks", noRenaming, true, false, true, false, false, Case::Cut, false},
        {"temporary name refused, no renaming, stopped", noRenaming, true, false, false, true, false, Case::Cut, false},
    };
    QTemporaryDir dir;
    const QString put = QDir(dir.path()).filePath(QStringLiteral("put"));
    QByteArray bytes;
    // Builds about 2 MB of numbered lines, so a drop or an abort past 65536 bytes comes well
    // before the end.
    for (int i = 0; bytes.size() < 2000000; ++i)
        bytes += "COLOR=" + QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(WriteTestFile(put, bytes));
    const QByteArray old = "the old text\r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        FtpTestServer::Options o;
        o.perm = c.perm;
        o.refusePart = c.refusePart;
        o.noRenameOver = c.noRenameOver;
        // Dropping and throttling are set only in the cases that ask for them.
        o.dropAfter = c.drop ? 65536 : 0;
        o.throttle = c.stop ? 512 * 1024 : 0;
        FtpTestServer server(o);
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        server.write(QStringLiteral("npc.scp"), old);
        server.write(QStringLiteral("other.scp"), "other");
        FtpSession s;
        FtpSession::Events e;
        e.transferProgress = [&](qint64 done) {
            // Aborts once more than 65536 bytes are out, and only in the stop cases.
            if (c.stop && done > 65536)
                s.requestAbort();
        };
        s.setEvents(e);
        ASSERT_TRUE(s.connectToHost(loginTo(server)));
        EXPECT_EQ(s.upload(put, QStringLiteral("npc.scp"), FtpSession::TransferType::Binary), c.ok)
            << s.lastError().toStdString();
        const QByteArray stored = server.read(QStringLiteral("npc.scp"));
        // Whatever remains after the two known names are removed is a leftover: a temporary file,
        // or the old file set aside.
        QStringList files = QDir(server.root()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("npc.scp"));
        files.removeAll(QStringLiteral("other.scp"));
        // The unrelated file must survive every case.
        EXPECT_EQ(server.read(QStringLiteral("other.scp")), QByteArray("other"));
        switch (c.stored) {
        case Case::New:
            // Compared as a bool, so a failure prints only the size and not 2 MB of content.
            EXPECT_TRUE(stored == bytes) << stored.size();
            EXPECT_TRUE(s.remoteDamage().isEmpty()) << s.remoteDamage().toStdString();
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
            break;
        case Case::Old:
            EXPECT_TRUE(stored == old) << stored.size();
            // Only the stopped cases count as aborted; dropped transfers are plain failures.
            EXPECT_EQ(s.wasAborted(), c.stop);
            EXPECT_TRUE(s.lastError().endsWith(QStringLiteral(" Die alte Datei bleibt unverändert.")))
                << s.lastError().toStdString();
            EXPECT_TRUE(s.remoteDamage().isEmpty()) << s.remoteDamage().toStdString();
            EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
            break;
        case Case::Cut: {
            EXPECT_EQ(s.wasAborted(), c.stop);
            // Cut means the final name now holds a prefix of the new bytes, shorter than the
            // whole.
            EXPECT_LT(stored.size(), bytes.size());
            EXPECT_TRUE(bytes.startsWith(stored));
            QString damage = QStringLiteral("Die Datei \"npc.scp\" auf dem Server ist jetzt möglicherweise unvollständig.");
            // Without deleting rights, the old file set aside stays there as the only leftover,
            // and the damage text names it.
            if (c.asideLeft) {
                ASSERT_EQ(files.size(), 1);
                EXPECT_EQ(server.read(files.first()), old);
                damage += QStringLiteral(" Die alte Fassung liegt dort als \"%1\".").arg(files.first());
            } else {
                EXPECT_TRUE(files.isEmpty()) << files.join(QLatin1Char(' ')).toStdString();
            }
            EXPECT_EQ(s.remoteDamage(), damage);
            // lastError ends with the same damage text that remoteDamage returns.
            EXPECT_TRUE(s.lastError().endsWith(damage)) << s.lastError().toStdString();
            break;
        }
        }
    }
}
