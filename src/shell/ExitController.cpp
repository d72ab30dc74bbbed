#include "shell/ExitController.h"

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
    // more; a Cancel keeps them open with their text unsaved.
    QList<AskSavePage *> declined;
    // Cancel, and a save that failed (its text would be lost), stop the
    // questions; the pages answered No are modified again.
    const auto stop = [&declined] {
        for (AskSavePage *d : declined)
            d->setState(PageState::Modified);
        return false;
    };
    for (AskSavePage *page : pages) {
        if (!page)
            continue;
        if (page->state() == PageState::Modified) {
            if (autosave || yesToAll) {
                if (!page->save())
                    return stop();
            } else if (noToAll) {
                page->setState(PageState::Saved);
                declined << page;
            } else {
                const SaveAnswer a = hooks.ask ? hooks.ask(page->caption()) : SaveAnswer::Cancel;
                switch (a) {
                case SaveAnswer::YesToAll:
                    yesToAll = true;
                    [[fallthrough]];
                case SaveAnswer::Yes:
                    if (!page->save())
                        return stop();
                    break;
                case SaveAnswer::NoToAll:
                    noToAll = true;
                    [[fallthrough]];
                case SaveAnswer::No:
                    page->setState(PageState::Saved);
                    declined << page;
                    break;
                case SaveAnswer::Cancel:
                    return stop();
                }
            }
        }
        if (hooks.processEvents)
            hooks.processEvents();
    }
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
