// The main window's handlers and routines that belong to a controller: each
// forwards to the controller that does the work (the window keeps the names
// its menus and tests know it by).

#include "shell/TForm1.h"
#include "shell/SettingsController.h"
#include "shell/WindowLayoutController.h"
#include "shell/FoldJobController.h"
#include "shell/SearchController.h"
#include "shell/DocumentController.h"
#include "shell/PrintController.h"
#include "shell/ProgressPanelController.h"
#include "shell/StatusBarController.h"
#include "shell/ToolsController.h"
#include "shell/TPrintForm.h"
#include "shell/ErrorListController.h"
#include "shell/SidePanelController.h"

#include "editor/TEd_Child.h"

// --- TDocumentController ---

TEd_Child *TForm1::NewChild(const QString &caption)
{
    // Each routine in this file checks its controller pointer first; without a document controller
    // no page is made and callers receive nullptr.
    return documents_ ? documents_->NewChild(caption) : nullptr;
}

TEd_Child *TForm1::ActiveChild() const
{
    // A null result here is what the page commands elsewhere test to do nothing when no page is
    // active.
    return documents_ ? documents_->ActiveChild() : nullptr;
}

QList<TEd_Child *> TForm1::Pages() const
{
    // Without a controller the list is empty, so loops over the pages run zero times.
    return documents_ ? documents_->Pages() : QList<TEd_Child *>();
}

TEd_Child *TForm1::OpenPath(const QString &path)
{
    return documents_ ? documents_->OpenPath(path) : nullptr;
}

// These document commands do nothing until documents_ is set.
void TForm1::BuildReopenMenu()
{
    if (documents_)
        documents_->BuildReopenMenu();
}

void TForm1::Neue_SeiteExecute()
{
    if (documents_)
        documents_->Neue_SeiteExecute();
}

void TForm1::Open_FileExecute()
{
    if (documents_)
        documents_->Open_FileExecute();
}

void TForm1::Save_FileExecute()
{
    if (documents_)
        documents_->Save_FileExecute();
}

void TForm1::SaveAs_FileExecute()
{
    if (documents_)
        documents_->SaveAs_FileExecute();
}

void TForm1::Close_SeiteExecute()
{
    if (documents_)
        documents_->Close_SeiteExecute();
}

void TForm1::Clear_SeiteExecute()
{
    if (documents_)
        documents_->Clear_SeiteExecute();
}

void TForm1::Close_all_ausser_ak_DateiExecute()
{
    if (documents_)
        documents_->Close_all_ausser_ak_DateiExecute();
}

void TForm1::Close_All_sidesExecute()
{
    if (documents_)
        documents_->Close_All_sidesExecute();
}

void TForm1::setupFileBrowser()
{
    if (documents_)
        documents_->setupFileBrowser();
}

// --- TSearchController ---

void TForm1::SuchenExecute()
{
    // The search commands, including the quick-search box's key handling, are dropped while
    // search_ is null.
    if (search_)
        search_->SuchenExecute();
}

void TForm1::WeitersuchenExecute()
{
    if (search_)
        search_->WeitersuchenExecute();
}

void TForm1::ErsetzenExecute()
{
    if (search_)
        search_->ErsetzenExecute();
}

void TForm1::ComboBox1KeyUp(int key, Qt::KeyboardModifiers shift)
{
    if (search_)
        search_->ComboBox1KeyUp(key, shift);
}

void TForm1::GotoZeileExecute()
{
    if (search_)
        search_->GotoZeileExecute();
}

// --- TFoldJobController ---

QString TForm1::FirstLineOf(const QString &Text) const
{
    // Without a fold-job controller the result is an empty string, not the first line of Text.
    return foldJobs_ ? foldJobs_->FirstLineOf(Text) : QString();
}

void TForm1::FaltenExecute()
{
    if (foldJobs_)
        foldJobs_->FaltenExecute();
}

void TForm1::EntfaltenExecute()
{
    if (foldJobs_)
        foldJobs_->EntfaltenExecute();
}

void TForm1::All_FaltenExecute()
{
    if (foldJobs_)
        foldJobs_->All_FaltenExecute();
}

void TForm1::All_EntfaltenExecute()
{
    if (foldJobs_)
        foldJobs_->All_EntfaltenExecute();
}

void TForm1::ScriptCheckExecute()
{
    if (foldJobs_)
        foldJobs_->ScriptCheckExecute();
}

void TForm1::ScriptSortExecute()
{
    if (foldJobs_)
        foldJobs_->ScriptSortExecute();
}

void TForm1::ReindentPage(TEd_Child *page)
{
    if (foldJobs_)
        foldJobs_->ReindentPage(page);
}

bool TForm1::JobRunning() const
{
    // bool() is false: with no fold-job controller no job ever counts as running.
    return foldJobs_ ? foldJobs_->JobRunning() : bool();
}

void TForm1::JobStarted(TEd_Child *page, const TPageJob &job)
{
    if (foldJobs_)
        foldJobs_->JobStarted(page, job);
}

void TForm1::JobProgress(int index)
{
    if (foldJobs_)
        foldJobs_->JobProgress(index);
}

void TForm1::JobFinished(TEd_Child *page)
{
    if (foldJobs_)
        foldJobs_->JobFinished(page);
}

void TForm1::StopJob()
{
    // The stop button's handler (Button1Click) reaches the job controller through this routine.
    if (foldJobs_)
        foldJobs_->StopJob();
}

bool TForm1::JobLocksWindow() const
{
    // With no controller the window is never reported as locked by a job.
    return foldJobs_ ? foldJobs_->JobLocksWindow() : bool();
}

bool TForm1::JobLocksTabs() const
{
    // Likewise the tabs are never reported as locked without a controller.
    return foldJobs_ ? foldJobs_->JobLocksTabs() : bool();
}

// --- TWindowLayoutController ---

void TForm1::BuildWindowMenu()
{
    // The window-menu and tiling commands need layout_; without it they do nothing.
    if (layout_)
        layout_->BuildWindowMenu();
}

void TForm1::MDIShortMenuExecute(QAction *item)
{
    if (layout_)
        layout_->MDIShortMenuExecute(item);
}

void TForm1::MDI_NextExecute()
{
    if (layout_)
        layout_->MDI_NextExecute();
}

void TForm1::MDI_BackExecute()
{
    if (layout_)
        layout_->MDI_BackExecute();
}

void TForm1::WindowCascade1Execute()
{
    if (layout_)
        layout_->WindowCascade1Execute();
}

void TForm1::WindowTileHorizontal1Execute()
{
    if (layout_)
        layout_->WindowTileHorizontal1Execute();
}

void TForm1::WindowTileVertical1Execute()
{
    if (layout_)
        layout_->WindowTileVertical1Execute();
}

void TForm1::WindowMinimizeExecute()
{
    if (layout_)
        layout_->WindowMinimizeExecute();
}

// --- TSettingsController ---

void TForm1::FormCreate()
{
    // Start-up work is done by the settings controller; without it this handler does nothing.
    if (settings_)
        settings_->FormCreate();
}

bool TForm1::WriteSettings()
{
    // Without a settings controller the result is false, the same as a failed write.
    return settings_ ? settings_->WriteSettings() : bool();
}

// --- TSidePanelController ---

void TForm1::ShowTreeviewExecute()
{
    if (sidePanel_)
        sidePanel_->ShowTreeviewExecute();
}

QString TForm1::StartFolder() const
{
    // The start folder is whatever directory the side panel's browser shows; empty without a side
    // panel.
    return sidePanel_ ? sidePanel_->browserDir() : QString();
}

void TForm1::JvFileListBox1DblClick()
{
    if (sidePanel_)
        sidePanel_->JvFileListBox1DblClick();
}

void TForm1::FileRenameExecute()
{
    if (sidePanel_)
        sidePanel_->FileRenameExecute();
}

void TForm1::FileDeleteExecute()
{
    if (sidePanel_)
        sidePanel_->FileDeleteExecute();
}

void TForm1::BuildSectionTree()
{
    if (sidePanel_)
        sidePanel_->BuildSectionTree();
}

void TForm1::TreeView1DblClick()
{
    if (sidePanel_)
        sidePanel_->TreeView1DblClick();
}

void TForm1::TreeView1Expanded(QTreeWidgetItem *node)
{
    if (sidePanel_)
        sidePanel_->TreeView1Expanded(node);
}

void TForm1::TreeView1Click()
{
    if (sidePanel_)
        sidePanel_->TreeView1Click();
}

void TForm1::SpeedButton5Click()
{
    if (sidePanel_)
        sidePanel_->SpeedButton5Click();
}

// --- TErrorListController ---

void TForm1::AddErrorLine(const QString &text)
{
    // Lines sent while errors_ is null are discarded, not kept for later.
    if (errors_)
        errors_->addLine(text);
}

void TForm1::ShowErrLogExecute()
{
    if (errors_)
        errors_->ShowErrLogExecute();
}

void TForm1::ErrLogChange()
{
    if (errors_)
        errors_->ErrLogChange();
}

void TForm1::ErrLogDblClick()
{
    if (errors_)
        errors_->ErrLogDblClick();
}

void TForm1::SpeedButton1Click()
{
    if (errors_)
        errors_->SpeedButton1Click();
}

// --- TStatusBarController ---

void TForm1::Statusbar_AktExecute()
{
    if (statusBar_)
        statusBar_->Statusbar_AktExecute();
}

void TForm1::ShowCaretPos(int line, int column)
{
    if (statusBar_)
        statusBar_->ShowCaretPos(line, column);
}

void TForm1::ShowNoPageStatus()
{
    if (statusBar_)
        statusBar_->ShowNoPageStatus();
}

void TForm1::UpdateLockKeyPanels()
{
    if (statusBar_)
        statusBar_->UpdateLockKeyPanels();
}

void TForm1::ChildeWindowStateTesterTimer()
{
    if (statusBar_)
        statusBar_->ChildeWindowStateTesterTimer();
}

QString TForm1::StatusPanelText(int panel) const
{
    // Any panel index yields an empty string when there is no status-bar controller.
    return statusBar_ ? statusBar_->StatusPanelText(panel) : QString();
}

// --- TProgressPanelController ---

TProgressPanelController *TForm1::progressPanel() const
{
    // Unlike the routines around it, this returns the pointer unchecked, so callers must handle
    // null themselves.
    return progress_;
}

// --- TToolsController ---

void TForm1::BuildToolsMenu()
{
    if (tools_)
        tools_->BuildToolsMenu();
}

QString TForm1::ExpandToolParams(const QString &line) const
{
    // Without the tools controller the result is an empty string, not the line left unexpanded.
    return tools_ ? tools_->ExpandToolParams(line) : QString();
}

void TForm1::BuildLinksMenu()
{
    if (tools_)
        tools_->BuildLinksMenu();
}

// --- TPrintController ---

TPrintController *TForm1::printController() const
{
    // Returned as is, possibly null, for callers that drive printing directly.
    return print_;
}

void TForm1::DruckVorschauExecute()
{
    // The preview dialog comes from the window's dialog set and is passed on as is, even when it
    // has not been made.
    if (print_)
        print_->DruckVorschauExecute(dialogs_.PrintForm);
}

void TForm1::DruckSettingsExecute()
{
    if (print_)
        print_->DruckSettingsExecute();
}

void TForm1::DruckenExecute()
{
    if (print_)
        print_->DruckenExecute();
}
