#pragma once
// The main window as the preferences dialog's host.

#include "prefs/PrefsHost.h"

class TForm1;

class TFormPrefsHost : public PrefsHost
{
public:
    explicit TFormPrefsHost(TForm1 *form) : form_(form) {}

    TSettings &settings() override;
    TSynUniSyn *highlighter() override;
    TFileListBox *profileFileList() override;
    void rebuildToolsMenu() override;
    void applyToOpenPages() override;

private:
    TForm1 *form_;
};
