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
    (new TPrefsscreen(form1))->setHost(form1);
    new TUOArtForm(form1, form1);
    new THuesForm(form1, form1);
    new TInfoScreen(form1);
    new TPrintForm(form1);
    CreateFTPForm(form1);
}
