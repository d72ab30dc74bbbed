#pragma once
// The decisions of quitting, free of widgets: the question loop that offers
// every modified page for saving, and the order of the close query.  The
// main window supplies the pages and the steps through small interfaces.

#include "editor/PageDocument.h"

#include <QList>
#include <QString>
#include <functional>

// One page as the question loop sees it.
class AskSavePage
{
public:
    virtual ~AskSavePage() = default;
    virtual QString caption() const = 0;
    virtual PageState state() const = 0;
    virtual void setState(PageState state) = 0;
    virtual bool save() = 0;             // the page's own save (may fail)
};

// The answers of the "%s speichern?" box.
enum class SaveAnswer { Yes, No, Cancel, NoToAll, YesToAll };

struct AskSaveAllHooks {
    // Asks "%s speichern?" for the caption; Cancel also for Escape and the
    // box's close button.
    std::function<SaveAnswer(const QString &caption)> ask;
    // Processes pending window messages between pages (may be empty).
    std::function<void()> processEvents;
};

// The question loop over the pages in tab order.  Pages answered No get
// state Saved, so that their own close does not ask again.  False when the user
// chose Cancel or a page's save failed; pages saved before stay saved, those
// answered No are modified again.
bool AskSaveAllPages(const QList<AskSavePage *> &pages, bool autosave, const AskSaveAllHooks &hooks);

// The "%s speichern?" text for a caption.
QString AskSaveText(const QString &caption);

// The steps of the close query, supplied by the main window.
struct CloseQueryHooks {
    std::function<bool()> busy;            // the progress panel shows
    std::function<void()> requestAbort;    // asks the running job to stop
    std::function<bool()> confirmQuit;     // "Wirklich beenden?", true for Yes
    std::function<bool()> askSaveAll;      // false on Cancel
    std::function<void()> closeAllPages;   // the tab bar's CloseAll
    std::function<void()> writeSettings;   // the settings writer
};

// Runs the close query; true when the main window may close.  `askFirst` is
// the settings' Close.
bool RunCloseQuery(bool askFirst, const CloseQueryHooks &hooks);

// The four-line message of the crash handler.
QString CrashMessage(const QString &errorText);
