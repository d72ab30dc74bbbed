#pragma once
// What the preferences dialog needs from the program around it.  The main
// window implements it; tests give the dialog a host of their own.

struct TSettings;
class TFileListBox;
class TSynUniSyn;

class PrefsHost
{
public:
    virtual ~PrefsHost() = default;

    // The program's settings record.  The dialog edits a copy and writes
    // its fields back here on "OK" and "Übernehmen"; "Zeilennummern" is
    // written here at once.
    virtual TSettings &settings() = 0;
    // The shared highlighter whose groups and ranges the profile editor
    // shows and restyles; null when there is none.
    virtual TSynUniSyn *highlighter() = 0;
    // The hidden file list the profile loader leaves on the profile folder
    // (mask "*.profil"); null when there is none, then the program's
    // profile folder is used.
    virtual TFileListBox *profileFileList() = 0;
    // Removes every tool entry of the "Tools" menu after its fixed entries
    // (deleting their actions) and builds them anew from the settings.
    virtual void rebuildToolsMenu() = 0;
    // Applies the settings to every open page (font, colours, tab width,
    // line numbers, active line, caret shape, completion shortcuts), in the
    // main window's order of child windows.
    virtual void applyToOpenPages() = 0;
};
