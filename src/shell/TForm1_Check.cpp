// The script check and re-indent commands of the main window.

#include "shell/TForm1.h"

#include "check/ScriptJobs.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

void TForm1::setupCheck()
{
    auto add = [this](const QString &name, const QString &caption, const QString &hint, auto handler) {
        QAction *a = addAction_(name, caption);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (!Script1->actions().contains(a))
            Script1->addAction(a);
        if (!ToolBar1->actions().contains(a))
            ToolBar1->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    add(QStringLiteral("ScriptCheck"), QStringLiteral("Script Check"),
        QStringLiteral("Prüft das Script auf Fehler (Testversion)"), [this] { ScriptCheckExecute(); });
    add(QStringLiteral("ScriptSort"), QStringLiteral("Script Sort"),
        QStringLiteral("Rückt den Scriptcode ein (Testversion)"), [this] { ScriptSortExecute(); });
}

void TForm1::ScriptCheckExecute()
{
    CheckScript(ActiveChild());
}

void TForm1::ScriptSortExecute()
{
    SortScript(ActiveChild());
}
