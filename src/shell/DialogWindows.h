#pragma once
// The dialog windows the main window shows modally.  They are created
// hidden right after the main window, in a fixed order, live as its
// children until it goes, and the main window holds them (dialogWindows()).

#include <QPointer>

class TForm1;
class TFTPForm;
class THuesForm;
class TInfoScreen;
class TPrefsscreen;
class TPrintForm;
class TUOArtForm;

struct TDialogWindows {
    QPointer<TPrefsscreen> Prefsscreen;
    QPointer<TUOArtForm> UOArtForm;
    QPointer<THuesForm> HuesForm;
    QPointer<TInfoScreen> InfoScreen;
    QPointer<TPrintForm> PrintForm;
    QPointer<TFTPForm> FTPForm;
};

// Creates the six dialogs in their start order and hands them to the main
// window.
void CreateDialogWindows(TForm1 *form1);
