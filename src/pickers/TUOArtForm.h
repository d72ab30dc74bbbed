#pragma once
#include <QDialog>

// The art picker.
class TUOArtForm : public QDialog
{
    Q_OBJECT
public:
    explicit TUOArtForm(QWidget *parent = nullptr);
};

extern TUOArtForm *UOArtForm;
