// The "Tools" menu (the two pickers and up to ten configured external
// programs) and the web links of "Hilfe" > "Links".

#include "shell/TForm1.h"
#include "shell/CommandTable.h"

#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "prefs/ProgramIcon.h"
#include "shell/ShellMenus.h"
#include "uikit/KitStarter.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

void TForm1::setupTools()
{
    // A plain parent object for the tool actions, so BuildToolsMenu can find its earlier actions
    // as direct children and delete them.
    ToolsActionList = new QObject(this);
    ToolsActionList->setObjectName(QStringLiteral("ToolsActionList"));
    KitStarter1 = new TKitStarter(this);
    KitStarter1->setObjectName(QStringLiteral("KitStarter1"));
}

// Can run again at any time. It first drops the old tool entries, then adds one action for each
// configured program that exists as a file.
void TForm1::BuildToolsMenu()
{
    auto *tools = qobject_cast<QMenu *>(commandBar(TMenuId::Tools));
    if (!tools)
        return;
    // Earlier tool entries (everything after the first three items) go.
    const QList<QAction *> items = tools->actions();
    // Only detaches the entries from the menu; the actions themselves are deleted in the next loop
    // through their owner.
    for (int i = 3; i < items.size(); ++i)
        tools->removeAction(items[i]);
    for (QAction *old : ToolsActionList->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;

    // Slots are numbered from 1, hence the i - 1 below: slot 1 reads Prg[0] and PrgName[0].
    const QList<int> shown = ShellMenus::toolSlotsToShow(settings().Prg, [](const QString &p) { return QFileInfo(p).isFile(); });
    for (int i : shown) {
        const QString program = settings().Prg[size_t(i - 1)];
        auto *act = new QAction(settings().PrgName[size_t(i - 1)], ToolsActionList);
        act->setObjectName(QStringLiteral("MyToolAction%1").arg(i));
        act->setData(i);   // the slot
        act->setIcon(ProgramIcon::forProgramOrDefault(program));
        act->setToolTip(program);
        connect(act, &QAction::triggered, this, [this, act] { RunToolClick(act); });
        tools->addAction(act);
    }
}

QString TForm1::ExpandToolParams(const QString &line) const
{
    TEd_Child *page = ActiveChild();
    return ShellMenus::expandToolParams(line, page != nullptr, page ? page->FileName() : QString());
}

// Starts the program of slot 1 to 10 held in the action's data; any other value, or a null action,
// does nothing.
void TForm1::RunToolClick(QAction *tool)
{
    const int i = tool ? tool->data().toInt() : 0;
    if (i < 1 || i > 10)
        return;
    // All three fields are cleared first, so nothing is left over from an earlier start, such as a
    // link's URL started by LinkClick.
    KitStarter1->SetCommand(QString());
    KitStarter1->SetDefaultDir(QString());
    KitStarter1->SetParameters(QString());
    KitStarter1->SetCommand(settings().Prg[size_t(i - 1)]);
    // A working folder that does not exist (a setting from another
    // machine) is left out rather than keeping the tool from starting.
    const QString dir = settings().PrgWorkDir[size_t(i - 1)];
    KitStarter1->SetDefaultDir(!dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString());
    // The parameter line is expanded with the active page's file name, or with none when no page
    // is open.
    KitStarter1->SetParameters(ExpandToolParams(settings().PrgParam[size_t(i - 1)]));
    // A slot with an empty program starts nothing and reports no error.
    if (KitStarter1->Command().isEmpty())
        return;
    if (!KitStarter1->Execute())
        AddErrorLine(QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(KitStarter1->Command()));
}

// Rebuilds the menu from the link table. Separator rows still use up a row number, so each
// action's data is the 1-based table row that LinkClick indexes with row - 1.
void TForm1::BuildLinksMenu()
{
    QMenu *links = menu(QStringLiteral("Links1"));
    if (!links)
        return;
    links->clear();
    const QList<ShellMenus::LinkRow> &rows = ShellMenus::linkTable();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].caption == QLatin1String("-")) {
            links->addSeparator();
            continue;
        }
        // The action is parented to the menu, so clear() deletes it again on the next rebuild.
        auto *act = new QAction(rows[r].caption, links);   // clear() deletes it again
        act->setObjectName(QStringLiteral("MyLinkMenuAction%1").arg(r + 1));
        act->setData(r + 1);   // the row number
        act->setToolTip(rows[r].url);
        connect(act, &QAction::triggered, this, [this, act] { LinkClick(act); });
        links->addAction(act);
    }
}

// Opens the row's URL as the command, with no parameters and no folder. Rows without a URL are
// skipped. Unlike RunToolClick, a failed start is not reported.
void TForm1::LinkClick(QAction *link)
{
    const int row = link ? link->data().toInt() : 0;
    const QList<ShellMenus::LinkRow> &rows = ShellMenus::linkTable();
    if (row < 1 || row > rows.size() || rows[row - 1].url.isEmpty())
        return;
    KitStarter1->SetCommand(rows[row - 1].url);
    KitStarter1->SetParameters(QString());
    KitStarter1->SetDefaultDir(QString());
    KitStarter1->Execute();
}
