#include "check/ScriptJobs.h"

#include "check/ScriptCheck.h"
#include "check/ScriptRunFrame.h"
#include "check/Reindent.h"
#include "editor/PageHost.h"
#include "editor/SearchOptions.h"
#include "editor/TEd_Child.h"

#include <QListWidget>

#include <utility>


void CheckScript(TEd_Child *page, const TSearchOptions &eofOptions)
{
    if (!page || page->Host()->JobRunning())
        return;
    const int count = page->LineCount();
    if (count == 0)
        return;

    TScriptRunFrame frame(TScriptRunFrame::Kind::Check, page, count);
    frame.start();
    if (!frame.page()) {
        frame.finish();
        return;
    }
    // The editor stays read-only until the end: its bytes are read where
    // they lie, as lines, without a copy.
    const TTextLines lines = page->Document()->Lines();

    TScriptChecker checker;
    checker.begin(lines);
    TPageHost *host = page->Host();
    auto report = [host](const QStringList &findings) {
        for (const QString &f : findings)
            host->AddErrorLine(f);
    };
    while (!checker.atEnd()) {
        if (!frame.poll(checker.next()))
            break;
        report(checker.step());
    }
    if (frame.page())
        report(checker.finish(eofOptions));
    frame.finish();
}

void SortScript(TEd_Child *page)
{
    if (!page || page->Host()->JobRunning())
        return;
    const int count = page->LineCount();
    if (count == 0)
        return;

    TScriptRunFrame frame(TScriptRunFrame::Kind::Reindent, page, count);
    frame.start();
    if (frame.page()) {
        // Read-only from here on: the lines are read where they lie.
        TReindentedText result = ReindentText(page->Document()->Bytes(), page->TabWidth(),
                                              [&frame](qsizetype i) { return frame.poll(int(i)); });
        // Lines not reached after an abort stay as they were.
        if (result.changed && frame.page())
            page->ReplaceTextKeepingView(result.bytes);
    }
    frame.finish();
}
