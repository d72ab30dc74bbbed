// How the status bar (StatusBarController) and the error list
// (ErrorListController) are hooked up to the window's other parts.

#include "shell/TForm1.h"
#include "shell/CommandController.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/RecoveryController.h"
#include "shell/StatusBarController.h"

#include <QMdiSubWindow>

void TForm1::setupStatus()
{
    // The recovery copies are brought up to date with the status bar's
    // half-second tick.
    connect(statusBar_, &TStatusBarController::ticked, this, [this] { recovery_->RefreshRecoveryCopies(); });
    statusBar_->startTicking();

    // When the last page is gone the status bar shows that nothing is open.
    connect(documents_, &TDocumentController::pageActivated, this, [this](QMdiSubWindow *w) {
        if (!w && documents_->windows().isEmpty())
            statusBar_->ShowNoPageStatus();
    });

    // Error list: its view command and its pop-up menu.
    errors_->connectCommands(commands_->menu(QStringLiteral("PopupMenu1")));
}
