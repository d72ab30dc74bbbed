#pragma once
// Which commands of the main window are enabled in a given situation.  The
// main window gathers the situation into a CommandContext and applies the
// result to its actions (TForm1::UpdateActions); the rules themselves need
// no window.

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
    bool artControlPresent = false; // Settings.ArtControlPresent
    int tabIndex = -1;              // selected tab of the tab bar, -1 none
    int tabCount = 0;
    int browserCount = 0;           // entries in the file browser's file list
    bool browserHasSelection = false;
    // Folding on the active page.
    bool caretLineIsHeader = false; // caret line, trimmed, begins with "["
    bool caretLineFolded = false;   // caret line, trimmed, is folded
    int foldCount = 0;
    // A long job on a page locks the side panel and the tool bar, some
    // jobs the tab bar too.
    bool jobLocksWindow = false;
    bool jobLocksTabs = false;
};

using CommandStates = QList<QPair<QString, bool>>;

// The enabled state of every command that has a rule, by action name.  The
// quick-search box and its label appear as "ComboBox1" and "SuchenLabel".
CommandStates ComputeCommandStates(const CommandContext &c);

// True when a line of folded text ("[" header) occurs in a fold entry: the
// line begins with "[" and is an exact substring of one of the entries.
bool LineIsFolded(const QString &line, const QStringList &foldEntries);
