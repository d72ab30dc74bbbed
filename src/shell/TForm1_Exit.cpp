// Quitting the program: the window's handlers forward to its exit
// controller (ExitController.h).

#include "shell/TForm1.h"

#include "shell/ExitController.h"

#include <QCloseEvent>

void TForm1::closeEvent(QCloseEvent *e)
{
    exit_->handleClose(e);
}

bool TForm1::AskSaveAll(TEd_Child *keep)
{
    return exit_->askSaveAll(keep);
}

void TForm1::Pendrake_CloseExecute()
{
    close();
}

void TForm1::Button1Click()
{
    StopJob();
}

void TForm1::ApplicationEvents1Exception(const QString &message)
{
    exit_->crash(message);
}
