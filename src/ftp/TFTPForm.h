#pragma once
// The FTP dialog: browses a folder on an FTP server, downloads a script
// into a new page, uploads the active page, and deletes, renames and
// creates remote files and folders.  It keeps a log of status lines (blue),
// the server's greeting (teal) and every error (red); an error ends the
// running step and the dialog returns to its idle state.
//
// The same session also serves the silent upload of a page that came from
// the server (SaveToFTP).  All network work runs on a worker thread while
// this thread keeps the windows alive (FtpWorker); a second command while
// one runs is ignored.

#include "ftp/FtpHost.h"
#include "ftp/FtpSession.h"
#include "ftp/FtpWorker.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QToolButton;

class TSettingsStore;

class TFTPForm : public QDialog
{
    Q_OBJECT
public:
    // Transfers need the main window: without a host (setHost) the dialog
    // browses but opens, uploads and saves nothing.  The login fields come
    // from and go back to the FTP part of `settings`.
    explicit TFTPForm(TSettingsStore &settings, QWidget *parent = nullptr, FtpHost *host = nullptr);
    ~TFTPForm() override;
    void setHost(FtpHost *host) { host_ = host; }

    // --- controls -----------------------------------------------------------
    QTableWidget *ListView1 = nullptr;   // "Name", "Größe", "Datum"
    QLineEdit *Host = nullptr;
    QLineEdit *Username = nullptr;
    QLineEdit *Passwort = nullptr;
    QSpinBox *Port = nullptr;
    QLabel *Label1 = nullptr;            // "Port"
    QPushButton *Connect = nullptr;
    QPushButton *DisConnect = nullptr;
    QLineEdit *StartDir = nullptr;
    QLineEdit *Dateiname = nullptr;
    QPushButton *GOButton = nullptr;
    QPushButton *AbortButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QCheckBox *AutoClose = nullptr;
    QRadioButton *Radio_Bin = nullptr;
    QRadioButton *Radio_Asc = nullptr;
    QLabel *Label4 = nullptr;            // speed
    QLabel *Label6 = nullptr;            // remaining time
    QProgressBar *ProgressBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // hides the log
    QToolButton *SpeedButton2 = nullptr; // shows the log
    QTextEdit *Log = nullptr;
    QMenu *FTPPopup = nullptr;
    QAction *DateiLschen1 = nullptr;     // "Datei Löschen"
    QAction *DateiUmbennen1 = nullptr;   // "Datei Umbennen"
    QAction *Ordneranlegen1 = nullptr;   // "Ordner anlegen"
    QAction *OrdnerLschen1 = nullptr;    // "Ordner Löschen"

    // The session (the dialog's FTP client) and the worker that runs its
    // steps off this thread while the windows stay responsive.
    FtpSession IdFTP1;
    FtpWorker IdAntiFreeze1;

    // --- state --------------------------------------------------------------
    int GOButtonTag = 0;        // 0 download, 1 upload
    int Tag = 0;                // 1 while SaveToFTP runs (quiet mode)
    qint64 ExpectedSize = 0;    // bytes expected by the running transfer
    QElapsedTimer TransferStart;
    bool AbortTransfer = false;
    double TransferSpeed = 0;   // KB/s

    // Item data of ListView1's first column.
    enum ItemRole { RealNameRole = Qt::UserRole, KindRole };
    enum ItemKind { ParentItem, FolderItem, FileItem };

    // --- the main window's commands ----------------------------------------
    // "Öffnen vom FTP": the dialog in download mode, modal.
    void FTPOpenExecute();
    // "Speichere auf FTP": the active page to "Temp.bak", the dialog in
    // upload mode with its name, modal.
    void FTPSaveExecute();
    // The silent upload of an FTP page to where `origin` says, with the
    // main window's progress panel: `writeText` puts the page's text into
    // the transit file it is given (false: nothing is sent; it has told the
    // user why).  True when the file is on the server; otherwise the user
    // has been told.  The caller marks the page saved.
    bool SaveToFTP(const FtpPageOrigin &origin, const std::function<bool(const QString &path)> &writeText);
    // A step runs; the commands and a second save wait for it.
    bool isBusy() const { return IdAntiFreeze1.isBusy(); }
    // Stops the running step; the dialog stays open.
    void Abort();

    // --- dialog operations --------------------------------------------------
    void DownloadFile(const QString &RemoteName);
    void UploadFile(const QString &RemoteName);
    void ListDirectory();
    void UpdateControls();
    // The error hook: one red line in the log.
    void LogIndyError(const QString &Msg);

    // --- event handlers -----------------------------------------------------
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void ConnectClick();
    void DisConnectClick();
    void GOButtonClick();
    void AbortButtonClick();
    void CancelButtonClick();
    void StartDirKeyUp();
    void ListView1Click();
    void ListView1DblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void IdFTP1Status(const QString &text);
    // A line of the session that the log shows also in quiet mode.
    void IdFTP1Notice(const QString &text);
    void IdFTP1WorkBegin(qint64 total);
    void IdFTP1Work(qint64 done);
    void IdFTP1WorkEnd();
    void FTPPopupChange();
    void DateiLschen1Click();
    void DateiUmbennen1Click();
    void Ordneranlegen1Click();
    void OrdnerLschen1Click();

    // Texts of the progress labels: "12.34 KB/s" and " 1: 2: 5".
    static QString SpeedText(double kbPerSecond);
    static QString RemainingText(qint64 seconds);

    // The transit file of every transfer.
    QString transitFile() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildControls();
    // Disconnects (when connected) and shows the dialog idle and empty.
    void closeConnection();
    bool runStep(const std::function<bool(FtpSession &)> &step, bool logErrors = true);
    void startTransfer();
    void endTransfer();
    FtpSession::TransferType selectedType() const;
    FtpPageOrigin currentOrigin() const;
    // The warning of a failed upload; after one that may have cost the
    // server's file, with the line that says so.
    QString uploadFailedText(const QString &name, const QString &host) const;
    void addLogLine(const QString &text, const QColor &colour);
    // The selected item's kind and real name; false without a selection.
    bool selectedItem(ItemKind &kind, QString &name) const;
    // A listed name that is never sent (CR, LF or NUL in it): one red line,
    // true.
    bool refuseListedName(const QString &name);
    // An input box for a new name: true when the user gave one that the
    // file-name test accepts and that differs from the preset in more than
    // letter case; a refused name gets the `refusal` box.
    bool askNewName(const QString &title, const QString &prompt, const QString &refusal, QString &name);
    // The selected file (or folder) goes after an explicit "Ja".
    void removeSelected(bool folder);
    bool connected() const { return IdFTP1.isConnected(); }
    void setProgressMaximum(qint64 maximum);
    void setProgressValue(qint64 value);

    TSettingsStore &settings_;
    FtpHost *host_;
    QIcon images_[3];   // ListViewImages: parent folder, folder, file
    QList<QWidget *> transferLocked_;
    bool closePending_ = false;
    int pendingResult_ = Rejected;
    bool closing_ = false;
    qint64 progressMaximum_ = 0;
    int progressShift_ = 0;
};
