#include "check/ScriptJobs.h"

#include "check/ScriptCheck.h"
#include "check/ScriptLines.h"
#include "check/ScriptRunFrame.h"
#include "check/ScriptSort.h"
#include "editor/SearchOptions.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/TForm1.h"

#include <QListWidget>

#include <utility>
#include <vector>

#include <Qsci/qsciscintilla.h>

void CheckScript()
{
    if (Form1)
        CheckScript(Form1->ActiveChild());
}

void CheckScript(TEd_Child *page)
{
    if (!Form1 || !page || ScriptJobRunning())
        return;
    const QStringList lines = SplitScriptLines(page->Text()).Lines;
    if (lines.isEmpty())
        return;

    TScriptRunFrame frame(TScriptRunFrame::Kind::Check, page, int(lines.size()));
    Form1->ErrLog->clear();
    frame.start();

    TScriptChecker checker;
    checker.begin(lines);
    auto report = [](const QStringList &findings) {
        for (const QString &f : findings)
            Form1->ErrLog->addItem(f);
    };
    while (!checker.atEnd()) {
        if (!frame.poll(checker.next()))
            break;
        report(checker.step());
    }
    report(checker.finish(LastSearchOptions));
    frame.finish();
}

namespace {

// Puts re-indented lines back into the editor.  Each changed line gets its
// new text in place (its line end, and so the gutter marks of the line,
// stay); the lines handled so far are written whenever the window is about
// to repaint, so the page shows the progress.  The caller brackets the whole
// job in one undo action.
class TLineWriter
{
public:
    explicit TLineWriter(QsciScintilla *ed) : ed_(ed) {}

    void changed(int index, const QString &text) { pending_.push_back({index, text}); }

    void flush()
    {
        if (pending_.empty() || !ed_)
            return;
        int line = 0;
        int index = 0;
        ed_->getCursorPosition(&line, &index);
        const int top = ed_->firstVisibleLine();
        const bool ro = ed_->isReadOnly();
        const bool utf8 = ed_->isUtf8();
        ed_->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
        for (const auto &[i, text] : pending_) {
            const long from = ed_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, i);
            const long to = ed_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, i);
            const QByteArray bytes = utf8 ? text.toUtf8() : text.toLatin1();
            ed_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
            ed_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                               bytes.constData());
        }
        ed_->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, ro ? 1UL : 0UL);
        pending_.clear();
        const long start = ed_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = ed_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const int chars = int(ed_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, end));
        ed_->setCursorPosition(line, qMin(index, chars));
        ed_->setFirstVisibleLine(top);
    }

private:
    QsciScintilla *ed_;
    std::vector<std::pair<int, QString>> pending_;
};

} // namespace

void SortScript()
{
    if (Form1)
        SortScript(Form1->ActiveChild());
}

void SortScript(TEd_Child *page)
{
    if (!Form1 || !page || ScriptJobRunning())
        return;
    QsciScintilla *ed = page->SynEdit1;
    const TScriptLines src = SplitScriptLines(page->Text());
    if (src.Lines.isEmpty())
        return;
    const int count = int(src.Lines.size());

    TScriptRunFrame frame(TScriptRunFrame::Kind::Sort, page, count);
    frame.start();

    TScriptSorter sorter(ed->tabWidth());
    TLineWriter writer(ed);
    ed->beginUndoAction();
    auto flush = [&] { writer.flush(); };
    for (int i = 0; i < count; ++i) {
        if (!frame.poll(i, flush))
            break;
        const QString &old = src.Lines.at(i);
        QString t = sorter.step(old);
        if (t != old)
            writer.changed(i, t);
    }
    if (frame.page()) {
        writer.flush();
        ed->endUndoAction();
    }
    frame.finish();
}
