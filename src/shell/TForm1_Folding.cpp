// The main window's folding commands: "Falten", "Entfalten", "Alles Falten"
// and "Alles Entfalten" on the active page.

#include "shell/TForm1.h"

#include "editor/FoldModel.h"
#include "editor/PageFolding.h"
#include "editor/TEd_Child.h"
#include "editor/SynEdit.h"
#include "base/Strings.h"

#include <QAction>
#include <QMenu>

namespace {

QString caretLineText(TEd_Child *page, int *line)
{
    int col = 0;
    page->SynEdit1->getCursorPosition(line, &col);
    return page->SynEdit1->text(*line);
}

} // namespace

void TForm1::setupFolding()
{
    QAction *fold = addAction_(QStringLiteral("Falten"), QStringLiteral("Falten"));
    QAction *unfold = addAction_(QStringLiteral("Entfalten"), QStringLiteral("Entfalten"));
    QAction *foldAll = addAction_(QStringLiteral("All_Falten"), QStringLiteral("Alles Falten"));
    QAction *unfoldAll = addAction_(QStringLiteral("All_Entfalten"), QStringLiteral("Alles Entfalten"));
    connect(fold, &QAction::triggered, this, [this] { FaltenExecute(); });
    connect(unfold, &QAction::triggered, this, [this] { EntfaltenExecute(); });
    connect(foldAll, &QAction::triggered, this, [this] { All_FaltenExecute(); });
    connect(unfoldAll, &QAction::triggered, this, [this] { All_EntfaltenExecute(); });
    for (QMenu *m : {Bearbeiten1, EditFeldPopup}) {
        if (!m)
            continue;
        m->addSeparator();
        m->addAction(fold);
        m->addAction(unfold);
        m->addAction(foldAll);
        m->addAction(unfoldAll);
    }

    // The caret line decides about "Falten" and "Entfalten": a line is
    // folded when a fold hangs on that very line (a second line with the
    // same header text is not).
    setEnablingRule(QStringLiteral("Falten"), [this] {
        TEd_Child *p = ActiveChild();
        if (!p)
            return false;
        int line = 0;
        const QString t = TrimBlanksAndControls(caretLineText(p, &line));
        return t.startsWith(QLatin1Char('[')) && !p->IsLineFolded(line + 1);
    });
    setEnablingRule(QStringLiteral("Entfalten"), [this] {
        TEd_Child *p = ActiveChild();
        if (!p)
            return false;
        int line = 0;
        caretLineText(p, &line);
        return p->IsLineFolded(line + 1);
    });
    setEnablingRule(QStringLiteral("All_Entfalten"), [this] {
        TEd_Child *p = ActiveChild();
        return p && p->FoldCount() >= 1;
    });
    setEnablingRule(QStringLiteral("All_Falten"), [this] {
        TEd_Child *p = ActiveChild();
        return p && p->FoldCount() < MaxFolds;
    });
}

QString TForm1::FirstLineOf(const QString &Text) const
{
    return ::FirstLineOf(Text);
}

void TForm1::FaltenExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->FoldCurrent();
}

void TForm1::EntfaltenExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->UnfoldCurrent();
}

void TForm1::All_FaltenExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->FoldAll();
}

void TForm1::All_EntfaltenExecute()
{
    if (TEd_Child *p = ActiveChild())
        p->UnfoldAll();
}
