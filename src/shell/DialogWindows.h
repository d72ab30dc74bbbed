#pragma once
// The dialog windows the main window shows modally.  They are created
// hidden right after the main window, in a fixed order, and live as its
// children until it goes.

class TForm1;

void CreateDialogWindows(TForm1 *form1);
