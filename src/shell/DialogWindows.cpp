/*
 * Creates the main window's six modal dialogs as its children, in one fixed order, and hands the
 * whole set to the main window at once.
 */
#include "shell/DialogWindows.h"

#include "pickers/THuesForm.h"
#include "pickers/TUOArtForm.h"
#include "prefs/TPrefsscreen.h"
#include "shell/FtpPageHost.h"
#include "shell/InfoScreen.h"
#include "shell/TForm1.h"
#include "shell/TPrintForm.h"

void CreateDialogWindows(TForm1 *form1)
{
    TDialogWindows d;
    d.Prefsscreen = new TPrefsscreen(form1);
    d.Prefsscreen->setHost(form1);
    d.UOArtForm = new TUOArtForm(form1, form1);
    d.HuesForm = new THuesForm(form1, form1);
    d.InfoScreen = new TInfoScreen(form1);
    d.PrintForm = new TPrintForm(form1);
    d.FTPForm = CreateFTPForm(form1);
    // The main window gets the dialogs together, only after all six exist.
    form1->setDialogWindows(d);
}
