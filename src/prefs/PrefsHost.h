#pragma once
// What the preferences dialog needs from the program around it.  The main
// window implements it; tests give the dialog a host of their own.

class TSettingsStore;
class TFileListBox;
class TSynUniSyn;
class TLanguageService;

class PrefsHost
{
public:
    virtual ~PrefsHost() = default;

    // The program's settings.  The dialog edits a copy of their
    // preferences' part and applies it here on "OK" and "Übernehmen" (the
    // store's `changed` then reaches the tools menu, the completion
    // shortcuts and every open page); "Zeilennummern" is written here at
    // once (TSettingsStore::setLineNumbers).
    virtual TSettingsStore &settingsStore() = 0;
    // The program's language service: the profile box's list of colour
    // profiles, and the completion shortcuts that follow the settings.
    virtual TLanguageService &language() const = 0;
    // The shared highlighter whose groups and ranges the profile editor
    // shows and restyles; null when there is none.
    virtual TSynUniSyn *highlighter() = 0;
    // The hidden file list the profile loader leaves on the profile folder
    // (mask "*.profil"); null when there is none, then the program's
    // profile folder is used.
    virtual TFileListBox *profileFileList() = 0;
};
