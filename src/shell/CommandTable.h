#pragma once
// The main window's commands, one row each: the action's name, caption,
// shortcut, hint, icon, places in the menus and the tool bar, enabling rule
// and handler.  The main window makes its actions, menus and tool bar from
// this table (CommandController.h) and applies the rules in one enabling
// update.  At start it checks that every row and every rule names something
// that exists.
//
// A row's handler is the method of the part that does the work (a
// controller, a dialog, the active page) or a small function on the active
// page; it runs on the parts of the window that created the action
// (TCommandOwners).
// Adding a command is one row in CommandTable.cpp.  Places are ordered by
// position within their menu; where the hundred changes a separator is put
// between the groups.

#include "shell/CommandEnabling.h"

#include <QKeySequence>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
class TDocumentController;
class TErrorListController;
class TFoldJobController;
class TLanguageService;
class TPrintController;
class TSearchController;
class TSidePanelController;
class TStatusBarController;
class TWindowLayoutController;
struct TDialogWindows;

// The parts of one main window the commands' handlers run on.
struct TCommandOwners {
    QPointer<QWidget> window;                       // "Beenden" closes it
    QPointer<TDocumentController> documents;        // also the pages (TPageList)
    QPointer<TSearchController> search;
    QPointer<TFoldJobController> foldJobs;
    QPointer<TWindowLayoutController> layout;
    QPointer<TSidePanelController> sidePanel;
    QPointer<TErrorListController> errors;
    QPointer<TStatusBarController> statusBar;
    QPointer<TPrintController> print;
    const TDialogWindows *dialogs = nullptr;        // the window's dialogs
    TLanguageService *language = nullptr;           // the highlighter's information
};

// What a command does, on the parts of the window it belongs to.
using TCommandHandler = std::function<void(const TCommandOwners &)>;

// The menus and bars a command can show in.
enum class TMenuId {
    Datei, Bearbeiten, Suchen, Ansicht, Script, Makro, Tools, Fenster, Hilfe,
    EditorPopup,    // EditFeldPopup, the editor pages' context menu
    TabPopup,       // MDIPopUp, the tab bar's pop-up menu
    FileListPopup,  // the file browser's pop-up menu
    ToolBar,        // ToolBar1
};

// The object name of the menu or bar ("Datei1", "EditFeldPopup", "ToolBar1").
const char *MenuObjectName(TMenuId menu);

struct TMenuPlace {
    TMenuId menu;
    int position;
};

// True when the command may be used in the situation; nullptr: always.
using TEnablingRule = bool (*)(const CommandContext &);

struct TCommand {
    enum Flag : unsigned { NoFlags = 0, Checkable = 1 };

    const char *name;                 // the action's object name
    const char *caption;              // German, "&" marks the access key
    QKeySequence shortcut;
    const char *hint;                 // tool tip and status tip ("": none, the caption is the tool tip)
    const char *icon;                 // "": none; "SP_..." a style icon, else a theme icon name
                                      // (drawn by CommandIcons.cpp where the theme lacks it)
    std::vector<TMenuPlace> places;
    TEnablingRule enabled;
    TCommandHandler handler;          // nullptr: the entry does nothing yet
    unsigned flags = NoFlags;         // checkable commands run on every toggle
};

// Something in a menu or the tool bar that is no command: a submenu or a
// widget of the window (by object name), or "-" for a separator of its own.
struct TMenuSlot {
    TMenuId menu;
    int position;
    const char *objectName;
};

// A widget of the window enabled by a rule (the quick search follows
// "Suchen"; a long job locks the side panel, the tool bar and the tab bar).
struct TWidgetRule {
    const char *objectName;
    TEnablingRule enabled;
};

const std::vector<TCommand> &CommandTable();
const std::vector<TMenuSlot> &MenuSlots();
const std::vector<TWidgetRule> &WidgetRules();

// The problems of a table: names used twice, rows without a caption that
// have places, menuSlots and rules naming nothing that `exists`.  Empty when the
// table is sound.
QStringList CheckCommandTable(const std::vector<TCommand> &commands, const std::vector<TMenuSlot> &menuSlots,
                              const std::vector<TWidgetRule> &widgetRules,
                              const std::function<bool(const QString &objectName)> &exists);
