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
#include "shell/StatusExitState.h"
#include "shell/StatusTexts.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <Qsci/qsciscintilla.h>

TStatusExitState::TStatusExitState(TForm1 *form) : QObject(form)
{
    setObjectName(QStringLiteral("StatusExitState"));
}

TStatusExitState *statusExitState(TForm1 *form)
{
    if (!form->statusState_)
        form->statusState_ = new TStatusExitState(form);
    return form->statusState_;
}

TEd_Child *activePage(const TForm1 *form)
{
    return form->ActiveChild();
}

QList<TEd_Child *> allPages(const TForm1 *form)
{
    return form->Pages();
}

void closeAllPages(TForm1 *form)
{
    form->documents()->closeAll();
}

void TForm1::setupStatus()
{
    statusExitState(this);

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
