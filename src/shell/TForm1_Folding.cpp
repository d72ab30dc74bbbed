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
