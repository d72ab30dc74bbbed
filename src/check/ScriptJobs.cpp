#include "check/ScriptJobs.h"

#include "check/ScriptCheck.h"
#include "check/ScriptRunFrame.h"
#include "check/Reindent.h"
#include "editor/PageHost.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"

#include <QListWidget>
#include <QTimer>

#include <utility>

#include <Qsci/qsciscintilla.h>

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
    const TTextLines lines(page->SynEdit1->bytesView());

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

namespace {

// Puts the re-indented text into the page in one replacement of the whole
// text: one undo step that also undoes at once, no line is removed or added
// on the way (so folds find their lines again), every line keeps its own
// line end, and caret and scroll position stay where they were.
void WriteText(TEd_Child *page, const QByteArray &bytes)
{
    TSynEdit *ed = page->SynEdit1;
    int line = 0;
    int index = 0;
    ed->getCursorPosition(&line, &index);
    const int top = ed->firstVisibleLine();
    ed->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // Undoing the re-indent restores the whole text, and the editor would
    // leave the caret at the end of the script: the caret and the view go
    // back to where they were before, once the editor has placed its caret.
    ed->addUndoMarker([ed, line, index, top] {
        QTimer::singleShot(0, ed, [ed, line, index, top] {
            ed->setCursorPosition(qMin(line, ed->lines() - 1), index);
            ed->setFirstVisibleLine(top);
        });
    });
    ed->replaceAllBytes(bytes);
    ed->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    const long start = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const int chars = int(ed->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, end));
    ed->setCursorPosition(line, qMin(index, chars));
    ed->setFirstVisibleLine(top);
}

} // namespace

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
        TReindentedText result = ReindentText(page->SynEdit1->bytesView(), page->SynEdit1->tabWidth(),
                                              [&frame](qsizetype i) { return frame.poll(int(i)); });
        // Lines not reached after an abort stay as they were.
        if (result.changed && frame.page())
            WriteText(page, result.bytes);
    }
    frame.finish();
}
