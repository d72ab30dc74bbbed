#include "check/ScriptRunFrame.h"

#include "base/Strings.h"
#include "base/Paths.h"

#include "editor/SynEdit.h"
#include "editor/TEd_Child.h"
#include "base/AbortFlag.h"
#include "shell/MDITab.h"
#include "base/Settings.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

int TScriptRunFrame::RefreshIntervalMs = 16;

bool ScriptJobRunning()
{
    return Form1 && Form1->StartPanel && Form1->StartPanel->isVisibleTo(Form1);
}

TScriptRunFrame::TScriptRunFrame(Kind kind, TEd_Child *page, int lineCount)
    : kind_(kind), page_(page), lineCount_(lineCount)
{
}

void TScriptRunFrame::start()
{
    TForm1 *f = Form1;
    f->StartPanel->show();
    f->StartPanel->raise();
    const QString file = page_ ? FilePart(page_->FileName) : QString();
    f->SText1->setText(kind_ == Kind::Check ? QStringLiteral("Prüfe Script %1").arg(file)
                                            : QStringLiteral("Sortiere Script %1").arg(file));
    f->PBar1->setMinimum(0);
    f->PBar1->setMaximum(qMax(0, lineCount_ - 1));
    f->PBar1->setValue(0);

    processMessages_ = !Settings.NOPM;
    if (kind_ == Kind::Check)
        f->ErrLog->clear(); // only the check empties the error list
    AbortRequested = 0;
    f->Button1->setEnabled(true);
    if (Settings.NOPM)
        f->Button1->setEnabled(false);

    if (kind_ == Kind::Check) {
        if (page_)
            page_->SynEdit1->setReadOnly(true);
        f->Inspector->setEnabled(false);
        f->ToolBar1->setEnabled(false);
        f->MDITab1->setEnabled(false);
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::processEvents();
        if (page_)
            page_->SynEdit1->setReadOnly(true);
        f->Inspector->setEnabled(false);
        f->ToolBar1->setEnabled(false);
    }
    clock_.start();
    lastRefresh_ = clock_.elapsed();
}

void TScriptRunFrame::showProgress(int index)
{
    Form1->PBar1->setValue(index);
    Form1->Label3->setText(QStringLiteral("Noch %1 Zeilen").arg(lineCount_ - index));
}

bool TScriptRunFrame::poll(int index)
{
    lastIndex_ = index;
    // Repainting and processing messages on every line would dominate the
    // run time; doing it at screen rate looks and reacts the same.
    if (processMessages_ && (RefreshIntervalMs <= 0 || clock_.elapsed() - lastRefresh_ >= RefreshIntervalMs)) {
        showProgress(index);
        QCoreApplication::processEvents();
        lastRefresh_ = clock_.elapsed();
    }
    // The page must not vanish under a running job; should it happen all
    // the same, stop as if asked to.
    if (!page_)
        return false;
    return AbortRequested.load() != 1;
}

void TScriptRunFrame::finish()
{
    TForm1 *f = Form1;
    // "Abbrechen" holds the focus after a click: hand it back to the page
    // before the panel goes, or Qt passes it on to the next editor in the
    // focus chain and that editor's page comes to the front.
    if (page_ && f->StartPanel->isAncestorOf(QApplication::focusWidget()))
        page_->SynEdit1->setFocus(Qt::OtherFocusReason);
    // Leave the panel showing the last line handled, as if it had been
    // updated on every line.
    if (lastIndex_ >= 0)
        showProgress(lastIndex_);
    if (kind_ == Kind::Check) {
        f->ToolBar1->setEnabled(true);
        if (page_)
            page_->SynEdit1->setReadOnly(false);
        f->Button1->setEnabled(false);
        f->StartPanel->hide();
        f->Inspector->setEnabled(true);
        f->MDITab1->setEnabled(true);
    } else {
        f->StartPanel->hide();
        if (page_) {
            page_->State = 2;
            page_->UpdateCaption();
        }
        f->Statusbar_AktExecute();
        if (page_)
            page_->SynEdit1->setReadOnly(false);
        f->Inspector->setEnabled(true);
        f->ToolBar1->setEnabled(true);
    }
}
