// The window's run-time state of command enabling and exit, the pages as
// those parts see them, and how the status bar (StatusBarController) and the
// error list (ErrorListController) are hooked up.

#include "shell/TForm1.h"
#include "shell/DocumentController.h"
#include "shell/ErrorListController.h"
#include "shell/RecoveryController.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "shell/MDITab.h"
#include "shell/StatusBarController.h"
#include "shell/StatusTexts.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <Qsci/qsciscintilla.h>

void TForm1::setupStatus()
{
    // The recovery copies are brought up to date with the status bar's
    // half-second tick.
    connect(statusBar_, &TStatusBarController::ticked, this, [this] { recovery_->RefreshRecoveryCopies(); });
    statusBar_->startTicking();

    // When the last page is gone the status bar shows that nothing is open.
    connect(documents_, &TDocumentController::pageActivated, this, [this](QMdiSubWindow *w) {
        if (!w && documents_->windows().isEmpty())
            ShowNoPageStatus();
    });

    // Error list: its view command and its pop-up menu.
    errors_->connectCommands(menu(QStringLiteral("PopupMenu1")));
}
