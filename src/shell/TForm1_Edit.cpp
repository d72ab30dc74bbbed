// Editing commands of the main window: clipboard, undo and redo, select
// all, delete line, case conversion, comment and uncomment, number
// conversion.  The work itself is done by EditorOps on the active page's
// editor.

#include "shell/TForm1.h"
#include "shell/SearchController.h"

#include "editor/EditorOps.h"
#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "editor/TextTransforms.h"

#include <QApplication>

#include <functional>

namespace {

// The page's view, where the edit commands act (selection, caret,
// clipboard).
QsciScintilla *editorOf(TEd_Child *page)
{
    return page ? page->SynEdit1 : nullptr;
}

} // namespace

namespace {
// Clipboard, select all, undo and redo act only when the editor may; those
// that change the text do nothing on a read-only editor and mark the page
// modified.
void onEditor(TForm1 *f, const std::function<void(TEd_Child *, QsciScintilla *)> &op)
{
    TEd_Child *page = f->ActiveChild();
    QsciScintilla *e = editorOf(page);
    if (!e || !f->EditorMayAct())
        return;
    op(page, e);
}

void changeEditor(TForm1 *f, void (QsciScintilla::*op)())
{
    onEditor(f, [op](TEd_Child *p, QsciScintilla *e) {
        if (e->isReadOnly())
            return;
        (e->*op)();
        p->MarkModified();
    });
}

void comment(TEd_Child *p, bool doComment)
{
    QsciScintilla *e = editorOf(p);
    if (!e || e->isReadOnly() || p->LineCount() < 1)
        return;
    EditorOps::commentLines(e, doComment);
    p->MarkModified();
}
} // namespace

void TForm1::EditCut1Execute() { changeEditor(this, &QsciScintilla::cut); }
void TForm1::EditCopy1Execute() { onEditor(this, [](TEd_Child *, QsciScintilla *e) { e->copy(); }); }
void TForm1::EditDelete1Execute() { changeEditor(this, &QsciScintilla::removeSelectedText); }
void TForm1::EditPaste1Execute() { changeEditor(this, &QsciScintilla::paste); }
void TForm1::EditSelectAll1Execute() { onEditor(this, [](TEd_Child *, QsciScintilla *e) { e->selectAll(); }); }
void TForm1::EditUndo1Execute() { changeEditor(this, &QsciScintilla::undo); }
void TForm1::EditRedo1Execute() { changeEditor(this, &QsciScintilla::redo); }

void TForm1::EditDeleteLineExecute()
{
    // The gutter marks come back as the lines are painted; the page's state
    // stays as it is.
    TEd_Child *page = ActiveChild();
    if (!page)
        return;
    const TPageDocument::KeepStateEdit unmarked(page->Document());
    EditorOps::deleteLine(editorOf(page));
}

void TForm1::UpperCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelUpperCase();
}

void TForm1::LowerCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelLowerCase();
}

void TForm1::FirstUpperCharExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->SelCapitalize();
}

void TForm1::AuskommentierenExecute() { comment(ActiveChild(), true); }
void TForm1::EntkommentierenExecute() { comment(ActiveChild(), false); }

namespace {
// A converted number is an edit: the page's document becomes modified, so
// that closing it asks to save.  A selection that is no number stays as it
// is.
void convertNumber(TEd_Child *page, bool (*convert)(const QString &, QString &))
{
    if (page)
        EditorOps::replaceSelectionIf(editorOf(page), convert);
}
} // namespace

void TForm1::Hex2DecExecute() { convertNumber(ActiveChild(), HexToDecText); }
void TForm1::Dec2HexExecute() { convertNumber(ActiveChild(), DecToHexText); }

bool TForm1::EditorMayAct() const
{
    if (search_ && search_->holdsInput())
        return false;
    // Printer set-up, print and open dialogs are modal.
    if (QApplication::activeModalWidget())
        return false;
    return true;
}
