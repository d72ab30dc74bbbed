#include "shell/DialogWindows.h"

#include "pickers/THuesForm.h"
#include "pickers/TUOArtForm.h"
#include "shell/TForm1.h"
#include "shell/TPrintForm.h"

void CreateDialogWindows(TForm1 *form1)
{
    new TUOArtForm(form1, form1);
    new THuesForm(form1, form1);
    new TPrintForm(form1);
}
