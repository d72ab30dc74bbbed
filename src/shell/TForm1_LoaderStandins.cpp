// STAND-INS for main-window routines the start-up loader calls but that
// belong to other areas and are not written yet.  Whoever writes the real
// routine deletes its stand-in here (and this file once it is empty):
//   BuildToolsMenu, BuildLinksMenu             -> tools and links menus

#include "shell/TForm1.h"

void TForm1::BuildToolsMenu() {}
void TForm1::BuildLinksMenu() {}
