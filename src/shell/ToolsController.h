#pragma once
// The "Tools" menu's entries for the configured external programs, the web
// links of "Hilfe" > "Links", the process starter that runs both, and the
// program's shaped tool tips.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class TEd_Child;
class TKitShapeHint;
class TKitStarter;
class TSettingsStore;

class TToolsController : public QObject
{
    Q_OBJECT
public:
    // Its objects are children of `window`; the tool slots come from
    // `store`; `activePage` tells the page whose file the tools' parameters
    // name; the two menus are looked up when they are built.
    TToolsController(QObject *window, const TSettingsStore &store, std::function<TEd_Child *()> activePage,
                     std::function<QMenu *()> toolsMenu, std::function<QMenu *()> linksMenu);

    // The named parts (tool actions' owner, starter, shaped hints) for the
    // window's index of parts.
    QList<QObject *> parts() const;

    // Appends the tool entries to "Tools", after removing the earlier ones.
    void BuildToolsMenu();
    // Runs the tool of the action's slot.
    void RunToolClick(QAction *tool);
    // A parameter line with "%F", "%P" and "%D" expanded for the active page.
    QString ExpandToolParams(const QString &line) const;
    // Fills "Hilfe" > "Links".
    void BuildLinksMenu();
    // Opens the link of the action's row.
    void LinkClick(QAction *link);

signals:
    // A line for the error list (a tool that could not be started).
    void errorLine(const QString &text);

private:
    const TSettingsStore &store_;
    std::function<TEd_Child *()> activePage_;
    std::function<QMenu *()> toolsMenu_;
    std::function<QMenu *()> linksMenu_;
    QObject *ToolsActionList = nullptr;         // owner of the tool actions
    TKitStarter *KitStarter1 = nullptr;         // starts the tools and links
    TKitShapeHint *KitShapeHint1 = nullptr;     // the program's tool tips
};
