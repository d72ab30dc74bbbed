#include "shell/ExitController.h"

#include "base/AppPaths.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "shell/CrashGuard.h"
#include "shell/DocumentController.h"
#include "shell/FoldJobController.h"
#include "shell/HistoryFiles.h"
#include "shell/ProgressPanelController.h"
#include "shell/RecoveryController.h"
#include "shell/SearchController.h"
#include "shell/SettingsController.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <vector>

SaveAnswer SaveAnswerOf(unsigned button)
{
    switch (button) {
    case Dialogs::Yes: return SaveAnswer::Yes;
    case Dialogs::No: return SaveAnswer::No;
    case Dialogs::NoToAll: return SaveAnswer::NoToAll;
    case Dialogs::YesToAll: return SaveAnswer::YesToAll;
    default: return SaveAnswer::Cancel;
    }
}

QString AskSaveText(const QString &caption)
{
    return QStringLiteral("%1 speichern?").arg(caption);
}

bool AskSaveAllPages(const QList<AskSavePage *> &pages, bool autosave, const AskSaveAllHooks &hooks)
{
    // "Ja für alle" / "Nein für alle" answer every later page too.
    bool yesToAll = false;
    bool noToAll = false;
    // Pages answered No count as saved so that their own close asks no
    // more - once every page is answered: until then they stay modified,
    // so that a signal that ends the program meanwhile leaves recovery
    // copies of them too.  A Cancel keeps them open with their text unsaved.
    // Cancel, and a save that failed (its text would be lost), stop the
    // questions; the pages answered No are still modified then.
    QList<AskSavePage *> declined;
    for (AskSavePage *page : pages) {
        if (!page)
            continue;
        if (page->state() == PageState::Modified) {
            if (autosave || yesToAll) {
                if (!page->save())
                    return false;
            } else if (noToAll) {
                declined << page;
            } else {
                const SaveAnswer a = hooks.ask ? hooks.ask(page->caption()) : SaveAnswer::Cancel;
                switch (a) {
                case SaveAnswer::YesToAll:
                    yesToAll = true;
                    [[fallthrough]];
                case SaveAnswer::Yes:
                    if (!page->save())
                        return false;
                    break;
                case SaveAnswer::NoToAll:
                    noToAll = true;
                    [[fallthrough]];
                case SaveAnswer::No:
                    declined << page;
                    break;
                case SaveAnswer::Cancel:
                    return false;
                }
            }
        }
        if (hooks.processEvents)
            hooks.processEvents();
    }
    for (AskSavePage *d : declined)
        d->setState(PageState::Saved);
    return true;
}

bool RunCloseQuery(bool askFirst, const CloseQueryHooks &hooks)
{
    if (hooks.busy && hooks.busy()) {
        if (hooks.requestAbort)
            hooks.requestAbort();
        return false;
    }
    if (askFirst && !(hooks.confirmQuit && hooks.confirmQuit()))
        return false;
    if (hooks.askSaveAll && !hooks.askSaveAll())
        return false;
    if (hooks.closeAllPages)
        hooks.closeAllPages();
    if (hooks.writeSettings)
        hooks.writeSettings();
    return true;
}

QString CrashMessage(const QString &errorText)
{
    return QStringLiteral("Ups, da gab es wohl einen Fehler. :o(\n"
                          "Das Programm wird noch soweit möglich alle Texte speichern und sich dann beenden.\n"
                          "Fehler Code: %1\n"
                          "Fehler Nachricht: %2")
        .arg(QString::number(0), errorText);
}

QStringList WriteHistoryFiles(const QList<QPair<QString, QStringList>> &files)
{
    QStringList failed;
    for (const auto &[path, entries] : files) {
        if (!WriteHistoryFile(path, entries))
            failed << path;
    }
    return failed;
}

QString HistoryWriteErrorText(const QStringList &failedPaths)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.")
        .arg(failedPaths.join(QStringLiteral("\", \"")));
}

// --- the window's side ------------------------------------------------------------

namespace {
// A page of the window as the question loop sees it.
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
    bool save() override { return page_ && TDocumentService::Save(*page_->Document()); }

private:
    QPointer<TEd_Child> page_;
};
} // namespace

TExitController::TExitController(const Parts &parts) : QObject(parts.window), p_(parts)
{
    setObjectName(QStringLiteral("ExitController"));
    // "Abbrechen" asks the running job to stop.
    connect(p_.progress, &TProgressPanelController::abortClicked, p_.foldJobs, &TFoldJobController::StopJob);
    CrashGuard::setExceptionHandler([this](const QString &m) { crash(m); });
}

TExitController::~TExitController()
{
    CrashGuard::setExceptionHandler({});
}

void TExitController::handleClose(QCloseEvent *e)
{
    if (!closeQuery()) {
        e->ignore();
        return;
    }
    closeDown();
    e->accept();
}

bool TExitController::closeQuery()
{
    const Parts &p = p_;
    CloseQueryHooks h;
    h.busy = [&p] { return p.progress->isShown(); };
    h.requestAbort = [&p] { p.foldJobs->StopJob(); };
    h.confirmQuit = [&p] {
        return Dialogs::confirm(p.window, QStringLiteral("Wirklich beenden?"), Dialogs::Yes | Dialogs::No)
               == Dialogs::Yes;
    };
    h.askSaveAll = [this] { return askSaveAll(); };
    h.closeAllPages = [&p] {
        // Every page has had its say; what the user declined is not kept.
        RecoveryStore::clearAll();
        p.documents->closeAll();
    };
    h.writeSettings = [&p] {
        if (!p.settingsFile->WriteSettings()) {
            Dialogs::error(p.window, QStringLiteral("Die Einstellungen konnten nicht in \"%1\" gespeichert werden.")
                                         .arg(AppPaths::file(QStringLiteral("Pendrake.ini"))));
        }
    };
    return RunCloseQuery(p.settings->current().Close, h);
}

bool TExitController::askSaveAll(TEd_Child *keep)
{
    std::vector<std::unique_ptr<PageAdapter>> own;
    QList<AskSavePage *> pages;
    for (TEd_Child *p : p_.documents->Pages()) {
        own.push_back(std::make_unique<PageAdapter>(p));
        pages << own.back().get();
    }
    AskSaveAllHooks hooks;
    hooks.ask = [this](const QString &caption) {
        return SaveAnswerOf(Dialogs::confirm(p_.window, AskSaveText(caption),
                                             Dialogs::Yes | Dialogs::No | Dialogs::Cancel | Dialogs::NoToAll |
                                                 Dialogs::YesToAll));
    };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    const bool ok = AskSaveAllPages(pages, p_.settings->current().Autosave, hooks);
    // The page that stays open keeps its unsaved text when answered No.
    for (const auto &a : own) {
        if (ok && a->declined && a->page() && a->page() == keep)
            keep->SetState(PageState::Modified);
    }
    return ok;
}

void TExitController::closeDown()
{
    TDocumentController *documents = p_.documents;
    QList<QPair<QString, QStringList>> files;
    if (TSearchController *search = p_.search)
        files.append({AppPaths::file(QStringLiteral("such.sav")), search->quickSearchHistory()});
    files.append({AppPaths::file(QStringLiteral("last.sav")), documents->recentFiles()});
    const QStringList failed = WriteHistoryFiles(files);
    if (!failed.isEmpty())
        Dialogs::error(p_.window, HistoryWriteErrorText(failed));
    documents->setRecentFiles({});
}

void TExitController::crash(const QString &message)
{
    Dialogs::messageBox(p_.window, Dialogs::Kind::Error, CrashMessage(message), Dialogs::Ok);
    // A job's busy sign must not keep a page from asking about its text.
    if (TProgressPanelController *progress = p_.progress)
        progress->hidePanel();
    TRecoveryController *recovery = p_.recovery;
    if (recovery)
        recovery->RefreshRecoveryCopies();
    for (TEd_Child *p : p_.documents->Pages()) {
        if (p)
            p->Document()->SetReadOnly(false);
    }
    p_.documents->closeAll();
    // Pages that are still open and modified (their close was refused) get
    // a recovery copy; pages the user answered have been dealt with.
    RecoveryStore::clearAll();
    for (TEd_Child *p : p_.documents->Pages()) {
        if (recovery && p && !p->isClosing() && p->State() == PageState::Modified)
            recovery->SnapshotPage(p, true);
    }
    RecoveryStore::writeAllAndReport();
    CrashGuard::terminate();
}
