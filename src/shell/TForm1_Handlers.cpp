// The main window's handlers and routines that belong to a controller: each
// forwards to the controller that does the work (the spec names stay here as
// the window's outer skin).

#include "shell/TForm1.h"
#include "shell/DocumentController.h"

#include "editor/TEd_Child.h"

// --- TDocumentController ---

void TForm1::setupDocuments()
{
    if (documents_)
        documents_->setupDocuments();
}

TEd_Child *TForm1::NewChild(const QString &caption)
{
    return documents_ ? documents_->NewChild(caption) : nullptr;
}

TEd_Child *TForm1::ActiveChild() const
{
    return documents_ ? documents_->ActiveChild() : nullptr;
}

QList<TEd_Child *> TForm1::Pages() const
{
    return documents_ ? documents_->Pages() : QList<TEd_Child *>();
}

TEd_Child *TForm1::OpenPath(const QString &path)
{
    return documents_ ? documents_->OpenPath(path) : nullptr;
}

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

void TForm1::JvFileListBox1DblClick()
{
    if (documents_)
        documents_->JvFileListBox1DblClick();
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

void TForm1::MaskEditKeyUp(int key)
{
    if (documents_)
        documents_->MaskEditKeyUp(key);
}

void TForm1::FileRenameExecute()
{
    if (documents_)
        documents_->FileRenameExecute();
}

void TForm1::FileDeleteExecute()
{
    if (documents_)
        documents_->FileDeleteExecute();
}

void TForm1::ReopenClick(QAction *entry)
{
    if (documents_)
        documents_->ReopenClick(entry);
}
