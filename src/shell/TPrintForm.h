#pragma once
#include <QDialog>

// The print preview window.
class TPrintForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintForm(QWidget *parent = nullptr);
};

extern TPrintForm *PrintForm;
