#pragma once
// The main window as the FTP dialog's host: pages that come from a server
// or go to one, the active page's text, and the progress panel while a page
// is sent silently.  CreateFTPForm makes the dialog and plugs its silent
// save into the main window.

#include "ftp/FtpHost.h"
#include "ftp/TFTPForm.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class TEd_Child;
class TForm1;

class TFtpPageHost : public QObject, public FtpHost
{
    Q_OBJECT
public:
    explicit TFtpPageHost(TForm1 *form);
    void setDialog(TFTPForm *dialog) { dialog_ = dialog; }

    QString programDir() const override;
    bool activateFtpPage(const FtpPageOrigin &origin) override;
    void openFtpPage(const FtpPageOrigin &origin, const QString &path) override;
    bool writeActivePage(const QString &path) override;
    QString activePageFileName() const override;
    void activePageUploaded(const FtpPageOrigin &origin) override;
    void showProgress(const QString &title, const QString &line) override;
    void setProgressMaximum(qint64 maximum) override;
    void setProgressPosition(qint64 position) override;
    void hideProgress() override;
    void refreshStatusBar() override;
    QWidget *dialogParent() const override;

    // Sends an FTP page to where it came from (what the main window's setFtpSave gets).
    bool SavePage(TEd_Child *page);

private:
    TForm1 *f_;
    QPointer<TFTPForm> dialog_;
    QPointer<TEd_Child> saving_;   // the page SavePage sends
    QMetaObject::Connection abort_;
};

// Where an FTP page lives: its login, folder and remote name.
FtpPageOrigin FtpOriginOf(const TEd_Child *page);
// Makes a page an FTP page of that origin, saved.
void SetFtpOrigin(TEd_Child *page, const FtpPageOrigin &origin);

// Creates the FTP dialog (hidden, owned by the main window) with
// the main window as its host, and makes it the main window's FTP save.
TFTPForm *CreateFTPForm(TForm1 *form);
