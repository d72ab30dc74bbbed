// Folding and gutter marks of an editor page.  The work is done by the
// page's TFoldEngine and TGutterMarks; the page's methods forward to them.

#include "editor/TEd_Child.h"

#include "base/Dialogs.h"
#include "editor/BracketBalance.h"
#include "editor/EditorOps.h"
#include "editor/FoldEngine.h"
#include "editor/GutterMarks.h"
#include "editor/PageFolding.h"
#include "editor/PageHost.h"
#include "editor/SynEdit.h"

// The page's fold engine and gutter marks, working together.
class TPageFolds : public QObject
{
public:
    // Engine and gutter become children of this object, itself a child of the page, so Qt deletes
    // them with the page. They meet only through these callbacks. The gutter asks the engine about
    // a 0-based line, folding places the folded glyph, unfolding clears the line's marks and
    // status changes reach the document.
    explicit TPageFolds(TEd_Child *page) : QObject(page)
    {
        setObjectName(QStringLiteral("PageFolds"));
        TPageDocument *doc = page->Document();
        engine = new TFoldEngine(page->SynEdit1, doc, this);
        gutter = new TGutterMarks(page->SynEdit1, this);
        gutter->isLineFolded = [this](int line0) { return engine->IsLineFolded(line0); };
        gutter->reportError = [page](const QString &t) { page->Host()->AddErrorLine(t); };
        engine->onFolded = [this](int line0) { gutter->PlaceGlyph(line0, GlyphFolded); };
        engine->onUnfolded = [this](int line0) { gutter->RemoveMarks(line0); };
        engine->onStatusChanged = [doc] { doc->FoldsChanged(); };
    }
    TFoldEngine *engine = nullptr;
    TGutterMarks *gutter = nullptr;
};

namespace {

// Null for a null page and for a page where attachFolding has not created the folds; callers then
// skip or fall back.
TPageFolds *foldsOf(const TEd_Child *page)
{
    return page ? page->pageFolds() : nullptr;
}

int caretLine(const TEd_Child *page)
{
    return EditorOps::caretLine(page->SynEdit1);
}

} // namespace

TFoldEngine *FoldEngineOf(const TEd_Child *page)
{
    TPageFolds *f = foldsOf(page);
    return f ? f->engine : nullptr;
}

TGutterMarks *GutterOf(const TEd_Child *page)
{
    TPageFolds *f = foldsOf(page);
    return f ? f->gutter : nullptr;
}

TPageFolds *TEd_Child::pageFolds() const
{
    return folds_;
}

// Creates the folds once; a second call, or one made while SynEdit1 is null, changes nothing.
void TEd_Child::attachFolding()
{
    if (SynEdit1 && !folds_)
        folds_ = new TPageFolds(this);
}

// After a key the caret's line is known from the key's report of the caret
// (same position, same text): not looked up in the editor once more.
void TEd_Child::RemoveCaretLineMarks()
{
    if (TGutterMarks *g = GutterOf(this)) {
        int line = 0, column = 0;
        CaretLineColumn(&line, &column);
        g->RemoveMarks(line);
    }
}

void TEd_Child::UpdateCaretLineMarks()
{
    if (TGutterMarks *g = GutterOf(this)) {
        int line = 0, column = 0;
        CaretLineColumn(&line, &column);
        g->MarkLine(line, TGutterMarks::When::KeyUp);
    }
}

// Fills utf8 with the text as saved. That is the editor's bytes without an engine, else the
// engine's text with folds put back. On failure the user is warned and false tells the caller not
// to save.
bool TEd_Child::UnfoldedBytes(QByteArray &utf8)
{
    TFoldEngine *e = FoldEngineOf(this);
    if (!e) {
        utf8 = SynEdit1->bytes();
        return true;
    }
    if (!e->UnfoldedBytes(&utf8)) {
        Dialogs::warning(this, SaveRefusedWarning());
        return false;
    }
    return true;
}

// --- the page's methods ---------------------------------------------------------

bool TEd_Child::IsFolded(const QString &Line) const
{
    // Asks the document's fold store about the line's text rather than the engine, so it works
    // without folding attached.
    return FoldStoreHolds(Document()->Folds(), Line);
}

bool TEd_Child::IsLineFolded(int LineNo) const
{
    TFoldEngine *e = FoldEngineOf(this);
    return e && e->IsLineFolded(LineNo - 1);
}

bool TEd_Child::FoldAt(int LineNo)
{
    TFoldEngine *e = FoldEngineOf(this);
    return e && e->FoldAt(LineNo);
}

void TEd_Child::UnfoldAt(int LineNo)
{
    if (TFoldEngine *e = FoldEngineOf(this))
        e->UnfoldAt(LineNo);
}

bool TEd_Child::FoldCurrent()
{
    return FoldAt(caretLine(this) + 1);
}

void TEd_Child::UnfoldCurrent()
{
    UnfoldAt(caretLine(this) + 1);
}

void TEd_Child::FoldAll()
{
    TFoldEngine *e = FoldEngineOf(this);
    if (!e)
        return;
    // A refused fold-all only adds a hint to the host's error lines.
    if (!e->FoldAll())
        Host()->AddErrorLine(FoldLimitHint());
}

void TEd_Child::UnfoldAll()
{
    TFoldEngine *e = FoldEngineOf(this);
    // Without folds there is nothing to restore, so the engine is not asked.
    if (!e || FoldCount() == 0)
        return;
    const QStringList lost = e->UnfoldAll();
    if (lost.isEmpty())
        return;
    // What could not be put back goes to a page of its own.
    Dialogs::warning(this, FoldsLostWarning());
    // When the host gives no page, the method ends after the warning.
    TEd_Child *np = Host()->NewPage(QStringLiteral("unbekannt"));
    if (!np)
        return;
    // The new page is marked New and File, filled from the lost texts, brought to the front and
    // reindented.
    np->SetState(PageState::New);
    np->SetOrigin(PageOrigin::File);
    np->SetFileName(QStringLiteral("unbekannt.scp"));
    np->SetLines(LostFoldsPageLines(lost));
    Host()->ActivatePage(np);
    Host()->ReindentPage(np);
}

bool TEd_Child::SaveUnfolded(const QString &Path)
{
    // Without folds nothing is written to Path.
    if (FoldCount() == 0)
        return true;
    return TDocumentService::WriteTo(*Document(), Path, false);
}

bool TEd_Child::HasMark(int LineNo) const
{
    TGutterMarks *g = GutterOf(this);
    return g && g->HasMark(LineNo);
}

bool TEd_Child::BracketsBalanced(const QString &Line, const QString &Open, const QString &Close)
{
    // The leading :: reaches the free function rather than this member.
    return ::BracketsBalanced(Line, Open, Close);
}
