/*
 * A modal dialog that opens FTP files as pages and saves pages to FTP, driving the session IdFTP1
 * through the worker IdAntiFreeze1. Every server step goes through runStep(), which logs failures
 * and finishes a close that was asked for while a step ran. Transfers pass through one local
 * transit file: a download lands there before the host opens it, and a page is written there
 * before it goes up. With Tag 0, progress shows in the dialog; with Tag 1 (SaveToFTP) it shows in
 * the host. GOButtonTag chooses between opening and saving.
 */
#include "ftp/TFTPForm.h"

#include "base/Dialogs.h"
#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "base/Strings.h"
#include "editor/PageHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <cmath>


namespace {

// Status lines and notices are blue, the server's greeting teal and failures red. Black is used
// for the blank line that separates a new connection.
const QColor StatusColour(0, 0, 255);
const QColor GreetingColour(0, 128, 128);
const QColor ErrorColour(255, 0, 0);
const QColor PlainColour(0, 0, 0);

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter in the edits must not press a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The label goes in `row` and the edit under it in `row + 1` of the same column. The edit is the
// label's buddy and carries the label's text as its accessible name.
QLineEdit *edit(QWidget *parent, const QString &name, const QString &label, QGridLayout *grid, int row,
                int column)
{
    auto *l = new QLabel(label, parent);
    l->setObjectName(name + QStringLiteral("Label"));
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(label);
    l->setBuddy(e);
    grid->addWidget(l, row, column);
    grid->addWidget(e, row + 1, column);
    return e;
}

// Folders before files (their captions start with a blank), then by name
// without regard to case.
bool captionLess(const QString &a, const QString &b)
{
    // Names that are equal apart from case are ordered by the case-sensitive comparison, so
    // "A.txt" comes before "a.txt". A folder caption such as " <DOCS>" comes before "a.txt"
    // because the blank sorts below letters.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

// The worker runs every step on IdFTP1. Its signals arrive on this thread and go to the IdFTP1…
// handlers, so the log and progress update while the worker's nested event loop waits for a step.
TFTPForm::TFTPForm(TSettingsStore &settings, QWidget *parent, FtpHost *host)
    : QDialog(parent), IdAntiFreeze1(IdFTP1), settings_(settings), host_(host)
{
    setObjectName(QStringLiteral("FTPForm"));
    setWindowTitle(QStringLiteral("Pendrake - FTP"));
    setModal(true);
    // ListDirectory() takes each row's icon from here, indexed by its ItemKind.
    images_[ParentItem] = style()->standardIcon(QStyle::SP_FileDialogToParent);
    images_[FolderItem] = style()->standardIcon(QStyle::SP_DirIcon);
    images_[FileItem] = style()->standardIcon(QStyle::SP_FileIcon);
    buildControls();

    connect(&IdAntiFreeze1, &FtpWorker::status, this, &TFTPForm::IdFTP1Status);
    connect(&IdAntiFreeze1, &FtpWorker::notice, this, &TFTPForm::IdFTP1Notice);
    connect(&IdAntiFreeze1, &FtpWorker::workBegin, this, &TFTPForm::IdFTP1WorkBegin);
    connect(&IdAntiFreeze1, &FtpWorker::work, this, &TFTPForm::IdFTP1Work);
    connect(&IdAntiFreeze1, &FtpWorker::workEnd, this, &TFTPForm::IdFTP1WorkEnd);
    UpdateControls();
}

TFTPForm::~TFTPForm()
{
}

void TFTPForm::buildControls()
{
    auto *root = new QVBoxLayout(this);
    // The dialog takes the layout's size and cannot be resized by hand. Hiding or showing the log
    // changes its height.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Server and login.
    auto *login = new QGridLayout;
    Host = edit(this, QStringLiteral("Host"), QStringLiteral("IP Adresse"), login, 0, 0);
    Username = edit(this, QStringLiteral("Username"), QStringLiteral("Username"), login, 0, 1);
    Passwort = edit(this, QStringLiteral("Passwort"), QStringLiteral("Passwort"), login, 0, 2);
    Passwort->setEchoMode(QLineEdit::Password);
    Label1 = new QLabel(QStringLiteral("Port"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Port = new QSpinBox(this);
    Port->setObjectName(QStringLiteral("Port"));
    Port->setAccessibleName(QStringLiteral("Port"));
    // 0 is allowed: FtpSession treats port 0 as the FTP port.
    Port->setRange(0, 65535);
    Label1->setBuddy(Port);
    login->addWidget(Label1, 0, 3);
    login->addWidget(Port, 1, 3);
    Connect = button(this, QStringLiteral("Connect"), QStringLiteral("Verbinden"));
    DisConnect = button(this, QStringLiteral("DisConnect"), QStringLiteral("Trennen"));
    login->addWidget(Connect, 1, 4);
    login->addWidget(DisConnect, 1, 5);
    root->addLayout(login);

    auto *dirs = new QGridLayout;
    StartDir = edit(this, QStringLiteral("StartDir"), QStringLiteral("FTP Verzeichniss"), dirs, 0, 0);
    root->addLayout(dirs);

    // The remote folder and the transfer.
    auto *middle = new QHBoxLayout;
    ListView1 = new QTableWidget(0, 3, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Dateien auf dem Server"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Datum")});
    ListView1->setColumnWidth(0, 350);
    ListView1->setColumnWidth(1, 70);
    // Wide enough for a date in this font.
    ListView1->setColumnWidth(2, std::max(70, fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16));
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->setWordWrap(false);
    // The minimum width covers the three columns plus a margin, so the fixed-size dialog shows all
    // of them.
    ListView1->setMinimumSize(350 + 70 + ListView1->columnWidth(2) + 24, 260);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(ListView1);

    auto *side = new QVBoxLayout;
    auto *type = new QGroupBox(QStringLiteral("Übertragungsart"), this);
    type->setObjectName(QStringLiteral("TransferTypeGroup"));
    auto *typeLayout = new QVBoxLayout(type);
    Radio_Bin = new QRadioButton(QStringLiteral("Binär"), type);
    Radio_Bin->setObjectName(QStringLiteral("Radio_Bin"));
    Radio_Asc = new QRadioButton(QStringLiteral("ASCII"), type);
    Radio_Asc->setObjectName(QStringLiteral("Radio_Asc"));
    Radio_Bin->setChecked(true);
    typeLayout->addWidget(Radio_Bin);
    typeLayout->addWidget(Radio_Asc);
    side->addWidget(type);
    AutoClose = new QCheckBox(QStringLiteral("Dialog nach Übertragung schließen"), this);
    AutoClose->setObjectName(QStringLiteral("AutoClose"));
    side->addWidget(AutoClose);
    auto *rates = new QGridLayout;
    auto *speedCaption = new QLabel(QStringLiteral("Speed:"), this);
    speedCaption->setObjectName(QStringLiteral("SpeedCaption"));
    auto *restCaption = new QLabel(QStringLiteral("Restzeit:"), this);
    restCaption->setObjectName(QStringLiteral("RestzeitCaption"));
    Label4 = new QLabel(SpeedText(0), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label6 = new QLabel(QStringLiteral("00:00:00"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    rates->addWidget(speedCaption, 0, 0);
    rates->addWidget(Label4, 0, 1);
    rates->addWidget(restCaption, 1, 0);
    rates->addWidget(Label6, 1, 1);
    side->addLayout(rates);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Fortschritt"));
    // This range is a placeholder; setProgressMaximum() sets the real one at the start of each
    // transfer.
    ProgressBar1->setRange(0, 10000000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    side->addWidget(ProgressBar1);
    side->addStretch(1);
    middle->addLayout(side);
    root->addLayout(middle);

    auto *nameRow = new QGridLayout;
    Dateiname = edit(this, QStringLiteral("Dateiname"), QStringLiteral("Dateiname"), nameRow, 0, 0);
    GOButton = button(this, QStringLiteral("GOButton"), QStringLiteral("Öffnen"));
    CancelButton = button(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"));
    nameRow->addWidget(GOButton, 1, 1);
    nameRow->addWidget(CancelButton, 1, 2);
    root->addLayout(nameRow);

    // Shown over the list while a transfer runs.
    AbortButton = button(this, QStringLiteral("AbortButton"), QStringLiteral("Download abbrechen"));
    // The button sits outside every layout; startTransfer() places it over the list.
    AbortButton->hide();

    auto *logHead = new QHBoxLayout;
    auto *logCaption = new QLabel(QStringLiteral("FTP Log"), this);
    logCaption->setObjectName(QStringLiteral("LogCaption"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton1->setAccessibleName(QStringLiteral("Log ausblenden"));
    SpeedButton1->setToolTip(QStringLiteral("Log ausblenden"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton2->setAccessibleName(QStringLiteral("Log einblenden"));
    SpeedButton2->setToolTip(QStringLiteral("Log einblenden"));
    logHead->addWidget(logCaption);
    logHead->addWidget(SpeedButton1);
    logHead->addWidget(SpeedButton2);
    logHead->addStretch(1);
    root->addLayout(logHead);
    Log = new QTextEdit(this);
    Log->setObjectName(QStringLiteral("Log"));
    Log->setAccessibleName(QStringLiteral("FTP Log"));
    Log->setReadOnly(true);
    Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Log->setFixedHeight(120);
    root->addWidget(Log);

    FTPPopup = new QMenu(this);
    FTPPopup->setObjectName(QStringLiteral("FTPPopup"));
    DateiLschen1 = FTPPopup->addAction(QStringLiteral("Datei Löschen"));
    DateiLschen1->setObjectName(QStringLiteral("DateiLschen1"));
    DateiUmbennen1 = FTPPopup->addAction(QStringLiteral("Datei Umbennen"));
    DateiUmbennen1->setObjectName(QStringLiteral("DateiUmbennen1"));
    Ordneranlegen1 = FTPPopup->addAction(QStringLiteral("Ordner anlegen"));
    Ordneranlegen1->setObjectName(QStringLiteral("Ordneranlegen1"));
    OrdnerLschen1 = FTPPopup->addAction(QStringLiteral("Ordner Löschen"));
    OrdnerLschen1->setObjectName(QStringLiteral("OrdnerLschen1"));

    connect(Connect, &QPushButton::clicked, this, &TFTPForm::ConnectClick);
    connect(DisConnect, &QPushButton::clicked, this, &TFTPForm::DisConnectClick);
    connect(GOButton, &QPushButton::clicked, this, &TFTPForm::GOButtonClick);
    connect(AbortButton, &QPushButton::clicked, this, &TFTPForm::AbortButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TFTPForm::CancelButtonClick);
    connect(StartDir, &QLineEdit::returnPressed, this, &TFTPForm::StartDirKeyUp);
    connect(ListView1, &QTableWidget::cellClicked, this, [this] { ListView1Click(); });
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this] { ListView1DblClick(); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FTPPopup->popup(ListView1->viewport()->mapToGlobal(pos)); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TFTPForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFTPForm::SpeedButton2Click);
    // The menu's entries are switched by FTPPopupChange() just before it shows, based on the row
    // selected at that moment.
    connect(FTPPopup, &QMenu::aboutToShow, this, &TFTPForm::FTPPopupChange);
    connect(DateiLschen1, &QAction::triggered, this, &TFTPForm::DateiLschen1Click);
    connect(DateiUmbennen1, &QAction::triggered, this, &TFTPForm::DateiUmbennen1Click);
    connect(Ordneranlegen1, &QAction::triggered, this, &TFTPForm::Ordneranlegen1Click);
    connect(OrdnerLschen1, &QAction::triggered, this, &TFTPForm::OrdnerLschen1Click);

    // These are disabled while a transfer runs and enabled again by endTransfer(). Connect is left
    // out because UpdateControls() keeps it disabled while connected, and a transfer needs a
    // connection.
    transferLocked_ = {ListView1, DisConnect, CancelButton, GOButton, StartDir, Dateiname};
}

// --- texts -------------------------------------------------------------------

QString TFTPForm::SpeedText(double kbPerSecond)
{
    // Two decimals: 1536.5 gives "1536.50 KB/s".
    return QString::asprintf("%.2f KB/s", kbPerSecond);
}

QString TFTPForm::RemainingText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Fields are padded with blanks, not zeros. For 3725 s: hours 1, minutes 62 % 60 = 2 and
    // seconds 5, shown as " 1: 2: 5". Hours do not wrap at 24.
    return QString::asprintf("%2lld:%2lld:%2lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

QString TFTPForm::transitFile() const
{
    // One file in the program folder serves downloads, uploads and silent saves. Downloads
    // overwrite it, while FTPSaveExecute() and SaveToFTP() remove it before writing the page into
    // it.
    return QDir(host_->programDir()).filePath(QStringLiteral("Temp.bak"));
}

// --- log ---------------------------------------------------------------------

void TFTPForm::addLogLine(const QString &text, const QColor &colour)
{
    QTextCursor c(Log->document());
    c.movePosition(QTextCursor::End);
    // A new block is started only after existing text, so the first line has no empty line before
    // it. An empty text after other lines therefore adds a blank line.
    if (!Log->document()->isEmpty())
        c.insertBlock();
    QTextCharFormat f;
    f.setForeground(colour);
    c.setBlockCharFormat(f);
    c.insertText(text, f);
    // Putting the edit's cursor at the end and making it visible scrolls the log to the newest
    // line.
    Log->setTextCursor(c);
    Log->ensureCursorVisible();
}

void TFTPForm::LogIndyError(const QString &Msg)
{
    addLogLine(Msg, ErrorColour);
}

void TFTPForm::IdFTP1Status(const QString &text)
{
    // Status lines, including "Abgebrochen.", show only for the dialog's own work (Tag 0). During
    // a silent save only notices reach the log.
    if (Tag == 0)
        addLogLine(QStringLiteral(">> ") + text, StatusColour);
}

void TFTPForm::IdFTP1Notice(const QString &text)
{
    addLogLine(QStringLiteral(">> ") + text, StatusColour);
}

// --- steps -------------------------------------------------------------------

bool TFTPForm::runStep(const std::function<bool(FtpSession &)> &step, bool logErrors)
{
    // While a close waits (see done()), every further step is refused at once. The caller's
    // sequence of steps therefore ends without another exchange with the server.
    if (closePending_)
        return false;
    const FtpWorker::Result r = IdAntiFreeze1.run(step);
    // Refused because a step is already running: nothing is logged, and the caller sees a failure.
    if (r == FtpWorker::Result::Busy)
        return false;
    if (r == FtpWorker::Result::Failed && logErrors) {
        // A stopped step is logged as a status line instead of its error text. Only the cost to
        // the server's file, if any, is logged in red.
        if (!IdFTP1.wasAborted()) {
            LogIndyError(IdFTP1.lastError());
        } else {
            IdFTP1Status(QStringLiteral("Abgebrochen."));
            // What the stop cost the server's file.
            if (!IdFTP1.remoteDamage().isEmpty())
                LogIndyError(IdFTP1.remoteDamage());
        }
    }
    // done() was called while the step ran. The close is finished on a zero timer, after the
    // calling handler has unwound, and the step counts as failed so the handler takes its failure
    // path.
    if (closePending_) {
        QTimer::singleShot(0, this, [this] {
            if (closePending_) {
                // Cleared before done(): done() runs closeConnection(), whose step would otherwise
                // be refused and the goodbye skipped.
                closePending_ = false;
                done(pendingResult_);
            }
        });
        return false;
    }
    return r == FtpWorker::Result::Ok;
}

void TFTPForm::Abort()
{
    // IdFTP1Work() reads AbortTransfer again. The worker ignores the request when no step is
    // running.
    AbortTransfer = true;
    IdAntiFreeze1.abort();
}

FtpSession::TransferType TFTPForm::selectedType() const
{
    return Radio_Asc->isChecked() ? FtpSession::TransferType::Ascii : FtpSession::TransferType::Binary;
}

FtpPageOrigin TFTPForm::currentOrigin() const
{
    FtpPageOrigin o;
    // The login comes from the session, the one actually connected, not from the edit fields.
    // Callers replace `name` with the file they transferred.
    const FtpSession::Login &l = IdFTP1.login();
    o.host = l.host;
    o.port = l.port;
    o.user = l.user;
    o.password = l.password;
    o.dir = IdFTP1.currentDir();
    o.name = Dateiname->text();
    return o;
}

// --- showing and closing -----------------------------------------------------

void TFTPForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring the window.
    // The fields are reloaded only when the program itself shows the dialog.
    if (!e->spontaneous())
        FormShow();
}

void TFTPForm::FormShow()
{
    closing_ = false;
    closePending_ = false;
    UpdateControls();
    const TPendrake_FTP &s = settings_.current().FTP;
    Host->setText(s.Host);
    Username->setText(s.User);
    Passwort->setText(s.Pass);
    // The stored port is clamped into the spin box's range of 0 to 65535.
    Port->setValue(std::clamp<int>(s.Port, Port->minimum(), Port->maximum()));
    AutoClose->setChecked(s.AutoClose);
    Log->setVisible(s.ShowLog);
    StartDir->setText(s.OpenDir);
    // 1 means ASCII; any other stored value selects binary.
    if (s.TransferType == 1)
        Radio_Asc->setChecked(true);
    else
        Radio_Bin->setChecked(true);
    // With Tag 0, progress and status lines belong to the dialog; SaveToFTP() sets 1 for its own
    // duration.
    Tag = 0;
    UpdateControls();
}

void TFTPForm::closeConnection()
{
    // The goodbye is a step of its own, and disconnectFromHost() never fails. The list is emptied
    // whether or not a connection was open.
    if (connected())
        runStep([](FtpSession &s) {
            s.disconnectFromHost();
            return true;
        });
    UpdateControls();
    ListView1->setRowCount(0);
}

bool TFTPForm::FormCloseQuery()
{
    closeConnection();
    return true;
}

void TFTPForm::FormClose()
{
    // The login is kept for the next opening and for "Pendrake.ini".
    TPendrake_FTP s = settings_.current().FTP;
    s.Host = Host->text();
    s.User = Username->text();
    s.Pass = Passwort->text();
    s.Port = Port->value();
    s.AutoClose = AutoClose->isChecked();
    s.ShowLog = !Log->isHidden();
    s.OpenDir = StartDir->text();
    if (Radio_Bin->isChecked())
        s.TransferType = 0;
    else if (Radio_Asc->isChecked())
        s.TransferType = 1;
    // The record was copied from the stored settings, so fields the dialog does not show keep
    // their values. Binary is stored as 0 and ASCII as 1, as FormShow() reads them.
    settings_.setFtp(s);
}

void TFTPForm::done(int r)
{
    // This guards against re-entry: the goodbye in FormCloseQuery() runs a step whose event loop
    // can deliver another close request, and that request is ignored here.
    if (closing_)
        return;
    if (isBusy()) {
        // The step stops first; the dialog closes once it has returned.
        Abort();
        // When the running step returns, runStep() sees this flag and calls done() again with this
        // result.
        closePending_ = true;
        pendingResult_ = r;
        return;
    }
    closing_ = true;
    FormCloseQuery();
    FormClose();
    QDialog::done(r);
    // Reset so that the next exec() of the same dialog can close again.
    closing_ = false;
}

// --- commands of the main window ---------------------------------------------

void TFTPForm::FTPOpenExecute()
{
    if (isBusy())
        return;
    // Open mode: the Go button and a double click on a file download it.
    GOButtonTag = 0;
    exec();
}

void TFTPForm::FTPSaveExecute()
{
    if (!host_ || isBusy())
        return;
    const QString transit = transitFile();
    QFile::remove(transit);
    // Nothing is shown when the page could not be written into the transit file.
    if (!host_->writeActivePage(transit))
        return;
    Dateiname->setText(FilePart(host_->activePageFileName()));
    // Save mode: Go uploads the transit file under the name in Dateiname, which is prefilled with
    // the page's own file name.
    GOButtonTag = 1;
    exec();
}

// --- controls ----------------------------------------------------------------

void TFTPForm::UpdateControls()
{
    const bool on = connected();
    // The login fields only matter for the next connect, so they are locked while a session is
    // open.
    for (QWidget *w : {static_cast<QWidget *>(Connect), static_cast<QWidget *>(Username),
                       static_cast<QWidget *>(Passwort), static_cast<QWidget *>(Host),
                       static_cast<QWidget *>(Port), static_cast<QWidget *>(Label1)})
        w->setEnabled(!on);
    DisConnect->setEnabled(on);
    GOButton->setEnabled(on);
    const bool logShown = !Log->isHidden();
    // Only one arrow shows: the up arrow hides a visible log, the down arrow shows a hidden one.
    SpeedButton1->setVisible(logShown);
    SpeedButton2->setVisible(!logShown);
    GOButton->setText(GOButtonTag == 1 ? QStringLiteral("Speichern als..") : QStringLiteral("Öffnen"));
}

void TFTPForm::SpeedButton1Click()
{
    Log->hide();
    SpeedButton1->hide();
    SpeedButton2->show();
}

void TFTPForm::SpeedButton2Click()
{
    Log->show();
    SpeedButton2->hide();
    SpeedButton1->show();
}

// --- connecting --------------------------------------------------------------

void TFTPForm::ConnectClick()
{
    // The busy check also covers a click that arrives through the worker's event loop while a step
    // runs.
    if (isBusy() || connected())
        return;
    FtpSession::Login login;
    login.host = Host->text();
    login.port = Port->value();
    login.user = Username->text();
    login.password = Passwort->text();
    // runStep() has already logged a failed login; nothing more happens.
    if (!runStep([login](FtpSession &s) { return s.connectToHost(login); }))
        return;
    // An empty line separates this session's greeting from earlier log lines.
    addLogLine(QString(), PlainColour);
    for (const QString &line : IdFTP1.greeting())
        addLogLine(line, GreetingColour);
    const QString dir = StartDir->text();
    // A failure to change into the typed folder is logged, and the listing then shows whatever
    // folder the session is in. ListDirectory() writes that folder back into StartDir.
    runStep([dir](FtpSession &s) { return s.changeDir(dir); });
    ListDirectory();
    UpdateControls();
}

void TFTPForm::DisConnectClick()
{
    if (!isBusy())
        closeConnection();
}

void TFTPForm::CancelButtonClick()
{
    // During a step the close is left to done(), which stops the step first. The goodbye then
    // comes from FormCloseQuery().
    if (isBusy()) {
        reject();
        return;
    }
    DisConnectClick();
    reject();
}

void TFTPForm::AbortButtonClick()
{
    // The button closes the dialog once the transfer has returned.
    AbortTransfer = true;
    // reject() reaches done(), which stops the running step and defers the close. AbortTransfer
    // makes IdFTP1Work() repeat the stop.
    reject();
}

// --- the folder --------------------------------------------------------------

void TFTPForm::ListDirectory()
{
    // The old rows go first, so a failed listing leaves the list empty. StartDir shows the folder
    // the session is actually in.
    ListView1->setRowCount(0);
    StartDir->setText(IdFTP1.currentDir());
    QList<FtpListEntry> entries;
    if (!runStep([&entries](FtpSession &s) { return s.list(entries); }))
        return;

    struct Row {
        QString caption;
        ItemKind kind;
        QString name;
        QString size;
        QString date;
    };
    QList<Row> rows;
    bool hasParent = false;
    for (const FtpListEntry &e : std::as_const(entries)) {
        if (e.kind == FtpListEntry::Folder) {
            // "." is never shown. Only an exact ".." counts as a listed parent, so no second
            // parent row is added.
            if (e.name == QLatin1String("."))
                continue;
            const bool parent = e.name.contains(QLatin1String(".."));
            hasParent = hasParent || e.name == QLatin1String("..");
            // Shown in capitals, used by the real name.
            rows.append({QStringLiteral(" <") + TrimBlanksAndControls(FtpSession::visibleName(e.name)).toUpper()
                             + QLatin1Char('>'),
                         parent ? ParentItem : FolderItem, e.name,
                         parent ? QStringLiteral("Parent") : QStringLiteral("Ordner"), QString()});
        } else if (e.kind == FtpListEntry::File) {
            // Files keep their case. The caption shows line breaks visibly, the size is the listed
            // byte count, and the date appears only when the listing had one.
            rows.append({FtpSession::visibleName(e.name), FileItem, e.name, QString::number(e.size),
                         e.date.isValid() ? e.date.toString(QStringLiteral("yyyy-MM-dd")) : QString()});
        }
    }
    // Most servers do not list "..": below the top it is offered anyway.
    if (!hasParent && IdFTP1.currentDir() != QLatin1String("/"))
        rows.append({QStringLiteral(" <..>"), ParentItem, QStringLiteral(".."), QStringLiteral("Parent"), QString()});
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return captionLess(a.caption, b.caption); });

    ListView1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        auto *item = new QTableWidgetItem(images_[r.kind], r.caption);
        // The caption may differ from the real name (capitals, visible line breaks, brackets).
        // Every step uses the real name stored here, and the kind decides what a double click
        // does.
        item->setData(RealNameRole, r.name);
        item->setData(KindRole, int(r.kind));
        // A name that is never sent shows its line breaks and stands out.
        const QString why = FtpSession::refusal(r.name);
        if (!why.isEmpty()) {
            item->setForeground(ErrorColour);
            item->setToolTip(why);
        }
        ListView1->setItem(i, 0, item);
        ListView1->setItem(i, 1, new QTableWidgetItem(r.size));
        ListView1->setItem(i, 2, new QTableWidgetItem(r.date));
    }
}

bool TFTPForm::selectedItem(ItemKind &kind, QString &name) const
{
    // With whole-row selection, every column's item is selected, but only column 0 carries the
    // roles. With nothing selected the result is false, and kind and name keep their values.
    const QList<QTableWidgetItem *> sel = ListView1->selectedItems();
    for (QTableWidgetItem *it : sel) {
        if (it->column() != 0)
            continue;
        kind = ItemKind(it->data(KindRole).toInt());
        name = it->data(RealNameRole).toString();
        return true;
    }
    return false;
}

bool TFTPForm::refuseListedName(const QString &name)
{
    // Names holding CR, LF or NUL are listed but never acted on; the reason goes to the log.
    const QString why = FtpSession::refusal(name);
    if (why.isEmpty())
        return false;
    LogIndyError(why);
    return true;
}

void TFTPForm::StartDirKeyUp()
{
    if (isBusy() || !connected())
        return;
    const QString dir = StartDir->text();
    // Enter in the folder field changes there; the listing follows even when the change failed.
    runStep([dir](FtpSession &s) { return s.changeDir(dir); });
    ListDirectory();
}

void TFTPForm::ListView1Click()
{
    ItemKind kind;
    QString name;
    if (isBusy() || !connected() || !selectedItem(kind, name))
        return;
    // Only a file fills Dateiname, and with its real name rather than the caption.
    if (kind == FileItem)
        Dateiname->setText(name);
}

void TFTPForm::ListView1DblClick()
{
    ItemKind kind;
    QString name;
    if (isBusy() || !connected() || !selectedItem(kind, name))
        return;
    // Parent rows, including the one the server did not list, go through changeToParent(). A
    // folder's real name is passed relative to the current folder.
    if (kind == ParentItem) {
        runStep([](FtpSession &s) { return s.changeToParent(); });
        ListDirectory();
    } else if (kind == FolderItem) {
        runStep([name](FtpSession &s) { return s.changeDir(name); });
        ListDirectory();
    } else if (GOButtonTag == 0 && !refuseListedName(name)) {
        DownloadFile(Dateiname->text());
    }
}

void TFTPForm::GOButtonClick()
{
    if (isBusy())
        return;
    // Both take the name typed in Dateiname, which need not be a listed file.
    if (GOButtonTag == 1)
        UploadFile(Dateiname->text());
    else
        DownloadFile(Dateiname->text());
}

// --- transfers ---------------------------------------------------------------

void TFTPForm::startTransfer()
{
    for (QWidget *w : std::as_const(transferLocked_))
        w->setEnabled(false);
    // ListView1 and AbortButton share the dialog as parent, so the list's geometry centres the
    // button directly. adjustSize() runs first so the button has its real width and height.
    const QRect list = ListView1->geometry();
    AbortButton->adjustSize();
    AbortButton->move(list.left() + list.width() / 2 - AbortButton->width() / 2,
                      list.top() + list.height() / 2 - AbortButton->height() / 2);
    AbortButton->raise();
    AbortButton->show();
    // A stop asked for during an earlier transfer does not carry over.
    AbortTransfer = false;
}

void TFTPForm::endTransfer()
{
    for (QWidget *w : std::as_const(transferLocked_))
        w->setEnabled(true);
    AbortButton->hide();
    // All locked widgets were enabled without condition; UpdateControls() then disables again
    // whatever needs a connection when the session is closed.
    UpdateControls();
}

void TFTPForm::DownloadFile(const QString &RemoteName)
{
    if (!host_ || isBusy() || !connected() || RemoteName.isEmpty())
        return;
    qint64 size = -1;
    // The size only feeds the progress bar. It is -1 when unknown, and no error is logged for it.
    runStep([&size, RemoteName](FtpSession &s) {
        size = s.size(RemoteName);
        return true;
    }, false);
    ExpectedSize = size;
    startTransfer();
    const QString transit = transitFile();
    const FtpSession::TransferType type = selectedType();
    // The lambda captures by reference: run() blocks until the step returns, so RemoteName,
    // transit and type outlive it.
    const bool ok = runStep([&](FtpSession &s) { return s.download(RemoteName, transit, type); });
    endTransfer();
    // A failed or stopped download leaves no partial file behind.
    if (!ok) {
        QFile::remove(transit);
        return;
    }
    FtpPageOrigin origin = currentOrigin();
    origin.name = RemoteName;
    // A page already opened from the same origin is brought forward and the downloaded copy is
    // dropped. AutoClose does not apply then.
    if (host_->activateFtpPage(origin)) {
        QFile::remove(transit);
        return;
    }
    // The host reads the page from the transit file here, so the file can be removed right after.
    host_->openFtpPage(origin, transit);
    QFile::remove(transit);
    if (AutoClose->isChecked())
        done(Accepted);
}

void TFTPForm::UploadFile(const QString &RemoteName)
{
    if (!host_ || isBusy() || !connected() || RemoteName.isEmpty())
        return;
    const QString transit = transitFile();
    // FTPSaveExecute() wrote the transit file before the dialog opened. Its size feeds the
    // progress bar when the transfer reports no total.
    ExpectedSize = QFileInfo(transit).size();
    startTransfer();
    const FtpSession::TransferType type = selectedType();
    const bool ok = runStep([&](FtpSession &s) { return s.upload(transit, RemoteName, type); });
    if (ok) {
        FtpPageOrigin origin = currentOrigin();
        origin.name = RemoteName;
        // The page's new origin, with the name it was saved under, goes to the host.
        host_->activePageUploaded(origin);
    } else if (!IdFTP1.remoteDamage().isEmpty()) {
        // The log may close with the dialog: a cost to the server's file
        // is told in a box too.
        Dialogs::warning(this, uploadFailedText(RemoteName, Host->text()));
    }
    host_->refreshStatusBar();
    endTransfer();
    // A close that waited since the step ran is finished by runStep()'s timer with the result
    // asked for. A done(Accepted) or a listing here would get ahead of it.
    if (closePending_)
        return;
    if (AutoClose->isChecked()) {
        done(Accepted);
        return;
    }
    ListDirectory();
}

// --- progress ----------------------------------------------------------------

void TFTPForm::setProgressMaximum(qint64 maximum)
{
    // The bar counts in int; big files are counted in larger steps.
    progressShift_ = 0;
    // Example: 5 GiB is 5368709120 bytes. A shift of 1 leaves 2684354560, still above INT_MAX; a
    // shift of 2 leaves 1342177280, which fits, so the bar counts in 4-byte steps.
    while ((maximum >> progressShift_) > INT_MAX)
        ++progressShift_;
    progressMaximum_ = maximum;
    // At least 1, because a range of 0 to 0 makes the bar show a busy indicator instead of
    // progress.
    ProgressBar1->setMaximum(int(std::max<qint64>(maximum >> progressShift_, 1)));
}

void TFTPForm::setProgressValue(qint64 value)
{
    // The value is clamped to the total first, so a transfer longer than expected keeps the bar
    // full.
    ProgressBar1->setValue(int(std::clamp<qint64>(value, 0, progressMaximum_) >> progressShift_));
}

void TFTPForm::IdFTP1WorkBegin(qint64 total)
{
    // -1 from an unknown size counts as 0.
    if (ExpectedSize < 0)
        ExpectedSize = 0;
    // The total reported by the transfer wins. Otherwise the size found beforehand is used: the
    // server's size for a download, the local file's for an upload.
    const qint64 maximum = total >= 1 ? total : ExpectedSize;
    // A silent save shows its progress in the host's bar, not the dialog's.
    if (Tag == 1) {
        if (host_)
            host_->setProgressMaximum(maximum);
        return;
    }
    setProgressMaximum(maximum);
    TransferStart.start();
    TransferSpeed = 0;
}

void TFTPForm::IdFTP1Work(qint64 done)
{
    if (Tag == 1) {
        if (host_)
            host_->setProgressPosition(done);
        return;
    }
    // Average speed since the transfer began, in KB/s. 2048000 bytes after 4 s give 500 KB/s, and
    // with a total of 4096000 bytes the remaining 2048000 take 4 s.
    const double t = TransferStart.isValid() ? TransferStart.elapsed() / 1000.0 : 0;
    if (t > 0)
        TransferSpeed = done / 1024.0 / t;
    // Until a speed is measured, the remaining time keeps its last text. Past the total,
    // RemainingText() shows 0.
    if (TransferSpeed > 0) {
        const qint64 rest = std::llround((progressMaximum_ - done) / 1024.0 / TransferSpeed);
        Label6->setText(RemainingText(rest));
    }
    Label4->setText(SpeedText(TransferSpeed));
    setProgressValue(done);
    // A stop asked for through AbortTransfer is passed on again with each progress report.
    if (AbortTransfer)
        IdAntiFreeze1.abort();
}

void TFTPForm::IdFTP1WorkEnd()
{
    if (Tag == 1)
        return;
    // The dialog's display is reset for the next transfer; during a silent save the host keeps its
    // own bar.
    ProgressBar1->setValue(0);
    ExpectedSize = 0;
    TransferSpeed = 0;
    Label4->setText(SpeedText(0));
    Label6->setText(QStringLiteral("00:00:00"));
}

// --- remote files ------------------------------------------------------------

void TFTPForm::FTPPopupChange()
{
    DateiLschen1->setEnabled(false);
    DateiUmbennen1->setEnabled(false);
    Ordneranlegen1->setEnabled(false);
    OrdnerLschen1->setEnabled(false);
    ItemKind kind;
    QString name;
    // With nothing selected, every entry stays disabled, including Ordner anlegen.
    if (!selectedItem(kind, name))
        return;
    // A file allows deleting and renaming it. Any other row allows removing the folder. A new
    // folder can be made in either case.
    if (kind == FileItem) {
        DateiLschen1->setEnabled(true);
        DateiUmbennen1->setEnabled(true);
        Ordneranlegen1->setEnabled(true);
    } else {
        Ordneranlegen1->setEnabled(true);
        OrdnerLschen1->setEnabled(true);
    }
}

void TFTPForm::removeSelected(bool folder)
{
    ItemKind kind;
    QString name;
    // The selected kind must match the request: a file for deleting a file, any other kind for
    // removing a folder.
    if (isBusy() || !connected() || !selectedItem(kind, name) || (kind == FileItem) == folder)
        return;
    if (refuseListedName(name))
        return;
    const QString question = folder ? QStringLiteral("Den Ordner \"%1\" samt Inhalt wirklich löschen?")
                                    : QStringLiteral("Die Datei \"%1\" wirklich vom FTP löschen?");
    // Only an explicit "Ja" removes anything.
    if (Dialogs::confirm(this, question.arg(name), Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    runStep([name, folder](FtpSession &s) { return folder ? s.removeDir(name) : s.deleteFile(name); });
    // The folder is listed again whether or not the server removed the item.
    ListDirectory();
}

void TFTPForm::DateiLschen1Click()
{
    removeSelected(false);
}

bool TFTPForm::askNewName(const QString &title, const QString &prompt, const QString &refusal, QString &name)
{
    const QString preset = name;
    // Cancelling the input ends with false.
    if (!Dialogs::inputBox(this, title, prompt, name))
        return false;
    if (!IsValidFileName(name)) {
        Dialogs::messageBox(this, Dialogs::Kind::Error, refusal, Dialogs::Cancel);
        return false;
    }
    // The result is also false for an empty name, or one equal to the preset apart from case.
    // Renaming "a.txt" to "A.TXT" sends nothing, and neither does keeping "Neuer Ordner".
    return !name.isEmpty() && name.compare(preset, Qt::CaseInsensitive) != 0;
}

void TFTPForm::DateiUmbennen1Click()
{
    ItemKind kind;
    QString name;
    if (isBusy() || !connected() || !selectedItem(kind, name) || kind != FileItem)
        return;
    if (refuseListedName(name))
        return;
    QString newName = name;
    if (!askNewName(QStringLiteral("Datei umbennenen"), QStringLiteral("Neuen Namen eingeben"),
                    QStringLiteral("Die Datei konnte nicht umbenannt werden\n"
                                   "Der neue Dateiname enthält min. ein nicht erlaubtes Zeichen\n"
                                   "Nicht erlaubt Zeichen sind \\ / : * ? \" < > |"),
                    newName))
        return;
    // The folder is listed again whether or not the rename succeeded.
    runStep([name, newName](FtpSession &s) { return s.rename(name, newName); });
    ListDirectory();
}

void TFTPForm::Ordneranlegen1Click()
{
    if (isBusy() || !connected())
        return;
    QString name = QStringLiteral("Neuer Ordner");
    if (!askNewName(QStringLiteral("Ornder anlegen"), QStringLiteral("Namen für neuen Ornder eingebe"),
                    QStringLiteral("Es konnte kein neuer Ordner angelegt werden,\n"
                                   "da der eingegebene Ordnername min. ein nicht erlaubtes Zeichen enthält.\n"
                                   "Nicht erlaubt Zeichen sind \\ / : * ? \" < > "),
                    name))
        return;
    // The folder is made in the current folder, and the list is refreshed either way.
    runStep([name](FtpSession &s) { return s.makeDir(name); });
    ListDirectory();
}

void TFTPForm::OrdnerLschen1Click()
{
    removeSelected(true);
}

// --- the silent save of an FTP page ------------------------------------------

QString TFTPForm::uploadFailedText(const QString &name, const QString &host) const
{
    const QString damage = IdFTP1.remoteDamage();
    // The damage sentence, when there is one, follows the save failure text on its own line.
    return damage.isEmpty() ? FtpSaveFailedText(name, host) : FtpSaveFailedText(name, host) + QLatin1Char('\n') + damage;
}

bool TFTPForm::SaveToFTP(const FtpPageOrigin &origin, const std::function<bool(const QString &)> &writeText)
{
    // Only the file part of the page's name is used; the folder comes from origin.dir.
    const QString name = FilePart(origin.name);
    if (!host_)
        return false;
    if (isBusy()) {
        // One transfer at a time: this page is not sent now.
        Dialogs::warning(host_->dialogParent(), FtpSaveFailedText(name, origin.host));
        return false;
    }
    const QString transit = transitFile();
    // The page is written afresh for this save, so any stale transit file goes first.
    QFile::remove(transit);
    // A text that cannot be written has been explained by the writer.
    if (!writeText(transit)) {
        QFile::remove(transit);
        return false;
    }
    host_->showProgress(QStringLiteral("Speichere auf FTP (%1)").arg(origin.host), name);
    // The dialog's own connection goes; the save opens its own.
    closeConnection();
    FtpSession::Login login;
    login.host = origin.host;
    login.port = origin.port;
    login.user = origin.user;
    login.password = origin.password;
    // The stored transfer type applies, not the dialog's radio buttons.
    const FtpSession::TransferType type =
        settings_.current().FTP.TransferType == 1 ? FtpSession::TransferType::Ascii : FtpSession::TransferType::Binary;
    // Tag 1 sends progress to the host's bar and keeps status lines out of the log until it is
    // reset below.
    Tag = 1;
    ExpectedSize = QFileInfo(transit).size();
    const bool ok = runStep([&](FtpSession &s) {
        // Each step runs only after the one before it succeeded. The goodbye follows in every
        // case, so no connection stays open after the save.
        const bool sent = s.connectToHost(login) && s.changeDir(origin.dir) && s.upload(transit, name, type);
        s.disconnectFromHost();
        return sent;
    });
    Tag = 0;
    ExpectedSize = 0;
    // A failed save is always reported in a box, together with any cost to the server's file.
    if (!ok)
        Dialogs::warning(host_->dialogParent(), uploadFailedText(name, origin.host));
    host_->hideProgress();
    // The transit file is removed whether or not the save succeeded.
    QFile::remove(transit);
    return ok;
}
