// The silent upload of a page that came from the server.

#include "FtpFormFixture.h"

#include <QFile>

namespace {

// Fixture on top of FtpFormTest with three helpers: an origin that points at the fixture's test
// server, a writer that puts given bytes into whatever path SaveToFTP hands it, and the warning
// text that a failed save is expected to raise.
class SaveToFtpTest : public FtpFormTest
{
protected:
    // Fills in host and port of the running test server and its fixed user and password, so each
    // test only chooses the folder and the file name.
    FtpPageOrigin origin(const QString &dir, const QString &name) const
    {
        return {server_->host(), server_->port(), FtpTestServer::User, FtpTestServer::Password, dir, name};
    }

    // A page's text as the writer of the silent save puts it down.
    static std::function<bool(const QString &)> text(const QByteArray &bytes)
    {
        // The writer reports success only if the file opens for writing and every byte is written;
        // a short write counts as a failure.
        return [bytes](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
    }

    // Text of the single warning dialog that each failed save below expects; it names the file and
    // the host.
    QString warning(const QString &name) const
    {
        return QStringLiteral("Die Datei \"%1\" konnt nicht auf \"%2\" übertragen werden.").arg(name, server_->host());
    }
};

} // namespace

// Successful save: the transfer type comes from the settings, the progress panel appears exactly
// once, and afterwards the form is idle and disconnected with no leftovers on either side.
TEST_F(SaveToFtpTest, UploadsQuietlyWithTheSettingsType)
{
    server_->write(QStringLiteral("scripts/npc.scp"), "old");
    // The STOR check at the end of this test ties TransferType 1 to a "TYPE A" command sent just
    // before the upload.
    setUpSettings()->FTP.TransferType = 1;
    // CRLF line ends and a byte above 0x7F; despite ASCII mode the server must end up holding
    // exactly these bytes.
    const QByteArray bytes = "[npc]\r\nname=H\xe4ndler\r\nlast";
    // The dialog's own connection is closed first and stays closed.
    connectForm();
    // Log lines from this index on come from the save itself; the last loop checks only those.
    const int linesBefore = int(logLines(form_->Log).size());
    bool quietWhileSending = false;
    // Samples the form while bytes move: Tag is 1 during the transfer (0 afterwards), and the
    // panel's title names the host while its line names the file.
    host_.onProgress = [&](qint64) {
        quietWhileSending = form_->Tag == 1 && host_.progressShown
                            && host_.progressTitle == QStringLiteral("Speichere auf FTP (%1)").arg(server_->host())
                            && host_.progressLine == QStringLiteral("npc.scp");
    };
    EXPECT_TRUE(form_->SaveToFTP(origin(QStringLiteral("/scripts"), QStringLiteral("npc.scp")), text(bytes)));
    EXPECT_TRUE(quietWhileSending);
    EXPECT_EQ(host_.progressShows, 1);
    EXPECT_FALSE(host_.progressShown);
    // The progress maximum equals the size of the text the writer produced.
    EXPECT_EQ(host_.progressMaximum, bytes.size());
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), bytes);
    // Neither the server's part file nor the local transit file may remain after a successful
    // upload.
    EXPECT_FALSE(server_->exists(QStringLiteral("scripts/npc.scp") + FtpSession::partSuffix()));
    EXPECT_FALSE(QFile::exists(transit()));
    EXPECT_EQ(form_->Tag, 0);
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_FALSE(form_->DisConnect->isEnabled());
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    // ASCII as the settings say: the server heard "TYPE A" before the file.
    const QStringList cmds = server_->commands();
    // Keeps the index of the last STOR; it has to be above 0 so that a preceding command can be
    // inspected.
    int stor = -1;
    for (int i = 0; i < cmds.size(); ++i) {
        if (cmds[i].startsWith(QStringLiteral("STOR")))
            stor = i;
    }
    ASSERT_GT(stor, 0);
    EXPECT_EQ(cmds[stor - 1], QStringLiteral("TYPE A"));
    // Quiet: no status lines from the upload (one from closing the
    // dialog's own connection).
    const auto lines = logLines(form_->Log);
    // A "Verbinde" line would mean connection status was logged, which quiet mode leaves out.
    for (int i = linesBefore; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].first.contains(QStringLiteral("Verbinde"))) << lines[i].first.toStdString();
}

// The throttle keeps the 4 MiB upload (4 << 20 bytes) slow enough for the progress callback to
// kill the server partway through.
TEST_F(SaveToFtpTest, ServerStoppedMidwayKeepsTheFileOnTheServer)
{
    FtpTestServer::Options o;
    o.throttle = 64 * 1024;
    startServer(o);
    server_->write(QStringLiteral("scripts/npc.scp"), "the old text");
    bool killed = false;
    host_.onProgress = [&](qint64 position) {
        if (!killed && position > 0) {
            killed = true;
            server_->kill();
        }
    };
    const FtpPageOrigin where = origin(QStringLiteral("/scripts"), QStringLiteral("npc.scp"));
    EXPECT_FALSE(form_->SaveToFTP(where, text(QByteArray(4 << 20, 'n'))));
    EXPECT_TRUE(killed);
    // The old content survives the broken connection, and the failure shows up once as a dialog
    // and once as a red log line.
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), QByteArray("the old text"));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, warning(QStringLiteral("npc.scp")));
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Warning);
    EXPECT_EQ(redLines(form_->Log).size(), 1);
    EXPECT_FALSE(host_.progressShown);
    EXPECT_FALSE(QFile::exists(transit()));
    EXPECT_EQ(form_->Tag, 0);
}

TEST_F(SaveToFtpTest, UnreachableServerNamesFileAndHost)
{
    // closedPort gives a port with no listener, so the connection fails before any login; the
    // warning is the same text as for a broken transfer.
    FtpPageOrigin where = origin(QStringLiteral("/"), QStringLiteral("npc.scp"));
    where.port = closedPort();
    EXPECT_FALSE(form_->SaveToFTP(where, text("text")));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, warning(QStringLiteral("npc.scp")));
    EXPECT_EQ(redLines(form_->Log).size(), 1);
    EXPECT_FALSE(host_.progressShown);
    EXPECT_FALSE(QFile::exists(transit()));
}

TEST_F(SaveToFtpTest, MissingFolderFailsWithoutTouchingAnything)
{
    // npc.scp exists only at the root; a save into the missing /gone must neither overwrite it nor
    // send a STOR, and the server's 550 reply becomes the only red line.
    server_->write(QStringLiteral("npc.scp"), "top");
    EXPECT_FALSE(form_->SaveToFTP(origin(QStringLiteral("/gone"), QStringLiteral("npc.scp")), text("text")));
    EXPECT_EQ(server_->read(QStringLiteral("npc.scp")), QByteArray("top"));
    const QStringList red = redLines(form_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].startsWith(QStringLiteral("550")));
    EXPECT_EQ(count(QStringLiteral("STOR")), 0);
}

TEST_F(SaveToFtpTest, TextThatCannotBeWrittenSendsNothing)
{
    server_->write(QStringLiteral("npc.scp"), "top");
    // A writer that fails stops the save before any connection: no USER, no progress panel, and no
    // dialog, since the writer reports to the user itself.
    const auto refuse = [](const QString &) { return false; };
    EXPECT_FALSE(form_->SaveToFTP(origin(QStringLiteral("/"), QStringLiteral("npc.scp")), refuse));
    // The writer has told the user; no transfer was tried.
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_EQ(host_.progressShows, 0);
    EXPECT_EQ(count(QStringLiteral("USER")), 0);
    EXPECT_EQ(server_->read(QStringLiteral("npc.scp")), QByteArray("top"));
    EXPECT_FALSE(QFile::exists(transit()));
}

TEST_F(SaveToFtpTest, TruncatedUploadIsAFailedSave)
{
    FtpTestServer::Options o;
    // ShortStor makes the server keep only part of the upload (5 of 10 bytes, per the expected log
    // line); the size check turns this into a failed save, removes the part file and leaves the
    // original as it was.
    o.mode = FtpTestServer::Mode::ShortStor;
    startServer(o);
    server_->write(QStringLiteral("scripts/npc.scp"), "the old text");
    EXPECT_FALSE(form_->SaveToFTP(origin(QStringLiteral("/scripts"), QStringLiteral("npc.scp")), text("0123456789")));
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), QByteArray("the old text"));
    EXPECT_FALSE(server_->exists(QStringLiteral("scripts/npc.scp.filepart")));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, warning(QStringLiteral("npc.scp")));
    EXPECT_EQ(redLines(form_->Log),
              QStringList{QStringLiteral("Die Datei \"npc.scp.filepart\" kam nicht vollständig an: der Server hat 5 von "
                                         "10 Bytes. Die alte Datei bleibt unverändert.")});
    EXPECT_FALSE(host_.progressShown);
    EXPECT_FALSE(QFile::exists(transit()));
}

TEST_F(SaveToFtpTest, ServerWithoutSizeIsTrustedAndSaysSoInTheLog)
{
    FtpTestServer::Options o;
    // With noSize the server gives no size, so completeness stays unchecked; the save still
    // succeeds, and a ">>" note reaches the log even though quiet mode drops status lines.
    o.noSize = true;
    startServer(o);
    EXPECT_TRUE(form_->SaveToFTP(origin(QStringLiteral("/"), QStringLiteral("npc.scp")), text("text")));
    EXPECT_EQ(server_->read(QStringLiteral("npc.scp")), QByteArray("text"));
    // Also in quiet mode, where status lines are left out.
    EXPECT_TRUE(form_->Log->toPlainText().contains(QStringLiteral(
        ">> Der Server nennt die Größe von \"npc.scp.filepart\" nicht; ob die Datei vollständig ankam, bleibt ungeprüft.")));
    EXPECT_FALSE(form_->Log->toPlainText().contains(QStringLiteral("Verbinde")));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
}

// Runs once more under a short ctest time-out (tests/CMakeLists.txt).
TEST_F(SaveToFtpTest, AbbrechenStopsAStalledSave)
{
    // StallStor leaves the upload hanging; calling Abort from the first progress report stops it,
    // after which the form is no longer busy and Tag is back to 0.
    FtpTestServer::Options o;
    o.mode = FtpTestServer::Mode::StallStor;
    startServer(o);
    server_->write(QStringLiteral("scripts/npc.scp"), "the old text");
    bool stopped = false;
    host_.onProgress = [&](qint64 position) {
        if (!stopped && position > 0) {
            stopped = true;
            form_->Abort();   // what the progress panel's "Abbrechen" does
        }
    };
    EXPECT_FALSE(form_->SaveToFTP(origin(QStringLiteral("/scripts"), QStringLiteral("npc.scp")), text("new text")));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), QByteArray("the old text"));
    EXPECT_FALSE(server_->exists(QStringLiteral("scripts/npc.scp.filepart")));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, warning(QStringLiteral("npc.scp")));
    // Unlike the failures above, a user's abort writes no red log line, yet it still raises the
    // warning.
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
    EXPECT_FALSE(host_.progressShown);
    EXPECT_FALSE(form_->isBusy());
    EXPECT_EQ(form_->Tag, 0);
}
