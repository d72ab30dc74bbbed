/*
 * Stands in for the main window behind the FtpHost interface: each override either stores what the
 * dialog passed in or returns a value the test set in a public field. Opened pages keep their
 * origin together with the bytes read from the downloaded file. activateFtpPage searches these
 * pages with sameFile, so asking again for the same server file counts as an activation instead of
 * a new page. Progress calls update fields and can run the test's onProgress hook, which lets a
 * test act in the middle of a transfer.
 */
#pragma once
// The main window as the FTP dialog sees it, recording what it is asked.

#include "ftp/FtpHost.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <functional>

class FakeFtpHost : public FtpHost
{
public:
    QString programDir() const override { return dir.path(); }

    bool activateFtpPage(const FtpPageOrigin &origin) override
    {
        for (const auto &p : pages) {
            if (p.first.sameFile(origin)) {
                ++activated;
                return true;
            }
        }
        return false;
    }
    void openFtpPage(const FtpPageOrigin &origin, const QString &path) override
    {
        QFile f(path);
        // The file is read during the call, so the recorded bytes are what the dialog handed over
        // at that moment. A file that cannot be opened is recorded with a marker text rather than
        // left out of pages.
        pages.append({origin, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>")});
    }

    bool writeActivePage(const QString &path) override
    {
        // Setting havePage to false lets a test present a page whose text cannot be had, so the
        // save path gets a failure.
        if (!havePage)
            return false;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(pageBytes) == pageBytes.size();
    }
    QString activePageFileName() const override { return pageFileName; }
    void activePageUploaded(const FtpPageOrigin &origin) override { uploaded.append(origin); }

    void showProgress(const QString &title, const QString &line) override
    {
        progressTitle = title;
        progressLine = line;
        progressShown = true;
        ++progressShows;
    }
    void setProgressMaximum(qint64 maximum) override { progressMaximum = maximum; }
    void setProgressPosition(qint64 position) override
    {
        progressPosition = position;
        // The hook runs synchronously inside the progress update, so it sees the dialog in its
        // mid-transfer state.
        if (onProgress)
            onProgress(position);
    }
    void hideProgress() override { progressShown = false; }
    void refreshStatusBar() override { ++statusRefreshes; }
    QWidget *dialogParent() const override { return nullptr; }

    QTemporaryDir dir;
    QList<QPair<FtpPageOrigin, QByteArray>> pages;  // opened pages
    int activated = 0;
    bool havePage = true;
    QByteArray pageBytes;
    QString pageFileName;
    QList<FtpPageOrigin> uploaded;
    QString progressTitle;
    QString progressLine;
    bool progressShown = false;
    int progressShows = 0;
    qint64 progressMaximum = 0;
    qint64 progressPosition = 0;
    std::function<void(qint64)> onProgress;
    int statusRefreshes = 0;
};
