#include "ftp/TFTPForm.h"

TFTPForm *FTPForm = nullptr;

TFTPForm::TFTPForm(QWidget *parent) : QDialog(parent)
{
    FTPForm = this;
    setObjectName(QStringLiteral("FTPForm"));
    setWindowTitle(QStringLiteral("FTP"));
    setModal(true);
}
