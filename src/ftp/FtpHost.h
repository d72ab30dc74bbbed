#pragma once
// What the FTP dialog and the silent save need from the main window.  The
// main window implements it and hands it to TFTPForm.

#include <QString>

class QWidget;

// Where a page on the server lives: the fields of an FTP page (`FTPHost`,
// `FTPPort`, `FTPUser`, `FTPPassword`, `FTPDir`) and its remote name
// (the page's `FileName`).
struct FtpPageOrigin {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString dir;   // the server's folder, absolute
    QString name;  // the file's name in that folder

    // Two pages are the same file on the same server; the login does not
    // matter.
    bool sameFile(const FtpPageOrigin &other) const
    {
        return host == other.host && port == other.port && dir == other.dir && name == other.name;
    }
};

class FtpHost
{
public:
    virtual ~FtpHost() = default;

    // The program's folder; "Temp.bak" there carries every transfer.
    virtual QString programDir() const = 0;

    // Brings the FTP page of that file to the front; false when no such
    // page is open.
    virtual bool activateFtpPage(const FtpPageOrigin &origin) = 0;
    // A new page with the text of the downloaded file at `path`: named
    // origin.name, `Origin` 1, `State` 1, the five FTP fields from `origin`,
    // caption updated, in front, status bar refreshed and section tree
    // built.  A file the page cannot take is refused with a message.
    virtual void openFtpPage(const FtpPageOrigin &origin, const QString &path) = 0;

    // Writes the active page's text to `path` as it is saved (folds put
    // back, its own encoding and line ends).  False when there is no page or
    // the text cannot be written (the user has been told why).
    virtual bool writeActivePage(const QString &path) = 0;
    // The active page's `FileName` (its remote name for an FTP page).
    virtual QString activePageFileName() const = 0;
    // The active page was uploaded: `Origin` 1, `FileName` := origin.name,
    // `State` 1, the five FTP fields; caption updated.
    virtual void activePageUploaded(const FtpPageOrigin &origin) = 0;

    // The main window's progress panel `StartPanel`: title `SText1`, line
    // `Label3`, bar `PBar1` at 0.  Hidden again by hideProgress().
    virtual void showProgress(const QString &title, const QString &line) = 0;
    virtual void setProgressMaximum(qint64 maximum) = 0;
    virtual void setProgressPosition(qint64 position) = 0;
    virtual void hideProgress() = 0;

    // Refreshes the status bar from the active page (`Statusbar_AktExecute`).
    virtual void refreshStatusBar() = 0;

    // Parent of the boxes the silent save shows.
    virtual QWidget *dialogParent() const = 0;
};
