#include "language/FileListBox.h"

#include "base/Paths.h"

TFileListBox::TFileListBox(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("JvFileListBox2"));
}

void TFileListBox::setMask(const QString &mask)
{
    mask_ = mask;
    Update();
}

void TFileListBox::setDirectory(const QString &dir)
{
    dir_ = dir;
    Update();
}

void TFileListBox::Update()
{
    items_ = ListFolderFiles(dir_, mask_);
}
