#pragma once
#include <QDialog>

// The hue picker.
class THuesForm : public QDialog
{
    Q_OBJECT
public:
    explicit THuesForm(QWidget *parent = nullptr);
};

extern THuesForm *HuesForm;
