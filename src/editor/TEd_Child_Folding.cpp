// Folding and gutter marks of an editor page.  The work is done by the
// page's TFoldEngine and TGutterMarks; the page's methods forward to them.

#include "editor/TEd_Child.h"

#include "editor/BracketBalance.h"
#include "editor/FoldEngine.h"
#include "editor/GutterMarks.h"
#include "editor/PageFolding.h"
#include "editor/SynEdit.h"
#include "check/ScriptJobs.h"
#include "base/Dialogs.h"
#include "shell/TForm1.h"

#include <QListWidget>
#include <QMdiArea>

namespace {

class TPageFolds : public QObject
{
public:
    explicit TPageFolds(TEd_Child *page) : QObject(page)
    {
        setObjectName(QStringLiteral("PageFolds"));
        engine = new TFoldEngine(page->SynEdit1, &page->Folds, &page->FoldCount, this);
        gutter = new TGutterMarks(page->SynEdit1, this);
        gutter->isLineFolded = [this](int line0) { return engine->IsLineFolded(line0); };
        engine->onFolded = [this](int line0) { gutter->PlaceGlyph(line0, GlyphFolded); };
        engine->onUnfolded = [this](int line0) { gutter->RemoveMarks(line0); };
        engine->onStatusChanged = [] {
            if (Form1)
                Form1->Statusbar_AktExecute();
        };
    }
    TFoldEngine *engine = nullptr;
    TGutterMarks *gutter = nullptr;
};

TPageFolds *foldsOf(const TEd_Child *page)
{
    return page ? page->findChild<TPageFolds *>(QStringLiteral("PageFolds"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

int caretLine(const TEd_Child *page)
{
    int line = 0, col = 0;
    page->SynEdit1->getCursorPosition(&line, &col);
    return line;
}

} // namespace

void AttachFolding(TEd_Child *page)
{
    if (page && page->SynEdit1 && !foldsOf(page))
        new TPageFolds(page);
}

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

void InstallFoldingHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TEd_ChildHooks &h = TEd_Child::hooks();
    h.created.push_back([](TEd_Child *p) { AttachFolding(p); });
    h.removeCaretLineMarks.push_back([](TEd_Child *p) {
        if (TGutterMarks *g = GutterOf(p))
            g->RemoveMarks(caretLine(p));
    });
    h.updateCaretLineMarks.push_back([](TEd_Child *p) {
        if (TGutterMarks *g = GutterOf(p))
            g->MarkLine(caretLine(p), TGutterMarks::When::KeyUp);
    });
    h.unfoldedText = [](TEd_Child *p, QByteArray &utf8) {
        TFoldEngine *e = FoldEngineOf(p);
        if (!e) {
            utf8 = p->SynEdit1->bytes();
            return true;
        }
        if (!e->UnfoldedBytes(&utf8)) {
            Dialogs::warning(p, SaveRefusedWarning());
            return false;
        }
        return true;
    };
}

// --- the page's methods ---------------------------------------------------------

bool TEd_Child::IsFolded(const QString &Line) const
{
    return FoldStoreHolds(Folds, Line);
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
    if (!e->FoldAll() && Form1 && Form1->ErrLog)
        Form1->ErrLog->addItem(FoldLimitHint());
}

void TEd_Child::UnfoldAll()
{
    TFoldEngine *e = FoldEngineOf(this);
    if (!e || FoldCount == 0)
        return;
    const QStringList lost = e->UnfoldAll();
    if (lost.isEmpty() || !Form1)
        return;
    // What could not be put back goes to a page of its own.
    Dialogs::warning(this, FoldsLostWarning());
    TEd_Child *np = Form1->NewChild(QStringLiteral("unbekannt"));
    if (!np)
        return;
    np->State = 0;
    np->Origin = 0;
    np->FileName = QStringLiteral("unbekannt.scp");
    np->UpdateCaption();
    np->SetLines(LostFoldsPageLines(lost));
    if (Form1->MdiArea && Form1->MdiArea->activeSubWindow() != np)
        Form1->MdiArea->setActiveSubWindow(np);
    SortScript(np);
}

bool TEd_Child::SaveUnfolded(const QString &Path)
{
    if (FoldCount == 0)
        return true;
    return WriteTo(Path, false);
}

bool TEd_Child::HasMark(int LineNo) const
{
    TGutterMarks *g = GutterOf(this);
    return g && g->HasMark(LineNo);
}

bool TEd_Child::BracketsBalanced(const QString &Line, const QString &Open, const QString &Close)
{
    return ::BracketsBalanced(Line, Open, Close);
}
