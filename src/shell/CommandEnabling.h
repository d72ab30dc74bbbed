#pragma once
// The situation the enabling rules of the command table (CommandTable.h)
// decide on.  The main window's command controller (CommandController.h)
// gathers it into a CommandContext and applies the rules to the actions and
// widgets; the rules themselves need no window.

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

struct CommandContext {
    int pageCount = 0;              // open pages (child windows)
    bool hasSelection = false;      // active page's selection holds a character
    bool readOnly = false;          // active page's editor is read-only
    bool canUndo = false;
    bool canRedo = false;
    bool clipboardHasText = false;
    bool artControlPresent = false; // the settings' ArtControlPresent
    int tabIndex = -1;              // selected tab of the tab bar, -1 none
    int tabCount = 0;
    int browserCount = 0;           // entries in the file browser's file list
    bool browserHasSelection = false;
    // Folding on the active page.
    bool caretLineIsHeader = false; // caret line, trimmed, begins with "["
    bool caretLineFolded = false;   // a fold hangs on the caret line
    int foldCount = 0;
    // A long job on a page locks the side panel and the tool bar, some
    // jobs the tab bar too.
    bool jobLocksWindow = false;
    bool jobLocksTabs = false;

    bool operator==(const CommandContext &) const = default;
};

using CommandStates = QList<QPair<QString, bool>>;

// The enabled state of every command and widget that has a rule, by object
// name (widgets such as the quick-search box "ComboBox1" too).
CommandStates ComputeCommandStates(const CommandContext &c);
