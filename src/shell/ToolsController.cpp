/*
 * Fills the Tools menu with one entry per configured external program slot and the Links menu with
 * the rows of the shared link table, and starts both through one process starter. Each tool action
 * keeps its 1-based slot in its data, and each link action keeps its 1-based row; a click reads
 * that number back and loads the starter from that slot or row. Tool actions belong to a separate
 * QObject, so a rebuild can delete them all, while link actions belong to their menu and go with
 * clear(). A tool that fails to start is reported through errorLine.
 */
#include "shell/ToolsController.h"

#include "base/SettingsStore.h"
#include "editor/TEd_Child.h"
#include "prefs/ProgramIcon.h"
#include "shell/ShellMenus.h"
#include "uikit/KitShapeHint.h"
#include "uikit/KitStarter.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

TToolsController::TToolsController(QObject *window, const TSettingsStore &store,
                                   std::function<TEd_Child *()> activePage, std::function<QMenu *()> toolsMenu,
                                   std::function<QMenu *()> linksMenu)
    : QObject(window), store_(store), activePage_(std::move(activePage)), toolsMenu_(std::move(toolsMenu)),
      linksMenu_(std::move(linksMenu))
{
    setObjectName(QStringLiteral("ToolsController"));

    // The program's tool tips are the kit's shaped hints, drawn as plain
    // rectangles below right of the mouse.
    KitShapeHint1 = new TKitShapeHint(window);
    KitShapeHint1->setObjectName(QStringLiteral("KitShapeHint1"));
    KitShapeHint1->SetPosition(hpBelowRight);
    KitShapeHint1->SetStyle(hsRect);
    // The hint font is fixed at 11 pixels instead of following the application font.
    QFont hintFont(QStringLiteral("MS Sans Serif"));
    hintFont.setPixelSize(11);
    KitShapeHint1->SetFont(hintFont);
    KitShapeHint1->SetEnabled(true);

    // A plain QObject as owner lets BuildToolsMenu delete every earlier tool action in one pass.
    ToolsActionList = new QObject(window);
    ToolsActionList->setObjectName(QStringLiteral("ToolsActionList"));
    KitStarter1 = new TKitStarter(window);
    KitStarter1->setObjectName(QStringLiteral("KitStarter1"));
}

QList<QObject *> TToolsController::parts() const
{
    return {ToolsActionList, KitStarter1, KitShapeHint1};
}

void TToolsController::BuildToolsMenu()
{
    QMenu *tools = toolsMenu_ ? toolsMenu_() : nullptr;
    if (!tools)
        return;
    // Earlier tool entries (everything after the first three items) go.
    const QList<QAction *> items = tools->actions();
    // The first three items stay; with five items, items 3 and 4 are removed.
    for (int i = 3; i < items.size(); ++i)
        tools->removeAction(items[i]);
    for (QAction *old : ToolsActionList->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;

    // toolSlotsToShow gets the configured programs and a file-existence test; the slots it returns
    // are 1-based, as the i - 1 indexes below require.
    const QList<int> shown = ShellMenus::toolSlotsToShow(store_.current().Prg, [](const QString &p) { return QFileInfo(p).isFile(); });
    for (int i : shown) {
        const QString program = store_.current().Prg[size_t(i - 1)];
        auto *act = new QAction(store_.current().PrgName[size_t(i - 1)], ToolsActionList);
        act->setObjectName(QStringLiteral("MyToolAction%1").arg(i));
        act->setData(i);   // the slot
        act->setIcon(ProgramIcon::forProgramOrDefault(program));
        act->setToolTip(program);
        connect(act, &QAction::triggered, this, [this, act] { RunToolClick(act); });
        tools->addAction(act);
    }
}

QString TToolsController::ExpandToolParams(const QString &line) const
{
    TEd_Child *page = activePage_();
    return ShellMenus::expandToolParams(line, page != nullptr, page ? page->FileName() : QString());
}

void TToolsController::RunToolClick(QAction *tool)
{
    const int i = tool ? tool->data().toInt() : 0;
    // Slots run from 1 to 10; a null action or missing data gives 0, and nothing runs.
    if (i < 1 || i > 10)
        return;
    // All three fields are cleared first, so nothing of the previous tool or link carries over.
    KitStarter1->SetCommand(QString());
    KitStarter1->SetDefaultDir(QString());
    KitStarter1->SetParameters(QString());
    KitStarter1->SetCommand(store_.current().Prg[size_t(i - 1)]);
    // A working folder that does not exist (a setting from another
    // machine) is left out rather than keeping the tool from starting.
    const QString dir = store_.current().PrgWorkDir[size_t(i - 1)];
    KitStarter1->SetDefaultDir(!dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString());
    // Placeholders are expanded at click time, for the page that is active then.
    KitStarter1->SetParameters(ExpandToolParams(store_.current().PrgParam[size_t(i - 1)]));
    // An empty slot program starts nothing and reports nothing.
    if (KitStarter1->Command().isEmpty())
        return;
    if (!KitStarter1->Execute())
        emit errorLine(QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(KitStarter1->Command()));
}

void TToolsController::BuildLinksMenu()
{
    QMenu *links = linksMenu_ ? linksMenu_() : nullptr;
    if (!links)
        return;
    links->clear();
    const QList<ShellMenus::LinkRow> &rows = ShellMenus::linkTable();
    for (int r = 0; r < rows.size(); ++r) {
        // A separator still uses up a row number, so action numbers stay equal to table rows: a
        // link in row 3 after a separator in row 2 gets 3.
        if (rows[r].caption == QLatin1String("-")) {
            links->addSeparator();
            continue;
        }
        auto *act = new QAction(rows[r].caption, links);   // clear() deletes it again
        act->setObjectName(QStringLiteral("MyLinkMenuAction%1").arg(r + 1));
        act->setData(r + 1);   // the row number
        act->setToolTip(rows[r].url);
        connect(act, &QAction::triggered, this, [this, act] { LinkClick(act); });
        links->addAction(act);
    }
}

void TToolsController::LinkClick(QAction *link)
{
    const int row = link ? link->data().toInt() : 0;
    const QList<ShellMenus::LinkRow> &rows = ShellMenus::linkTable();
    // Rows are 1-based; an out-of-range row or a row without a URL does nothing.
    if (row < 1 || row > rows.size() || rows[row - 1].url.isEmpty())
        return;
    KitStarter1->SetCommand(rows[row - 1].url);
    KitStarter1->SetParameters(QString());
    KitStarter1->SetDefaultDir(QString());
    KitStarter1->Execute();
}
