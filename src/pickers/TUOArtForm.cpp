#include "pickers/TUOArtForm.h"

TUOArtForm *UOArtForm = nullptr;

TUOArtForm::TUOArtForm(QWidget *parent) : QDialog(parent)
{
    UOArtForm = this;
    setObjectName(QStringLiteral("UOArtForm"));
    setWindowTitle(QStringLiteral("Art-Auswahl"));
    setModal(true);
}
