#include "check/ScriptRunFrame.h"

#include "base/Paths.h"
#include "base/SettingsStore.h"
#include "editor/PageHost.h"
#include "editor/TEd_Child.h"

#include <QCoreApplication>

int TScriptRunFrame::RefreshIntervalMs = 16;

TScriptRunFrame::TScriptRunFrame(Kind kind, TEd_Child *page, int lineCount)
    : kind_(kind), page_(page), host_(page->Host()), lineCount_(lineCount)
{
}

void TScriptRunFrame::start()
{
    const bool check = kind_ == Kind::Check;
    const QString file = FilePart(page_->FileName());
    TPageJob job;
    job.title = check ? QStringLiteral("Prüfe Script %1").arg(file) : QStringLiteral("Sortiere Script %1").arg(file);
    job.lineCount = lineCount_;
    // Only the check empties the error list, locks the tab bar and disables
    // "Abbrechen" again at its end.
    job.clearsErrors = check;
    job.locksTabs = check;
    job.abortOffAtEnd = check;
    const bool nopm = page_->settings().NOPM;
    job.abortable = !nopm;
    processMessages_ = !nopm;
    job.cancel = cancel_;

    if (check) {
        page_->Document()->SetReadOnly(true);
        host_->JobStarted(page_, job);
        QCoreApplication::processEvents();
    } else {
        host_->JobStarted(page_, job);
        QCoreApplication::processEvents();
        if (page_)
            page_->Document()->SetReadOnly(true);
    }
    clock_.start();
    lastRefresh_ = clock_.elapsed();
}

bool TScriptRunFrame::poll(int index)
{
    lastIndex_ = index;
    // Repainting and processing messages on every line would dominate the
    // run time; doing it at screen rate looks and reacts the same.
    if (processMessages_ && (RefreshIntervalMs <= 0 || clock_.elapsed() - lastRefresh_ >= RefreshIntervalMs)) {
        host_->JobProgress(index);
        QCoreApplication::processEvents();
        lastRefresh_ = clock_.elapsed();
    }
    // The page must not vanish under a running job; should it happen all
    // the same, stop as if asked to.
    if (!page_)
        return false;
    return !cancel_->cancelled();
}

void TScriptRunFrame::finish()
{
    // Leave the panel showing the last line handled, as if it had been
    // updated on every line.
    if (lastIndex_ >= 0)
        host_->JobProgress(lastIndex_);
    if (kind_ == Kind::Reindent && page_)
        page_->MarkModified();
    if (page_)
        page_->Document()->SetReadOnly(false);
    host_->JobFinished(page_);
}
