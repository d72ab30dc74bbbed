#include "pickers/THuesForm.h"

THuesForm *HuesForm = nullptr;

THuesForm::THuesForm(QWidget *parent) : QDialog(parent)
{
    HuesForm = this;
    setObjectName(QStringLiteral("HuesForm"));
    setWindowTitle(QStringLiteral("Hues-Farbauswahl"));
    setModal(true);
}
