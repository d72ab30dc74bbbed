// The FTP dialog, driven through its widgets against a real server.

#include "FtpFormFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The file is opened read-write because setFileTime needs an open file. A failed ASSERT here
// returns only from this helper, not from the calling test.
void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// Settings are loaded when the dialog is shown and written back when it closes. The test changes
// the record while the form is hidden, shows the form and checks the widgets, then edits the
// widgets and cancels. TransferType 1 selects the ASCII button, and choosing binary saves 0.
// ShowLog false hides the log and SpeedButton1 and shows SpeedButton2; clicking SpeedButton2 shows
// the log again, which is saved as ShowLog true.
TEST_F(FtpFormTest, SettingsComeInOnShowAndGoBackOnClose)
{
    // Hidden first so that the following show is a fresh one that reads the changed settings.
    form_->hide();
    setUpSettings()->FTP.Host = QStringLiteral("ftp.example.org");
    setUpSettings()->FTP.User = QStringLiteral("gm");
    setUpSettings()->FTP.Pass = QStringLiteral("pw");
    setUpSettings()->FTP.Port = 2121;
    setUpSettings()->FTP.AutoClose = true;
    setUpSettings()->FTP.ShowLog = false;
    setUpSettings()->FTP.TransferType = 1;
    setUpSettings()->FTP.OpenDir = QStringLiteral("/scripts");
    form_->show();
    EXPECT_EQ(form_->Host->text(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(form_->Username->text(), QStringLiteral("gm"));
    EXPECT_EQ(form_->Passwort->text(), QStringLiteral("pw"));
    EXPECT_EQ(form_->Port->value(), 2121);
    EXPECT_TRUE(form_->AutoClose->isChecked());
    EXPECT_TRUE(form_->Log->isHidden());
    EXPECT_TRUE(form_->SpeedButton1->isHidden());
    EXPECT_FALSE(form_->SpeedButton2->isHidden());
    EXPECT_TRUE(form_->Radio_Asc->isChecked());
    EXPECT_EQ(form_->StartDir->text(), QStringLiteral("/scripts"));
    EXPECT_EQ(form_->Tag, 0);
    // Not connected: login editable, transfer not.
    EXPECT_TRUE(form_->Connect->isEnabled());
    EXPECT_FALSE(form_->DisConnect->isEnabled());
    EXPECT_FALSE(form_->GOButton->isEnabled());
    // Without GOButtonTag set, the dialog is in download mode and the button caption is "Öffnen".
    EXPECT_EQ(form_->GOButton->text(), QStringLiteral("Öffnen"));

    form_->Host->setText(QStringLiteral("other.example.org"));
    form_->Port->setValue(21);
    form_->AutoClose->setChecked(false);
    form_->SpeedButton2->click();
    form_->Radio_Bin->setChecked(true);
    form_->StartDir->setText(QStringLiteral("/x"));
    // Cancel still writes the widget values back to the settings, as the checks after it show.
    form_->CancelButton->click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(settings().FTP.Host, QStringLiteral("other.example.org"));
    EXPECT_EQ(settings().FTP.Port, 21);
    EXPECT_FALSE(settings().FTP.AutoClose);
    EXPECT_TRUE(settings().FTP.ShowLog);
    EXPECT_EQ(settings().FTP.TransferType, 0);
    EXPECT_EQ(settings().FTP.OpenDir, QStringLiteral("/x"));
}

// In the listing, folders come first, shown in capitals inside brackets with "Ordner" as their
// size. Files follow, sorted without regard to case (alpha, npc, Zeta). Dates are the UTC day of
// last modification.
TEST_F(FtpFormTest, ListsFoldersFirstWithSizesAndDatesAndEntersByRealName)
{
    server_->mkdir(QStringLiteral("scripts"));
    server_->write(QStringLiteral("scripts/inner.scp"), "i");
    server_->write(QStringLiteral("npc.scp"), QByteArray(1536, 'x'));
    setModified(server_->path(QStringLiteral("npc.scp")), QDateTime(QDate(2004, 3, 5), QTime(12, 0), Qt::UTC));
    server_->write(QStringLiteral("Zeta.scp"), "z");
    server_->write(QStringLiteral("alpha.txt"), "a");
    // These symbolic links, to a file and to a folder, are made on the server side; the expected
    // columns below leave both out.
    QFile::link(server_->path(QStringLiteral("npc.scp")), server_->path(QStringLiteral("link.scp")));
    QFile::link(server_->path(QStringLiteral("scripts")), server_->path(QStringLiteral("linkdir")));

    connectForm();
    EXPECT_EQ(form_->StartDir->text(), QStringLiteral("/"));
    EXPECT_EQ(column(0), (QStringList{" <SCRIPTS>", "alpha.txt", "npc.scp", "Zeta.scp"}));
    EXPECT_EQ(column(1), (QStringList{"Ordner", "1", "1536", "1"}));
    // Today's date is taken from a file written moments ago rather than from the clock, in the
    // same form the dialog writes it.
    const QString today = QFileInfo(server_->path(QStringLiteral("alpha.txt"))).lastModified().toUTC().date().toString(
        QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(column(2), (QStringList{"", today, "2004-03-05", today}));
    EXPECT_FALSE(form_->Connect->isEnabled());
    EXPECT_TRUE(form_->DisConnect->isEnabled());
    EXPECT_TRUE(form_->GOButton->isEnabled());
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
    // The greeting in teal after an empty line.
    const auto lines = logLines(form_->Log);
    int greet = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].first == QStringLiteral("Pendrake test server ready."))
            greet = i;
    }
    // Requiring greet > 0 also makes lines[greet - 1] a valid index.
    ASSERT_GT(greet, 0);
    EXPECT_EQ(lines[greet].second, QColor(0, 128, 128));
    EXPECT_TRUE(lines[greet - 1].first.isEmpty());
    // The first log line is a command echo, in blue and prefixed with ">> ".
    EXPECT_EQ(lines[0].second, QColor(0, 0, 255));
    EXPECT_TRUE(lines[0].first.startsWith(QStringLiteral(">> ")));

    // Shown in capitals, entered by its real (lower-case) name.
    doubleClick(QStringLiteral(" <SCRIPTS>"));
    EXPECT_EQ(form_->StartDir->text(), QStringLiteral("/scripts"));
    EXPECT_EQ(column(0), (QStringList{" <..>", "inner.scp"}));
    EXPECT_EQ(column(1), (QStringList{"Parent", "1"}));
    doubleClick(QStringLiteral(" <..>"));
    EXPECT_EQ(form_->StartDir->text(), QStringLiteral("/"));
    // Enter in the folder field goes there.
    form_->StartDir->setText(QStringLiteral("scripts"));
    // StartDirKeyUp stands for Enter in the folder field; a relative name is made absolute, so
    // "scripts" becomes "/scripts".
    form_->StartDirKeyUp();
    EXPECT_EQ(form_->StartDir->text(), QStringLiteral("/scripts"));
    EXPECT_TRUE(redLines(form_->Log).isEmpty());

    form_->DisConnect->click();
    EXPECT_EQ(form_->ListView1->rowCount(), 0);
    EXPECT_TRUE(form_->Connect->isEnabled());
    EXPECT_FALSE(form_->GOButton->isEnabled());
}

// A download opens a page through the host, carrying the file's origin and its raw bytes; every
// byte from 0x80 to 0xFF is included to show the content is not altered. Asking again for the same
// host, port, folder and name activates the page that is already open. The transit file is gone
// after each download.
TEST_F(FtpFormTest, DownloadOpensAPageOncePerServerFolderAndName)
{
    QByteArray bytes = "[npc]\r\nname=H\xe4ndler\r\n";
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes.append(char(c));
    bytes += "\r\nend";
    server_->write(QStringLiteral("scripts/npc.scp"), bytes);
    server_->write(QStringLiteral("other/npc.scp"), "other");
    server_->write(QStringLiteral("other/b.scp"), "b");
    connectForm();
    doubleClick(QStringLiteral(" <SCRIPTS>"));
    select(QStringLiteral("npc.scp"));
    form_->ListView1Click();
    EXPECT_EQ(form_->Dateiname->text(), QStringLiteral("npc.scp"));
    // Text typed into the folder field without Enter is not where the file is.
    form_->StartDir->setText(QStringLiteral("/elsewhere"));
    form_->ListView1DblClick();
    ASSERT_EQ(host_.pages.size(), 1);
    const FtpPageOrigin &o = host_.pages[0].first;
    EXPECT_EQ(o.host, server_->host());
    EXPECT_EQ(o.port, server_->port());
    EXPECT_EQ(o.user, FtpTestServer::User);
    EXPECT_EQ(o.password, FtpTestServer::Password);
    // The origin's folder comes from the listing the file was picked in, so the unconfirmed text
    // in the folder field must not reach o.dir.
    EXPECT_EQ(o.dir, QStringLiteral("/scripts"));
    EXPECT_EQ(o.name, QStringLiteral("npc.scp"));
    // The page must equal the server's bytes exactly, with no change to line ends or encoding.
    EXPECT_EQ(host_.pages[0].second, bytes);
    EXPECT_FALSE(QFile::exists(transit()));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(form_->AbortButton->isVisible());
    EXPECT_TRUE(form_->ListView1->isEnabled());
    // The speed and time labels are reset once the transfer has finished.
    EXPECT_EQ(form_->Label4->text(), QStringLiteral("0.00 KB/s"));
    EXPECT_EQ(form_->Label6->text(), QStringLiteral("00:00:00"));

    // Already open: brought to the front, not loaded again.
    form_->GOButton->click();
    EXPECT_EQ(host_.pages.size(), 1);
    EXPECT_EQ(host_.activated, 1);

    // The same name in another folder is another file.
    form_->StartDir->setText(QStringLiteral("/other"));
    form_->StartDirKeyUp();
    select(QStringLiteral("npc.scp"));
    form_->ListView1Click();
    form_->GOButton->click();
    ASSERT_EQ(host_.pages.size(), 2);
    EXPECT_EQ(host_.pages[1].first.dir, QStringLiteral("/other"));
    EXPECT_EQ(host_.pages[1].second, QByteArray("other"));

    // With AutoClose the dialog closes after opening a page.
    form_->AutoClose->setChecked(true);
    select(QStringLiteral("b.scp"));
    form_->ListView1Click();
    form_->GOButton->click();
    EXPECT_EQ(host_.pages.size(), 3);
    EXPECT_FALSE(form_->isVisible());
    // Closing through AutoClose also disconnects, and the AutoClose setting is saved on close.
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_TRUE(settings().FTP.AutoClose);
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
}

// For a missing file, the server's 550 reply is logged in red and no box is shown. The connection
// stays up and every control is enabled again.
TEST_F(FtpFormTest, FailedDownloadIsOneRedLineAndNoPage)
{
    connectForm();
    form_->Dateiname->setText(QStringLiteral("missing.scp"));
    form_->GOButton->click();
    const QStringList red = redLines(form_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].startsWith(QStringLiteral("550"))) << red[0].toStdString();
    EXPECT_TRUE(host_.pages.isEmpty());
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(transit()));
    EXPECT_TRUE(form_->IdFTP1.isConnected());
    EXPECT_FALSE(form_->AbortButton->isVisible());
    for (QWidget *w : {static_cast<QWidget *>(form_->ListView1), static_cast<QWidget *>(form_->GOButton),
                       static_cast<QWidget *>(form_->CancelButton), static_cast<QWidget *>(form_->Dateiname),
                       static_cast<QWidget *>(form_->StartDir), static_cast<QWidget *>(form_->DisConnect)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// Setting GOButtonTag to 1 puts the dialog in upload mode. The bytes to send come from the transit
// file Temp.bak in the host's program folder, which the test writes itself. The upload goes to the
// current folder under the typed name, reports its origin to the host and refreshes the status
// bar.
TEST_F(FtpFormTest, UploadFromTheDialog)
{
    server_->write(QStringLiteral("scripts/npc.scp"), "on the server");
    const QByteArray bytes = "[npc]\r\nneu\r\n\xe4\xf6\xfc";
    form_->GOButtonTag = 1;
    connectForm();
    EXPECT_EQ(form_->GOButton->text(), QStringLiteral("Speichern als.."));
    doubleClick(QStringLiteral(" <SCRIPTS>"));
    // In upload mode a double-click on a file only takes its name.
    doubleClick(QStringLiteral("npc.scp"));
    EXPECT_EQ(form_->Dateiname->text(), QStringLiteral("npc.scp"));
    EXPECT_EQ(count(QStringLiteral("RETR")), 0);
    EXPECT_TRUE(host_.pages.isEmpty());

    QFile f(transit());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    form_->Dateiname->setText(QStringLiteral("neu.scp"));
    form_->GOButton->click();
    EXPECT_EQ(server_->read(QStringLiteral("scripts/neu.scp")), bytes);
    ASSERT_EQ(host_.uploaded.size(), 1);
    EXPECT_EQ(host_.uploaded[0].dir, QStringLiteral("/scripts"));
    EXPECT_EQ(host_.uploaded[0].name, QStringLiteral("neu.scp"));
    EXPECT_EQ(host_.uploaded[0].host, server_->host());
    EXPECT_GE(host_.statusRefreshes, 1);
    EXPECT_TRUE(column(0).contains(QStringLiteral("neu.scp")));
    // No name carrying partSuffix may remain in the listing after the upload.
    EXPECT_FALSE(column(0).contains(QStringLiteral("neu.scp") + FtpSession::partSuffix()));
    // The file whose name was only picked by double-click is left untouched.
    EXPECT_EQ(server_->read(QStringLiteral("scripts/npc.scp")), QByteArray("on the server"));
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
}

// An upload from the dialog that breaks on a server where nothing can keep
// the old file: the log and a box (the log may close with the dialog) say
// that the server's file may now be incomplete; the page counts as not
// uploaded.
TEST_F(FtpFormTest, UploadThatCostsTheServersFileSaysSoInABox)
{
    FtpTestServer::Options o;
    o.perm = QStringLiteral("elradmwMT");   // no renaming
    o.refusePart = true;
    o.dropAfter = 65536;
    startServer(o);
    fillLogin(*server_);
    server_->write(QStringLiteral("npc.scp"), "on the server");
    form_->GOButtonTag = 1;
    connectForm();
    QFile f(transit());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 1 MiB, so the drop after 64 KiB comes well before the end of the upload.
    f.write(QByteArray(1 << 20, 'n'));
    f.close();
    form_->Dateiname->setText(QStringLiteral("npc.scp"));
    form_->GOButton->click();
    const QString damage = QStringLiteral("Die Datei \"npc.scp\" auf dem Server ist jetzt möglicherweise unvollständig.");
    EXPECT_TRUE(host_.uploaded.isEmpty());
    ASSERT_EQ(dialogs_.requests().size(), 1);
    EXPECT_EQ(dialogs_.requests()[0].kind, Dialogs::Kind::Warning);
    // The box text is the failure line with the host filled in, followed by the damage sentence on
    // its own line; the single red log line ends with that same sentence.
    EXPECT_EQ(dialogs_.requests()[0].text,
              QStringLiteral("Die Datei \"npc.scp\" konnt nicht auf \"%1\" übertragen werden.\n").arg(server_->host()) + damage);
    const QStringList red = redLines(form_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].endsWith(damage)) << red[0].toStdString();
}

// FTPSaveExecute returns only after the dialog closes, so the checks run inside it. A zero-delay
// timer fires once the dialog's event loop is running; it reads the name, the caption and the
// transit file, then rejects the dialog so the call can return.
TEST_F(FtpFormTest, SaveCommandPreparesTheTransitFile)
{
    form_->hide();
    host_.pageBytes = "text\r\n";
    // Only the file name part, local.scp, is offered as the upload name.
    host_.pageFileName = QStringLiteral("/home/gm/scripts/local.scp");
    QString name, caption;
    QByteArray written;
    QTimer::singleShot(0, form_.get(), [&] {
        name = form_->Dateiname->text();
        caption = form_->GOButton->text();
        QFile f(transit());
        if (f.open(QIODevice::ReadOnly))
            written = f.readAll();
        form_->reject();
    });
    form_->FTPSaveExecute();
    EXPECT_EQ(name, QStringLiteral("local.scp"));
    EXPECT_EQ(caption, QStringLiteral("Speichern als.."));
    EXPECT_EQ(written, QByteArray("text\r\n"));

    // A page whose text cannot be had opens no dialog.
    host_.havePage = false;
    // If the call opens no dialog it returns straight away, and shown is still false when it is
    // checked.
    bool shown = false;
    QTimer::singleShot(0, form_.get(), [&] {
        shown = form_->isVisible();
        form_->reject();
    });
    form_->FTPSaveExecute();
    EXPECT_FALSE(shown);
}

// Each answer is queued before the menu action is triggered. No and Cancel must leave the file in
// place and only Yes deletes it. The box offers Yes and No, and exactly one DELE reaches the
// server over the three tries.
TEST_F(FtpFormTest, DeleteOnlyOnAnExplicitYes)
{
    struct Case {
        unsigned answer;
        bool deleted;
    };
    const Case cases[] = {{Dialogs::No, false}, {Dialogs::Cancel, false}, {Dialogs::Yes, true}};
    server_->write(QStringLiteral("npc.scp"), "x");
    connectForm();
    for (const Case &c : cases) {
        // Names the answer in failure messages, since all three cases run inside one test.
        SCOPED_TRACE(c.answer);
        dialogs_.answer(c.answer);
        const int asked = int(dialogs_.requests().size());
        select(QStringLiteral("npc.scp"));
        form_->DateiLschen1->trigger();
        ASSERT_EQ(dialogs_.requests().size(), asked + 1);
        const Dialogs::Request &q = dialogs_.requests().last();
        EXPECT_EQ(q.text, QStringLiteral("Die Datei \"npc.scp\" wirklich vom FTP löschen?"));
        EXPECT_EQ(q.kind, Dialogs::Kind::Confirmation);
        EXPECT_EQ(q.buttons, unsigned(Dialogs::Yes | Dialogs::No));
        EXPECT_EQ(server_->exists(QStringLiteral("npc.scp")), !c.deleted);
    }
    EXPECT_FALSE(column(0).contains(QStringLiteral("npc.scp")));
    EXPECT_EQ(count(QStringLiteral("DELE")), 1);
}

// Renaming asks for the new name with the old one filled in. Nothing is sent for the same name in
// other letters, for a cancelled box, or for a name with a forbidden character, which gets an
// error box instead. A name containing a line break is refused with one red line before anything
// is sent, so the DELE inside it never runs.
TEST_F(FtpFormTest, RenameChecksTheNewName)
{
    server_->write(QStringLiteral("npc.scp"), "npc");
    server_->write(QStringLiteral("other.scp"), "keep me");
    connectForm();

    dialogs_.answerText(QStringLiteral("neu.scp"), Dialogs::Ok);
    select(QStringLiteral("npc.scp"));
    form_->DateiUmbennen1->trigger();
    const Dialogs::Request &q = dialogs_.requests().last();
    EXPECT_EQ(q.type, Dialogs::Request::Input);
    EXPECT_EQ(q.title, QStringLiteral("Datei umbennenen"));
    EXPECT_EQ(q.text, QStringLiteral("Neuen Namen eingeben"));
    EXPECT_EQ(q.value, QStringLiteral("npc.scp"));
    EXPECT_EQ(server_->read(QStringLiteral("neu.scp")), QByteArray("npc"));
    EXPECT_FALSE(server_->exists(QStringLiteral("npc.scp")));
    EXPECT_TRUE(column(0).contains(QStringLiteral("neu.scp")));

    // The same name in other letters, a cancelled box: nothing is sent.
    dialogs_.answerText(QStringLiteral("NEU.SCP"), Dialogs::Ok);
    select(QStringLiteral("neu.scp"));
    form_->DateiUmbennen1->trigger();
    dialogs_.answerText(QStringLiteral("x.scp"), Dialogs::Cancel);
    form_->DateiUmbennen1->trigger();
    // One RNFR in total, from the first rename, which succeeded.
    EXPECT_EQ(count(QStringLiteral("RNFR")), 1);

    // A name the file-name test refuses.
    dialogs_.answerText(QStringLiteral("a:b.scp"), Dialogs::Ok);
    form_->DateiUmbennen1->trigger();
    const Dialogs::Request &e = dialogs_.requests().last();
    EXPECT_EQ(e.type, Dialogs::Request::Message);
    EXPECT_EQ(e.kind, Dialogs::Kind::Error);
    EXPECT_EQ(e.buttons, unsigned(Dialogs::Cancel));
    EXPECT_EQ(e.text, QStringLiteral("Die Datei konnte nicht umbenannt werden\n"
                                     "Der neue Dateiname enthält min. ein nicht erlaubtes Zeichen\n"
                                     "Nicht erlaubt Zeichen sind \\ / : * ? \" < > |"));
    EXPECT_EQ(count(QStringLiteral("RNFR")), 1);

    // A name that would carry a second command: one red line, nothing sent.
    dialogs_.answerText(QStringLiteral("x\r\nDELE other.scp"), Dialogs::Ok);
    form_->DateiUmbennen1->trigger();
    const QStringList red = redLines(form_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].contains(QStringLiteral("DELE other.scp")));
    EXPECT_EQ(server_->read(QStringLiteral("other.scp")), QByteArray("keep me"));
    EXPECT_TRUE(server_->exists(QStringLiteral("neu.scp")));
    EXPECT_EQ(count(QStringLiteral("DELE")), 0);
    EXPECT_EQ(count(QStringLiteral("RNFR")), 1);
}

// The test answers "neuer ordner", which matches the offered "Neuer Ordner" apart from case, and
// still no MKD is sent. A name with a forbidden character gets an error box with only a Cancel
// button.
TEST_F(FtpFormTest, CreateAndRemoveFolders)
{
    server_->write(QStringLiteral("npc.scp"), "x");
    connectForm();
    select(QStringLiteral("npc.scp"));
    // The default name and a refused name create nothing.
    dialogs_.answerText(QStringLiteral("neuer ordner"), Dialogs::Ok);
    form_->Ordneranlegen1->trigger();
    const Dialogs::Request &q = dialogs_.requests().last();
    EXPECT_EQ(q.title, QStringLiteral("Ornder anlegen"));
    EXPECT_EQ(q.text, QStringLiteral("Namen für neuen Ornder eingebe"));
    EXPECT_EQ(q.value, QStringLiteral("Neuer Ordner"));
    dialogs_.answerText(QStringLiteral("a*b"), Dialogs::Ok);
    form_->Ordneranlegen1->trigger();
    EXPECT_EQ(dialogs_.requests().last().text,
              QStringLiteral("Es konnte kein neuer Ordner angelegt werden,\n"
                             "da der eingegebene Ordnername min. ein nicht erlaubtes Zeichen enthält.\n"
                             "Nicht erlaubt Zeichen sind \\ / : * ? \" < > "));
    EXPECT_EQ(dialogs_.requests().last().buttons, unsigned(Dialogs::Cancel));
    EXPECT_EQ(count(QStringLiteral("MKD")), 0);

    dialogs_.answerText(QStringLiteral("Skripte"), Dialogs::Ok);
    form_->Ordneranlegen1->trigger();
    EXPECT_TRUE(QFileInfo(server_->path(QStringLiteral("Skripte"))).isDir());
    // The new folder is listed first, in capitals.
    EXPECT_EQ(column(0).first(), QStringLiteral(" <SKRIPTE>"));

    // Removed by its real name, only on Yes.
    select(QStringLiteral(" <SKRIPTE>"));
    dialogs_.answer(Dialogs::No);
    form_->OrdnerLschen1->trigger();
    EXPECT_EQ(dialogs_.requests().last().text, QStringLiteral("Den Ordner \"Skripte\" samt Inhalt wirklich löschen?"));
    EXPECT_TRUE(server_->exists(QStringLiteral("Skripte")));
    select(QStringLiteral(" <SKRIPTE>"));
    dialogs_.answer(Dialogs::Yes);
    form_->OrdnerLschen1->trigger();
    EXPECT_FALSE(server_->exists(QStringLiteral("Skripte")));
    EXPECT_FALSE(column(0).contains(QStringLiteral(" <SKRIPTE>")));
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
}

// The popup's items follow the selection. With nothing selected, all four are disabled. A selected
// file enables delete, rename and new folder. A selected folder enables new folder and folder
// delete. Emitting aboutToShow stands in for opening the menu.
TEST_F(FtpFormTest, PopupFollowsTheSelection)
{
    server_->mkdir(QStringLiteral("scripts"));
    server_->write(QStringLiteral("npc.scp"), "x");
    connectForm();
    struct Case {
        QString caption;  // empty: nothing selected
        bool del, ren, mk, rm;
    };
    const Case cases[] = {
        {QString(), false, false, false, false},
        {QStringLiteral("npc.scp"), true, true, true, false},
        {QStringLiteral(" <SCRIPTS>"), false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Cleared in each round so that the previous case's selection does not carry over.
        form_->ListView1->clearSelection();
        if (!c.caption.isEmpty())
            select(c.caption);
        emit form_->FTPPopup->aboutToShow();
        EXPECT_EQ(form_->DateiLschen1->isEnabled(), c.del);
        EXPECT_EQ(form_->DateiUmbennen1->isEnabled(), c.ren);
        EXPECT_EQ(form_->Ordneranlegen1->isEnabled(), c.mk);
        EXPECT_EQ(form_->OrdnerLschen1->isEnabled(), c.rm);
    }
}

// A refused login gives exactly one red line starting with the server's 530 reply and shows no
// box. The login stays editable, the list stays empty, and the typed password is never written to
// the log.
TEST_F(FtpFormTest, WrongPasswordIsOneRedLineWithTheServersText)
{
    form_->Passwort->setText(QStringLiteral("wrong-pw"));
    form_->Connect->click();
    const QStringList red = redLines(form_->Log);
    ASSERT_EQ(red.size(), 1);
    EXPECT_TRUE(red[0].startsWith(QStringLiteral("530 "))) << red[0].toStdString();
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_TRUE(form_->Connect->isEnabled());
    EXPECT_FALSE(form_->GOButton->isEnabled());
    EXPECT_FALSE(form_->Log->toPlainText().contains(QStringLiteral("wrong-pw")));
    EXPECT_EQ(form_->ListView1->rowCount(), 0);
}

// A refused connection also gives exactly one red line and no box, and leaves Connect usable.
TEST_F(FtpFormTest, ClosedPortIsOneRedLine)
{
    form_->Port->setValue(closedPort());
    form_->Connect->click();
    EXPECT_EQ(redLines(form_->Log).size(), 1);
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_TRUE(form_->Connect->isEnabled());
}

// At 64 KiB/s, a 4 MiB file would take about 64 s (4 194 304 / 65 536). The hook on the worker's
// progress signal clicks abort at the first bytes, so the whole GO click must return within 4 s.
TEST_F(FtpFormTest, AbortingAThrottledDownloadClosesTheDialog)
{
    FtpTestServer::Options o;
    o.throttle = 64 * 1024;
    startServer(o);
    // Hidden and shown again so that the dialog picks up the new server's settings.
    form_->hide();
    form_->show();
    fillLogin(*server_);
    server_->write(QStringLiteral("big.scp"), QByteArray(4 << 20, 'b'));
    connectForm();
    form_->Dateiname->setText(QStringLiteral("big.scp"));
    bool aborted = false;
    bool lockedWhileRunning = false;
    // Runs inside the transfer. On the first call with done > 0 it checks that the controls are
    // locked, then sends every command; only the abort is expected to take effect.
    QObject::connect(&form_->IdAntiFreeze1, &FtpWorker::work, form_.get(), [&](qint64 done) {
        if (aborted || done <= 0)
            return;
        aborted = true;
        lockedWhileRunning = !form_->ListView1->isEnabled() && !form_->GOButton->isEnabled()
                             && form_->AbortButton->isVisible() && form_->AbortButton->text() == "Download abbrechen";
        EXPECT_GT(form_->ProgressBar1->value(), 0);
        EXPECT_EQ(form_->ProgressBar1->maximum(), 4 << 20);
        // Commands while the transfer runs are ignored.
        form_->GOButtonClick();
        form_->DisConnectClick();
        form_->ListView1DblClick();
        form_->AbortButton->click();
    });
    QElapsedTimer t;
    t.start();
    form_->GOButton->click();
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_LT(t.elapsed(), 4000);
    // Aborting a download closes the dialog and disconnects; the close can come through the event
    // loop, which waitFor keeps running.
    EXPECT_TRUE(waitFor([&] { return !form_->isVisible(); }));
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_TRUE(host_.pages.isEmpty());
    EXPECT_FALSE(QFile::exists(transit()));
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
    // Exactly one RETR, so the GO click and the double-click made during the transfer started no
    // second download.
    EXPECT_EQ(count(QStringLiteral("RETR")), 1);
}

// The server accepts the connection but never answers. Cancel, clicked 300 ms into the connect,
// must end it within 5 s without a red line; the log gets ">> Abgebrochen." instead.
TEST_F(FtpFormTest, CancelStopsAConnectToASilentServer)
{
    FtpTestServer::Options o;
    o.stall = true;
    startServer(o);
    fillLogin(*server_);
    QTimer::singleShot(300, form_.get(), [&] { form_->CancelButton->click(); });
    QElapsedTimer t;
    t.start();
    form_->Connect->click();
    EXPECT_TRUE(waitFor([&] { return !form_->isVisible(); }));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
    EXPECT_TRUE(form_->Log->toPlainText().contains(QStringLiteral(">> Abgebrochen.")));
}

// SpeedText prints two decimals. RemainingText splits seconds into hours, minutes and seconds,
// each right-aligned to width two with blanks: 3725 = 1·3600 + 2·60 + 5 gives " 1: 2: 5". Negative
// values show as zero.
TEST(FtpFormTexts, SpeedAndRemainingTime)
{
    EXPECT_EQ(TFTPForm::SpeedText(0), QStringLiteral("0.00 KB/s"));
    EXPECT_EQ(TFTPForm::SpeedText(1234.567), QStringLiteral("1234.57 KB/s"));
    EXPECT_EQ(TFTPForm::RemainingText(3725), QStringLiteral(" 1: 2: 5"));
    EXPECT_EQ(TFTPForm::RemainingText(0), QStringLiteral(" 0: 0: 0"));
    EXPECT_EQ(TFTPForm::RemainingText(36000 + 59 * 60 + 59), QStringLiteral("10:59:59"));
    EXPECT_EQ(TFTPForm::RemainingText(-5), QStringLiteral(" 0: 0: 0"));
}

// sameFile compares host, port, folder and name, with the name compared case-sensitively; user and
// password play no part.
TEST(FtpPageOrigin, SameFileIgnoresTheLogin)
{
    const FtpPageOrigin a{"h", 21, "u", "p", "/s", "n.scp"};
    struct Case {
        FtpPageOrigin b;
        bool same;
    };
    const Case cases[] = {
        {{"h", 21, "other", "pw", "/s", "n.scp"}, true},
        {{"h2", 21, "u", "p", "/s", "n.scp"}, false},
        {{"h", 2121, "u", "p", "/s", "n.scp"}, false},
        {{"h", 21, "u", "p", "/t", "n.scp"}, false},
        {{"h", 21, "u", "p", "/s", "N.scp"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(a.sameFile(c.b), c.same);
}

// A carriage return in a name is shown as the two characters "\r", and folders still appear in
// capitals. The file is drawn in red with the refusal text as its tooltip. "cr", a real file whose
// name is the start of the marked name, has no tooltip.
TEST_F(FtpFormTest, NameWithALineBreakIsMarkedAndRefused)
{
    const QString cr = QStringLiteral("cr\rinside.scp");
    server_->write(cr, "inside");
    server_->write(QStringLiteral("cr"), "another file");
    server_->mkdir(QStringLiteral("dir\rx"));
    connectForm();
    EXPECT_EQ(column(0), (QStringList{QStringLiteral(" <DIR\\RX>"), QStringLiteral("cr"), QStringLiteral("cr\\rinside.scp")}));
    const int row = int(column(0).indexOf(QStringLiteral("cr\\rinside.scp")));
    const QTableWidgetItem *item = form_->ListView1->item(row, 0);
    EXPECT_EQ(item->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(item->toolTip(), FtpSession::refusal(cr));
    EXPECT_EQ(form_->ListView1->item(int(column(0).indexOf(QStringLiteral("cr"))), 0)->toolTip(), QString());

    // Opening it, by double-click or by the button, deleting and renaming
    // it: each one red line, and the server hears nothing of it.
    const int before = int(server_->commands().size());
    // Commands logged before this point belong to the connect and listing; every later command is
    // checked below.
    doubleClick(QStringLiteral("cr\\rinside.scp"));
    form_->GOButton->click();
    select(QStringLiteral("cr\\rinside.scp"));
    form_->DateiLschen1->trigger();
    form_->DateiUmbennen1->trigger();
    doubleClick(QStringLiteral(" <DIR\\RX>"));
    const QStringList red = redLines(form_->Log);
    // Four refusals for the file (double-click, button, delete, rename) and one for the folder.
    ASSERT_EQ(red.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(red[i], FtpSession::refusal(cr));
    EXPECT_EQ(red[4], FtpSession::refusal(QStringLiteral("dir\rx")));
    EXPECT_TRUE(dialogs_.requests().isEmpty());
    EXPECT_TRUE(host_.pages.isEmpty());
    for (const QString &c : server_->commands().mid(before))
        EXPECT_FALSE(c.startsWith(QStringLiteral("RETR")) || c.startsWith(QStringLiteral("DELE"))
                     || c.startsWith(QStringLiteral("RNFR")) || c.startsWith(QStringLiteral("CWD")))
            << c.toStdString();
    EXPECT_TRUE(server_->exists(cr));
    // The plain name next to it opens its own file.
    doubleClick(QStringLiteral("cr"));
    // The refusal is tied to the full name with the line break, not to its shown prefix: "cr"
    // opens its own content.
    ASSERT_EQ(host_.pages.size(), 1);
    EXPECT_EQ(host_.pages[0].second, QByteArray("another file"));
}

// Runs once more under a short ctest time-out (tests/CMakeLists.txt).
TEST_F(FtpFormTest, DownloadAbbrechenStopsAStalledUpload)
{
    // StallStor takes the upload's bytes and then goes silent. Abort, clicked at the first
    // progress, must still close the dialog, disconnect and leave the worker idle. The old file
    // keeps its text and no ".filepart" file remains, so the server's file was never replaced.
    FtpTestServer::Options o;
    o.mode = FtpTestServer::Mode::StallStor;
    startServer(o);
    fillLogin(*server_);
    server_->write(QStringLiteral("npc.scp"), "the old text");
    form_->GOButtonTag = 1;
    connectForm();
    QFile f(transit());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'n'));
    f.close();
    form_->Dateiname->setText(QStringLiteral("npc.scp"));
    bool clicked = false;
    QObject::connect(&form_->IdAntiFreeze1, &FtpWorker::work, form_.get(), [&](qint64 done) {
        if (!clicked && done > 0) {
            clicked = true;
            form_->AbortButton->click();
        }
    });
    form_->GOButton->click();
    EXPECT_TRUE(clicked);
    // Generous: the wait is for the event loop, not a measure of speed.
    EXPECT_TRUE(waitFor([&] { return !form_->isVisible(); }, 60000));
    EXPECT_FALSE(form_->IdFTP1.isConnected());
    EXPECT_FALSE(form_->IdAntiFreeze1.isBusy());
    EXPECT_TRUE(host_.uploaded.isEmpty());
    EXPECT_EQ(server_->read(QStringLiteral("npc.scp")), QByteArray("the old text"));
    EXPECT_FALSE(server_->exists(QStringLiteral("npc.scp.filepart")));
    EXPECT_TRUE(redLines(form_->Log).isEmpty());
}
