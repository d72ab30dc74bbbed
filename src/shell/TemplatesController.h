#pragma once
// Script templates: the text files of the folder "Template" beside the
// program, loaded at start into the two "Script Vorlagen" menus (the main
// menu's "ScriptVorlagen1" and the editor's context submenu
// "ScriptVorlagen2", which this controller makes) and into the template
// completion list; a menu entry inserts its template into the active page.

#include <QObject>
#include <functional>

class QMenu;
class QWidget;
class TFileListBox;
class TLoaderProgress;
class TPageHost;

class TTemplatesController : public QObject
{
    Q_OBJECT
public:
    // The menu entries belong to `window`; `host` gives the active page,
    // the language service, the error list and the section tree; `files`
    // lists the folder; `mainMenu` finds the main menu's "Script Vorlagen"
    // (nullptr: none) when the templates are loaded.
    TTemplatesController(QWidget *window, TPageHost &host, TFileListBox &files, TLoaderProgress &progress,
                         std::function<QMenu *()> mainMenu);

    // The editor's context submenu "Script Vorlagen" ("ScriptVorlagen2").
    QMenu *popupMenu() const { return popup_; }

    // Lists the folder's "*.txt" files and offers each loaded template in
    // both menus; a missing folder or a template that cannot be loaded is a
    // line for the error list.
    void LoadTemplates();
    // Inserts the template whose index the sender's "Tag" holds into the
    // active page (none: nothing happens).
    void TempClickExecute(QObject *sender);

private:
    QWidget *window_;
    TPageHost &host_;
    TFileListBox &files_;
    TLoaderProgress &progress_;
    std::function<QMenu *()> mainMenu_;
    QMenu *popup_ = nullptr;
};
