#pragma once
// What the pages need of the main window (TPageHost), made of the window's
// parts: the status bar shows the active page's state and caret, the error
// list takes its lines, the documents make, find and show pages, the side
// panel gives the start folder and the section tree,
// the job controller runs the long jobs, the FTP part sends server pages.
// Every page of the window has this host.

#include "editor/PageHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TDocumentController;
class TErrorListController;
class TFoldJobController;
class TPartIndex;
class TSidePanelController;
class TStatusBarController;

// The parts of the window the pages reach.
struct TPageHostParts {
    TDocumentController *documents = nullptr;
    TStatusBarController *statusBar = nullptr;
    TErrorListController *errors = nullptr;
    TSidePanelController *sidePanel = nullptr;
    TFoldJobController *foldJobs = nullptr;
    TPartIndex *index = nullptr;   // the editor pages' context menu "EditFeldPopup"
};

class TWindowPageHost : public QObject, public TPageHost
{
    Q_OBJECT
public:
    TWindowPageHost(QObject *parent, TSettingsStore &settings, TLanguageService &language,
                    const TPageHostParts &parts);

    // Where the FTP part plugs in its save of a page that came from a
    // server; without it such a page cannot be sent and the user is told.
    void setFtpSave(std::function<bool(TEd_Child *)> save);

    void PageStatusChanged(TEd_Child *page) override;
    void PageCaretMoved(TEd_Child *page, int line, int column) override;
    void PageCaptionChanged(TEd_Child *page) override;
    void PageKeyReleased(TEd_Child *page) override;
    void AddErrorLine(const QString &text) override;
    TEd_Child *NewPage(const QString &caption) override;
    TEd_Child *ActivePage() const override;
    void ActivatePage(TEd_Child *page) override;
    bool IsFileOpen(const QString &fileName) const override;
    void PageClosing(TEd_Child *page) override;
    QMenu *PageContextMenu() const override;
    QString StartFolder() const override;
    bool SaveToFTP(TEd_Child *page) override;
    TSynUniSyn *Highlighter() const override;
    TSettingsStore &SettingsStore() const override { return settings_; }
    TLanguageService &Language() const override { return language_; }
    void RebuildSectionTree() override;
    void ReindentPage(TEd_Child *page) override;
    bool JobRunning() const override;
    void JobStarted(TEd_Child *page, const TPageJob &job) override;
    void JobProgress(int index) override;
    void JobFinished(TEd_Child *page) override;
    void StopJob() override;

private:
    TSettingsStore &settings_;
    TLanguageService &language_;
    QPointer<TDocumentController> documents_;
    QPointer<TStatusBarController> statusBar_;
    QPointer<TErrorListController> errors_;
    QPointer<TSidePanelController> sidePanel_;
    QPointer<TFoldJobController> foldJobs_;
    TPartIndex *index_;
    // The FTP part's save of a server page (setFtpSave).
    std::function<bool(TEd_Child *)> ftpSave_;
};
