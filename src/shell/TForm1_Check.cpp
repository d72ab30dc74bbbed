// The script check and re-indent commands of the main window.

#include "shell/TForm1.h"

#include "check/ScriptJobs.h"


void TForm1::ScriptCheckExecute()
{
    CheckScript(ActiveChild());
}

void TForm1::ScriptSortExecute()
{
    SortScript(ActiveChild());
}
