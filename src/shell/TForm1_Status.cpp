#include "shell/TForm1.h"

void TForm1::Statusbar_AktExecute()
{
}
