// Quitting the program: the close query with its questions, the close
// handler that writes the history files, the stop commands and the crash
// handler for exceptions that reach the event dispatch.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"
#include "shell/SearchController.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/AppPaths.h"
#include "shell/CrashGuard.h"
#include "base/Dialogs.h"
#include "shell/ExitController.h"
#include "shell/RecoveryController.h"
#include "shell/HistoryFiles.h"
#include "shell/ProgressPanelController.h"
#include "base/SettingsStore.h"
#include "shell/StatusExitState.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include <Qsci/qsciscintilla.h>

namespace {
class PageAdapter : public AskSavePage
{
public:
    explicit PageAdapter(TEd_Child *p) : page_(p) {}
    TEd_Child *page() const { return page_; }
    bool declined = false;   // answered No (state Saved without a save)

    QString caption() const override { return page_ ? page_->Caption() : QString(); }
    PageState state() const override { return page_ ? page_->State() : PageState::Saved; }
    void setState(PageState s) override
    {
        declined = s == PageState::Saved;
        if (page_)
            page_->SetState(s);
    }
    bool save() override { return page_ && page_->Save(); }

private:
    QPointer<TEd_Child> page_;
};

SaveAnswer toAnswer(unsigned button)
{
    switch (button) {
    case Dialogs::Yes: return SaveAnswer::Yes;
    case Dialogs::No: return SaveAnswer::No;
    case Dialogs::NoToAll: return SaveAnswer::NoToAll;
    case Dialogs::YesToAll: return SaveAnswer::YesToAll;
    default: return SaveAnswer::Cancel;
    }
}

} // namespace

void TForm1::setupExit()
{
    connect(progress_, &TProgressPanelController::abortClicked, this, [this] { Button1Click(); });

    CrashGuard::setExceptionHandler([this](const QString &m) { ApplicationEvents1Exception(m); });
    connect(this, &QObject::destroyed, [] { CrashGuard::setExceptionHandler({}); });
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

bool TForm1::FormCloseQuery()
{
    CloseQueryHooks h;
    h.busy = [this] { return progress_ && progress_->isShown(); };
    h.requestAbort = [this] { StopJob(); };
    h.confirmQuit = [this] {
        return Dialogs::confirm(this, QStringLiteral("Wirklich beenden?"), Dialogs::Yes | Dialogs::No) == Dialogs::Yes;
    };
    h.askSaveAll = [this] { return AskSaveAll(); };
    h.closeAllPages = [this] {
        // Every page has had its say; what the user declined is not kept.
        RecoveryStore::clearAll();
        closeAllPages(this);
    };
    h.writeSettings = [this] {
        if (!WriteSettings()) {
            Dialogs::error(this, QStringLiteral("Die Einstellungen konnten nicht in \"%1\" gespeichert werden.")
                                     .arg(AppPaths::file(QStringLiteral("Pendrake.ini"))));
        }
    };
    return RunCloseQuery(settings().Close, h);
}

bool TForm1::AskSaveAll(TEd_Child *keep)
{
    std::vector<std::unique_ptr<PageAdapter>> own;
    QList<AskSavePage *> pages;
    for (TEd_Child *p : allPages(this)) {
        own.push_back(std::make_unique<PageAdapter>(p));
        pages << own.back().get();
    }
    AskSaveAllHooks hooks;
    hooks.ask = [this](const QString &caption) {
        return toAnswer(Dialogs::confirm(this, AskSaveText(caption),
                                         Dialogs::Yes | Dialogs::No | Dialogs::Cancel | Dialogs::NoToAll |
                                             Dialogs::YesToAll));
    };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    const bool ok = AskSaveAllPages(pages, settings().Autosave, hooks);
    // The page that stays open keeps its unsaved text when answered No.
    for (const auto &a : own) {
        if (ok && a->declined && a->page() && a->page() == keep)
            keep->SetState(PageState::Modified);
    }
    return ok;
}

void TForm1::FormClose()
{
    QStringList failed;
    if (search_) {
        const QStringList entries = search_->quickSearchHistory();
        const QString path = AppPaths::file(QStringLiteral("such.sav"));
        if (!WriteHistoryFile(path, entries))
            failed << path;
    }
    {
        const QString path = AppPaths::file(QStringLiteral("last.sav"));
        if (!WriteHistoryFile(path, documents_->recentFiles()))
            failed << path;
    }
    if (!failed.isEmpty()) {
        Dialogs::error(this, QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
                                 .arg(failed.join(QStringLiteral("\", \""))));
    }
    documents_->setRecentFiles({});
}

void TForm1::Pendrake_CloseExecute()
{
    close();
}

void TForm1::Button1Click()
{
    StopJob();
}

void TForm1::ApplicationEvents1Exception(const QString &message)
{
    Dialogs::messageBox(this, Dialogs::Kind::Error, CrashMessage(message), Dialogs::Ok);
    // A job's busy sign must not keep a page from asking about its text.
    if (progress_)
        progress_->hidePanel();
    recovery_->RefreshRecoveryCopies();
    for (TEd_Child *p : allPages(this)) {
        if (p)
            p->Document()->SetReadOnly(false);
    }
    closeAllPages(this);
    // Pages that are still open and modified (their close was refused) get
    // a recovery copy; pages the user answered have been dealt with.
    RecoveryStore::clearAll();
    for (TEd_Child *p : allPages(this)) {
        if (p && !p->isClosing() && p->State() == PageState::Modified)
            recovery_->SnapshotPage(p, true);
    }
    RecoveryStore::writeAllAndReport();
    CrashGuard::terminate();
}
