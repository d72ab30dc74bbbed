#include "shell/TPrintForm.h"

TPrintForm *PrintForm = nullptr;

TPrintForm::TPrintForm(QWidget *parent) : QDialog(parent)
{
    PrintForm = this;
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setModal(true);
}
