#pragma once
#include <QDialog>

// The FTP dialog.
class TFTPForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFTPForm(QWidget *parent = nullptr);
};

extern TFTPForm *FTPForm;
