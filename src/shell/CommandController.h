#pragma once
// The main window's commands: the actions made from the command table
// (CommandTable.h) and bound to their handlers on the window's parts, the
// window's index of parts (TPartIndex: menus, bars and widgets by object
// name, where the table, automation and the tests find them), the menus and
// tool bar filled from the table's places, the table's check at start, and
// the one enabling update that gathers the situation (CommandEnabling.h)
// and applies every rule.
//
// The enabling runs when an input it reads changes: a page opened, closed or
// switched, a tab change, the focus moving, a selection that appears or
// goes, the clipboard; the editor's changes (typing, caret moves) are looked
// at once per turn of the event loop and run it only when they changed what
// the rules read.  An idle timer ("ActionUpdateTimer") catches the rest.

#include "shell/CommandEnabling.h"
#include "shell/CommandTable.h"
#include "shell/WindowParts.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QWidget;
class QsciScintilla;
class TAfterKeyCall;
class TEd_Child;
class TSettingsStore;
enum class TMenuId;

class TCommandController : public QObject, public TPartIndex
{
    Q_OBJECT
public:
    // The commands of `window` (their actions are its children and their
    // shortcuts work anywhere in it); the art picker's rule reads `settings`.
    TCommandController(QWidget *window, const TSettingsStore &settings);

    // --- actions and the index of parts -------------------------------------
    QAction *action(const QString &name) const override;
    // Creates (once) an action with object name, caption and shortcut and
    // registers it with the main window so its shortcut works everywhere.
    QAction *addAction(const QString &name, const QString &caption, const QKeySequence &shortcut = QKeySequence());
    QObject *part(const QString &name) const override;
    void addPart(QObject *part) override;
    // The menu or bar a command table place names.
    QWidget *commandBar(TMenuId menu) const;

    // --- from the table -------------------------------------------------------
    // Makes an action for every row, bound to its handler on `owners`, the
    // window's parts (which the enabling reads as well).
    void createCommands(const TCommandOwners &owners);
    // Once every part has registered itself: fills the menus and the tool
    // bar from the table's places, then checks the table against the
    // window (a mismatch stops the program).
    void placeCommands();

    // --- enabling -------------------------------------------------------------
    // Starts following the inputs of the rules and runs the first update.
    void setupEnabling();
    // Re-evaluates the enabled state of every command and ruled widget.
    void updateActions();
    // The same once the event loop turns: many requests, one update.
    void scheduleUpdate();
    // The situation the rules decide on, as it is now.
    CommandContext situation();
    // How often the enabling ran.
    quint64 enablingPasses() const { return enablingPasses_; }
    // No more updates: the window is being destroyed, and the pages closing
    // then report tab changes while its children are half gone.
    void stop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pageSituation(TEd_Child *page, CommandContext &c);
    void checkEditorInputs();
    void scheduleEditorCheck(const QsciScintilla *ed);
    void connectEditor(QsciScintilla *ed);
    // Whether the last situation was taken with the caret on this line of
    // this editor, its text and folds as they are now.
    bool caretLineKnown(QsciScintilla *ed, int line) const;
    QObject *target(const QString &name);

    QWidget *window_;
    const TSettingsStore &settings_;
    TCommandOwners owners_;
    // The look at the page's inputs after its editor's changes.
    TAfterKeyCall *editorCheck_;
    // The commands by name, and the window's parts by name.
    QHash<QString, QAction *> commands_;
    QHash<QString, QPointer<QObject>> parts_;

    QTimer *idle_ = nullptr;
    bool clipboardHasText_ = false;    // refreshed on clipboard changes
    bool stopped_ = false;
    bool updating_ = false;
    bool updatePending_ = false;       // one update is queued for the next turn
    quint64 enablingPasses_ = 0;
    bool lastHasSelection_ = false;    // what the last update saw
    // The situation of the last update and the states worked out for it.
    std::optional<CommandContext> lastSituation_;
    CommandStates lastStates_;
    // Actions and widgets by name; a name whose object went is looked up
    // again, a missing one when children came or went (targetsDirty_).
    struct Target {
        QPointer<QObject> object;
        bool found = false;
    };
    QHash<QString, Target> targets_;
    bool targetsDirty_ = true;
    // The objects of lastStates_, in its order (null: to be looked up).
    std::vector<QPointer<QObject>> lastTargets_;
    // The editor whose changes reach the enabling, hooked last.
    QPointer<QsciScintilla> lastHooked_;
    // What the enabling knows of the active page's caret line, valid while
    // page, line, text and folds stay the same.
    struct CaretLine {
        QPointer<QObject> page;
        int line = -1;
        quint64 textVersion = 0;
        int foldCount = -1;
        bool header = false;
        bool folded = false;
    } caretLine_;
    // The caret line the last situation (lastSituation_) was taken at.
    CaretLine settledCaret_;
};
