// The FTP dialog in the main window: scripts from a real server become FTP
// pages, their save goes back to the server, and a save that fails keeps the
// page and its text.

#include "FtpTestServer.h"
#include "FormTest.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "ftp/TFTPForm.h"
#include "shell/FtpPageHost.h"
#include "shell/MDITab.h"
#include "shell/DocumentController.h"
#include "shell/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh test server that the settings point at, plus the FTP dialog the main
// window already owns. The helpers either drive that dialog as a user would (fetch, download) or
// make a page that looks downloaded (ftpPage). Tests can then compare what the server holds with
// the page's state.
class FtpPagesTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Default options here; a test that needs a throttled or hostile server calls startServer
        // again, which replaces server_ and points the settings at the new one.
        startServer(FtpTestServer::Options());
        dialog_ = form_->dialogWindows().FTPForm;   // made with the other dialog windows
    }

    void startServer(const FtpTestServer::Options &o)
    {
        // Assigning the new unique_ptr destroys the server started before, so only the latest one
        // is reachable through server_.
        server_ = std::make_unique<FtpTestServer>(o);
        // An ASSERT in a void helper only leaves this helper, so a failed start shows this message
        // and the test then goes on to fail in its own checks.
        ASSERT_TRUE(server_->error().isEmpty()) << server_->error().toStdString();
        // The settings are pointed at the server after every start, so the dialog connects to the
        // current server and not to one already replaced.
        PointSettingsAt(*setUpSettings(), *server_);
    }

    // In the shown dialog: connect, go to the folder and fetch the file.
    void fetch(const QString &folder, const QString &name)
    {
        // Connects only when no session is open, so several fetches in one test reuse the same
        // connection.
        if (!dialog_->IdFTP1.isConnected())
            dialog_->Connect->click();
        dialog_->StartDir->setText(folder);
        // setText sends no key events, so the key-up handler is called by hand to make the dialog
        // act on the new folder as it would after typing.
        dialog_->StartDirKeyUp();
        dialog_->Dateiname->setText(name);
        // GO fetches the file named in Dateiname from the folder set above.
        dialog_->GOButton->click();
    }

    // Downloads through the dialog shown on its own (not modal).
    TEd_Child *download(const QString &folder, const QString &name)
    {
        // Resets GOButtonTag to 0 before showing, so what an earlier open or save left there does
        // not change what GO does for a plain download.
        dialog_->GOButtonTag = 0;
        dialog_->show();
        fetch(folder, name);
        // After reject the downloaded file is expected as the active page; if the download failed,
        // the result may be null, which is why callers ASSERT_NE it.
        dialog_->reject();
        return form_->ActiveChild();
    }

    // An FTP page of the server's file, as a download leaves it, with `text`.
    TEd_Child *ftpPage(const QString &name, const QString &text)
    {
        // The page is made and filled locally, with no transfer at all; only the origin set below
        // ties it to the server.
        TEd_Child *page = form_->NewChild(name);
        page->SetText(text);
        // The origin carries the current server_'s host and port, so a page must be made after the
        // startServer call it belongs to, as modifiedPageOn does.
        SetFtpOrigin(page, {server_->host(), server_->port(), FtpTestServer::User, FtpTestServer::Password,
                            QStringLiteral("/scripts"), name});
        return page;
    }

    // Temp.bak in the test's program folder; every open and save checks that no such file is left,
    // whether the transfer worked or not.
    QString transit() const { return dir_.file(QStringLiteral("Temp.bak")); }
    QString failedText(const QString &name) const
    {
        // The exact German warning a failed upload shows, with the file name and the host filled
        // in; tests compare request texts against it exactly.
        return QStringLiteral("Die Datei \"%1\" konnt nicht auf \"%2\" übertragen werden.").arg(name, server_->host());
    }

    TEd_Child *modifiedPageOn(FtpTestServer::Mode mode);
    void expectNothingLost(TEd_Child *page);

    // Owned here and replaced as a whole by startServer.
    std::unique_ptr<FtpTestServer> server_;
    // Belongs to the main window; the fixture only points at it.
    TFTPForm *dialog_ = nullptr;
};

} // namespace

TEST_F(FtpPagesTest, OpenedFromTheServerAndSavedBackByteForByte)
{
    // Each file comes back as it was, with the one letter typed at its start.
    struct Case {
        const char *title;
        QByteArray head;   // what stays before the typed letter (a byte-order mark)
        QByteArray body;
    };
    // One line holding each byte from 0x80 to 0xFF once, then a last line with no break, so a save
    // must keep every high byte and add no final line break.
    QByteArray everyHighByte = "[ITEMDEF i_a]\r\nNAME=";
    for (int c = 0x80; c <= 0xFF; ++c)
        everyHighByte.append(char(c));
    everyHighByte += "\r\nlast line without a break";
    const Case cases[] = {
        {"Windows-1252 with every high byte, CR LF", "", everyHighByte},
        {"UTF-8 with byte-order mark, LF", "\xEF\xBB\xBF", "[ITEMDEF i_b]\nNAME=Gr\xC3\xBC\xC3\x9F" "e\n"},
        {"plain UTF-8, lone CR", "", "[CHARDEF c]\rNAME=\xE2\x82\xAC\r"},
    };
    // Numbers the files s1.scp, s2.scp and s3.scp, so each case opens a new page; the page count
    // is checked to be 3 after the loop.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString name = QStringLiteral("s%1.scp").arg(++n);
        server_->write(QStringLiteral("scripts/") + name, c.head + c.body);

        // "Öffnen vom FTP" shows the dialog; the script is fetched there.
        QTimer::singleShot(0, dialog_, [&] {
            fetch(QStringLiteral("/scripts"), name);
            dialog_->reject();
        });
        form_->action(QStringLiteral("FTPOpen"))->trigger();
        TEd_Child *page = form_->ActiveChild();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->FileName(), name);
        EXPECT_EQ(page->Origin(), PageOrigin::FTP);
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Caption(), name);
        EXPECT_EQ(page->Document()->Ftp,
                  (TFtpLogin{FtpTestServer::User, FtpTestServer::Password, server_->host(), QStringLiteral("/scripts"),
                             server_->port()}));
        EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("Gespeichert"));
        EXPECT_EQ(form_->StatusPanelText(3), QStringLiteral("Type: FTP"));
        // Opening leaves no Temp.bak behind.
        EXPECT_FALSE(QFile::exists(transit()));

        // The letter goes at the start of the text, which on the server means after any byte-order
        // mark: head, then "x", then body.
        page->SynEdit1->setCursorPosition(0, 0);
        page->InsertText(QStringLiteral("x"));
        EXPECT_EQ(page->State(), PageState::Modified);
        form_->action(QStringLiteral("Save_File"))->trigger();
        // Byte-for-byte equality shows the save kept the encoding, the mark and the line breaks of
        // each case.
        EXPECT_EQ(server_->read(QStringLiteral("scripts/") + name), c.head + "x" + c.body);
        EXPECT_EQ(page->State(), PageState::Saved);
        EXPECT_EQ(page->Caption(), name);
        EXPECT_EQ(form_->StatusPanelText(0), QStringLiteral("Gespeichert"));
        EXPECT_FALSE(part<QFrame>("StartPanel")->isVisible());
        EXPECT_FALSE(QFile::exists(transit()));
    }
    // One page for each of the three cases, none of them closed by the saves.
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 3);
    // No question or warning was asked at all; on failure the message lists the texts that were
    // shown.
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(redLines(dialog_->Log).isEmpty());

    // The same file again brings its page to the front.
    part<TMDITab>("MDITab1")->setCurrentIndex(2);
    // With the third tab selected, fetching s1.scp again must not add a fourth page, only bring
    // s1.scp's page to the front.
    download(QStringLiteral("/scripts"), QStringLiteral("s1.scp"));
    EXPECT_EQ(part<TMDITab>("MDITab1")->FormCount(), 3);
    EXPECT_EQ(form_->ActiveChild()->FileName(), QStringLiteral("s1.scp"));
}

TEST_F(FtpPagesTest, FoldedSectionsGoToTheServerUnfolded)
{
    // Two sections with a blank line between them, so there is a section to fold; the upload must
    // still hold every line, and the fold stays closed afterwards.
    const QByteArray text = "[ITEMDEF i_a]\r\nNAME=a\r\n\r\n[ITEMDEF i_b]\r\nNAME=b\r\n";
    server_->write(QStringLiteral("scripts/f.scp"), text);
    TEd_Child *page = download(QStringLiteral("/scripts"), QStringLiteral("f.scp"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->FoldAt(1));
    // Marked modified so the save really uploads instead of finding nothing to do.
    page->MarkModified();
    EXPECT_TRUE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(server_->read(QStringLiteral("scripts/f.scp")), text);
    EXPECT_EQ(page->FoldCount(), 1);
    EXPECT_EQ(page->State(), PageState::Saved);
}

TEST_F(FtpPagesTest, LocalPageUploadedUnderANewName)
{
    // A local file with a non-ASCII byte, which must arrive on the server unchanged.
    const QByteArray bytes = "[ITEMDEF i_c]\r\nNAME=K\xE4se\r\n";
    ASSERT_NE(form_->documents()->OpenPath(write(QStringLiteral("local.scp"), bytes)), nullptr);
    // The target folder has to exist on the server, since this test writes no file into it first.
    server_->mkdir(QStringLiteral("scripts"));
    QString preset;
    // Records what name the dialog offers when it opens, before the new name is typed in; the
    // local file's name is expected.
    QTimer::singleShot(0, dialog_, [&] {
        preset = dialog_->Dateiname->text();
        fetch(QStringLiteral("/scripts"), QStringLiteral("neu.scp"));
        dialog_->reject();
    });
    // After the upload the page becomes an FTP page under the new name and folder, as the checks
    // below show.
    form_->action(QStringLiteral("FTPSave"))->trigger();
    EXPECT_EQ(preset, QStringLiteral("local.scp"));
    EXPECT_EQ(server_->read(QStringLiteral("scripts/neu.scp")), bytes);
    TEd_Child *page = form_->ActiveChild();
    EXPECT_EQ(page->Origin(), PageOrigin::FTP);
    EXPECT_EQ(page->FileName(), QStringLiteral("neu.scp"));
    EXPECT_EQ(page->Document()->Ftp.Dir, QStringLiteral("/scripts"));
    EXPECT_EQ(page->Caption(), QStringLiteral("neu.scp"));
    EXPECT_EQ(form_->StatusPanelText(3), QStringLiteral("Type: FTP"));
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FtpPagesTest, FailedUploadKeepsThePageAndStopsQuitting)
{
    setUpSettings()->Close = false;
    server_->write(QStringLiteral("scripts/npc.scp"), "old");
    TEd_Child *page = ftpPage(QStringLiteral("npc.scp"), QStringLiteral("new text"));
    page->MarkModified();
    // The server goes away after the page is made, so the save fails when it tries to connect.
    server_->kill();

    // The save says it failed, and the page stays modified.
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_EQ(page->Caption(), QStringLiteral("npc.scp*"));
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, failedText(QStringLiteral("npc.scp")));
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Warning);
    EXPECT_EQ(redLines(dialog_->Log).size(), 1);
    EXPECT_FALSE(part<QFrame>("StartPanel")->isVisible());
    EXPECT_FALSE(QFile::exists(transit()));

    // Quitting with "Ja" for the page stops as "Abbrechen" would.
    dialogs_.answer(Dialogs::Yes);
    EXPECT_FALSE(form_->close());
    ASSERT_EQ(dialogs_.requests().size(), 3);
    EXPECT_EQ(dialogs_.requests()[1].text, QStringLiteral("npc.scp* speichern?"));
    EXPECT_EQ(dialogs_.requests()[2].text, failedText(QStringLiteral("npc.scp")));
    // Lets queued events run, so a close that had been put off would have happened before the page
    // count is checked.
    settle();
    ASSERT_EQ(form_->Pages().size(), 1);
    EXPECT_EQ(page->Text(), QStringLiteral("new text"));
    EXPECT_EQ(page->State(), PageState::Modified);

    // Closing the page alone keeps it too; "Nein" gives the text up.
    dialogs_.answer(Dialogs::Yes);
    // With Yes the same failing save runs and the page refuses to close; with No the text is given
    // up and the page goes.
    EXPECT_FALSE(page->close());
    settle();
    EXPECT_EQ(form_->Pages().size(), 1);
    dialogs_.answer(Dialogs::No);
    EXPECT_TRUE(page->close());
    settle();
    EXPECT_EQ(form_->Pages().size(), 0);
}

TEST_F(FtpPagesTest, WhileTheFileTravels)
{
    server_->write(QStringLiteral("scripts/big.scp"), "old");
    // 96 KiB of text, so the progress bar rises above 0 while the bytes are still on their way.
    const QString sent = QString(96 * 1024, QLatin1Char('a'));
    TEd_Child *page = ftpPage(QStringLiteral("big.scp"), sent);
    page->MarkModified();

    // Once bytes flow: the page takes typing but refuses to close, and the
    // window refuses to quit.
    bool tried = false, pageClosed = true, windowClosed = true;
    QString title, line;
    // The handler runs while Save is still working; tried makes it act only once, at the first
    // value above 0.
    const QMetaObject::Connection c = QObject::connect(part<QProgressBar>("PBar1"), &QProgressBar::valueChanged, [&](int v) {
        if (tried || v <= 0)
            return;
        tried = true;
        title = part<QLabel>("SText1")->text();
        line = part<QLabel>("Label3")->text();
        page->SynEdit1->setCursorPosition(0, 0);
        page->InsertText(QStringLiteral("typed "));
        // Both close attempts happen during the transfer and must be refused, while typing is
        // accepted.
        pageClosed = page->close();
        windowClosed = form_->close();
    });
    EXPECT_TRUE(TDocumentService::Save(*page->Document()));
    // Disconnected so later progress changes do not run a handler that points at this test's
    // locals.
    QObject::disconnect(c);
    ASSERT_TRUE(tried);
    EXPECT_EQ(title, QStringLiteral("Speichere auf FTP (%1)").arg(server_->host()));
    EXPECT_EQ(line, QStringLiteral("big.scp"));
    EXPECT_FALSE(pageClosed);
    EXPECT_FALSE(windowClosed);
    // The server has the text as it was when the save began; what was typed
    // meanwhile is still to be saved.
    EXPECT_EQ(server_->read(QStringLiteral("scripts/big.scp")), sent.toLatin1());
    EXPECT_EQ(page->Text(), QStringLiteral("typed ") + sent);
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_FALSE(part<QFrame>("StartPanel")->isVisible());
    settle();
    // After settle the page is still there, so a close refused mid-save is not carried out later.
    EXPECT_EQ(form_->Pages().size(), 1);
    EXPECT_TRUE(dialogs_.requests().isEmpty()) << dialogs_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FtpPagesTest, AbbrechenStopsTheSave)
{
    FtpTestServer::Options slow;
    // Server throttled to this value, and 4 MiB of text (4 << 20 characters), so the upload is
    // still running when Abbrechen is clicked.
    slow.throttle = 64 * 1024;
    startServer(slow);
    server_->write(QStringLiteral("scripts/big.scp"), "old");
    TEd_Child *page = ftpPage(QStringLiteral("big.scp"), QString(4 << 20, QLatin1Char('a')));
    page->MarkModified();
    const QMetaObject::Connection c = QObject::connect(part<QProgressBar>("PBar1"), &QProgressBar::valueChanged, [&](int v) {
        // Clicks only while Button1 is enabled, so the click lands during the transfer.
        if (v > 0 && part<QPushButton>("Button1")->isEnabled())
            part<QPushButton>("Button1")->click();
    });
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    QObject::disconnect(c);
    EXPECT_EQ(server_->read(QStringLiteral("scripts/big.scp")), QByteArray("old"));
    // The part that went up is removed again.
    EXPECT_FALSE(server_->exists(QStringLiteral("scripts/big.scp") + FtpSession::partSuffix()));
    EXPECT_EQ(page->State(), PageState::Modified);
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, failedText(QStringLiteral("big.scp")));
    EXPECT_FALSE(part<QFrame>("StartPanel")->isVisible());
    EXPECT_FALSE(QFile::exists(transit()));
}

// A modified FTP page of "scripts/npc.scp" on a hostile server that holds
// "old".
TEd_Child *FtpPagesTest::modifiedPageOn(FtpTestServer::Mode mode)
{
    // Starts the server before writing the file and making the page, since ftpPage takes the
    // address of the current server_.
    FtpTestServer::Options o;
    o.mode = mode;
    startServer(o);
    server_->write(QStringLiteral("scripts/npc.scp"), "old");
    TEd_Child *page = ftpPage(QStringLiteral("npc.scp"), QStringLiteral("new text"));
    page->MarkModified();
    return page;
}

// The save failed and nothing is lost: the server's file, no temporary file
// left, the page modified, one warning.
void FtpPagesTest::expectNothingLost(TEd_Child *page)
{
    // The server's file still holds "old" and the partial upload has been removed.
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), QByteArray("old"));
    EXPECT_FALSE(server_->exists(QStringLiteral("scripts/npc.scp") + FtpSession::partSuffix()));
    EXPECT_EQ(page->State(), PageState::Modified);
    EXPECT_EQ(page->Caption(), QStringLiteral("npc.scp*"));
    // The status panel must not claim the page was saved.
    EXPECT_NE(form_->StatusPanelText(0), QStringLiteral("Gespeichert"));
    // Exactly one request, so this check has to run before the test shows any other dialog.
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].text, failedText(QStringLiteral("npc.scp")));
    EXPECT_FALSE(part<QFrame>("StartPanel")->isVisible());
    EXPECT_FALSE(QFile::exists(transit()));
}

// Runs once more under a short ctest time-out (tests/CMakeLists.txt).
TEST_F(FtpPagesTest, AbbrechenStopsAStalledSave)
{
    setUpSettings()->Close = false;
    // In StallStor mode the upload stalls, and only Abbrechen can end the save.
    TEd_Child *page = modifiedPageOn(FtpTestServer::Mode::StallStor);
    bool clicked = false;
    // clicked makes sure Abbrechen is clicked once only, however often the value changes
    // afterwards.
    const QMetaObject::Connection c = QObject::connect(part<QProgressBar>("PBar1"), &QProgressBar::valueChanged, [&](int v) {
        if (!clicked && v > 0 && part<QPushButton>("Button1")->isEnabled()) {
            clicked = true;
            part<QPushButton>("Button1")->click();
        }
    });
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    QObject::disconnect(c);
    EXPECT_TRUE(clicked);
    expectNothingLost(page);
    // The window closes again ("Nein" gives the text up).
    dialogs_.answer(Dialogs::No);
    EXPECT_TRUE(form_->close());
}

TEST_F(FtpPagesTest, TruncatedSaveIsNoSave)
{
    TEd_Child *page = modifiedPageOn(FtpTestServer::Mode::ShortStor);
    EXPECT_FALSE(TDocumentService::Save(*page->Document()));
    expectNothingLost(page);
    // Beyond the common checks, exactly one red log line, which says the file did not arrive
    // whole.
    const QStringList red = redLines(dialog_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].contains(QStringLiteral("kam nicht vollständig an"))) << red[0].toStdString();
}

// A server that refuses the temporary name and drops the upload midway:
// where it allows renaming, its old file comes back; where it does not,
// the warning says plainly that the server's file may now be incomplete.
// The page stays modified either way.
TEST_F(FtpPagesTest, SaveThatBreaksOnTheRealNameKeepsOrNamesTheServersFile)
{
    struct Case {
        const char *title;
        QString perm;
        bool damaged;
    };
    // The two permission strings differ only in the letter 'f'; the case titles tie its presence
    // to renaming being allowed.
    const Case cases[] = {
        {"renaming allowed", QStringLiteral("elradfmwMT"), false},
        {"no renaming", QStringLiteral("elradmwMT"), true},
    };
    QString text;
    // Numbered lines up to at least 300000 characters, far past the 65536 bytes after which the
    // server drops the upload.
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("COLOR=%1\r\n").arg(i);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        FtpTestServer::Options o;
        o.perm = c.perm;
        // The server refuses the temporary name, so the upload has to go to the real name, where a
        // drop leaves a cut-off file.
        o.refusePart = true;
        o.dropAfter = 65536;
        startServer(o);
        server_->write(QStringLiteral("scripts/npc.scp"), "the old text");
        // dialogs_ keeps its requests from one case to the next, so counts are taken relative to
        // this value.
        const qsizetype before = dialogs_.requests().size();
        TEd_Child *page = ftpPage(QStringLiteral("npc.scp"), text);
        page->MarkModified();

        EXPECT_FALSE(TDocumentService::Save(*page->Document()));
        EXPECT_EQ(page->State(), PageState::Modified);
        EXPECT_EQ(page->Caption(), QStringLiteral("npc.scp*"));
        const QByteArray stored = server_->read(QStringLiteral("scripts/npc.scp"));
        ASSERT_EQ(dialogs_.requests().size(), before + 1);
        const Dialogs::Request &warning = dialogs_.requests()[before];
        EXPECT_EQ(warning.kind, Dialogs::Kind::Warning);
        // Without renaming, the server's file holds part of the new text, and the warning adds a
        // second sentence saying so.
        if (c.damaged) {
            EXPECT_GT(stored.size(), 0);
            EXPECT_LT(stored.size(), text.size());
            EXPECT_EQ(warning.text.toStdString(),
                      (failedText(QStringLiteral("npc.scp"))
                       + QStringLiteral("\nDie Datei \"npc.scp\" auf dem Server ist jetzt möglicherweise unvollständig."))
                          .toStdString());
        } else {
            // With renaming allowed, the old contents are back in place and the warning is the
            // plain one.
            EXPECT_TRUE(stored == "the old text") << stored.size();
            EXPECT_EQ(warning.text.toStdString(), failedText(QStringLiteral("npc.scp")).toStdString());
        }
        // No partial or other leftover file remains in the folder.
        EXPECT_EQ(QDir(server_->path(QStringLiteral("scripts"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("npc.scp")});
        // The next save that fails before any transfer says nothing of it.
        server_->kill();
        EXPECT_FALSE(TDocumentService::Save(*page->Document()));
        ASSERT_EQ(dialogs_.requests().size(), before + 2);
        EXPECT_EQ(dialogs_.requests().last().text.toStdString(), failedText(QStringLiteral("npc.scp")).toStdString());
        // No lets the page close without saving, and settle finishes the close before the next
        // case starts its own server.
        dialogs_.answer(Dialogs::No);
        page->close();
        settle();
    }
}
